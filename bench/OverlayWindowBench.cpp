// One frame of the whole overlay window, banner, tab row and the selected tab's body, as the frame
// driver draws it: on the Camera tab, and on the Tracks tab with a long track.
#include "bench/ImGuiFrameBench.h"
#include "host/FrameDriver.h"
#include "host/NativeFileSystem.h"
#include "host/ToolActions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryMap.h"

#include <string>

namespace vantor {
namespace {

struct OverlayTool {
    test::FakePlatform platform;
    NativeFileSystem files;
    ToolContext ctx;

    OverlayTool(OverlayTab tab, int nodes) {
        ctx.platform = &platform;
        ctx.fileSystem = &files;
        ctx.state.cameraEnabled = true;
        for (int k = 0; k < nodes; ++k) {
            ctx.camera.position = {static_cast<float>(k), 0, 0};
            AddCameraNode(ctx.tracks, ctx.camera, ctx.state);
        }
        ctx.tracks.selectedNode = nodes / 2;
        ctx.overlay.selectedTab = tab;
    }
};

void OverlayWindowFrames(benchmark::State& state, OverlayTab tab, int nodes) {
    if (!test::ResetHostMemory()) { // the tabs read game values
        state.SkipWithError("host address range unavailable");
        return;
    }
    OverlayTool tool(tab, nodes);
    OverlayRecords records = OverlayRecordsOf(tool.ctx);
    bench::RunImGuiFrames(state, [&] { DrawOverlay(records); });
}

void BM_OverlayFrameCameraTab(benchmark::State& state) {
    OverlayWindowFrames(state, kTabCamera, 0);
}
BENCHMARK(BM_OverlayFrameCameraTab)->Name(std::string(bench::kOverlayFramePrefix) + "CameraTab");

void BM_OverlayFrameTracksTab(benchmark::State& state) {
    OverlayWindowFrames(state, kTabTracks, 200);
}
BENCHMARK(BM_OverlayFrameTracksTab)
    ->Name(std::string(bench::kOverlayFramePrefix) + "TracksTab/200Nodes");

} // namespace
} // namespace vantor
