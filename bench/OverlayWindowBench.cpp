// One frame of the whole overlay window, banner, tab row and the selected tab's body, as the frame
// driver draws it, on each tab: the Tracks tab with a long track, the Materials tab with a long
// list of game materials and one of them in the editor (and the list alone).
#include "actions/ToolActions.h"
#include "base/NativeFileSystem.h"
#include "bench/ImGuiFrameBench.h"
#include "host/FrameDriver.h"
#include "tests/support/FakeHostFunctions.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMaterials.h"
#include "tests/support/HostMemoryMap.h"

#include <string>

namespace vantor {
namespace {

constexpr HostAddr kTimeAt = 0xB00000;

struct OverlayTool {
    test::FakePlatform platform;
    test::FakeHostFunctions host;
    NativeFileSystem files;
    ToolContext ctx;

    explicit OverlayTool(OverlayTab tab) {
        ctx.platform = &platform;
        ctx.fileSystem = &files;
        ctx.host = &host.functions();
        ctx.overlay.selectedTab = tab;
        ctx.settings.CommunityLink = "https://example.org/vantor";
        ctx.state.cameraEnabled = true;
    }
};

// Game values as a race has them: the time object, game speed, the head-up display.
void RaceHostValues() {
    HostWrite<std::uint32_t>(host::kTimeObject, kTimeAt);
    HostWrite(kTimeAt + host::kTimeUpdateRate, 1.0f);
    HostWrite(kTimeAt + host::kTimeOfDay, 0.5f);
    HostWrite(host::kGameSpeed, 1.0f);
    HostWrite<std::uint8_t>(host::kDrawHud, 1);
}

void OverlayWindowFrames(benchmark::State& state, OverlayTab tab, int trackNodes, int materials,
                         bool selectMaterial) {
    if (!test::ResetHostMemory()) { // the tabs read game values
        state.SkipWithError("host address range unavailable");
        return;
    }
    RaceHostValues();
    OverlayTool tool(tab);
    for (int k = 0; k < trackNodes; ++k) {
        tool.ctx.camera.position = {static_cast<float>(k), 0, 0};
        AddCameraNode(tool.ctx.tracks, tool.ctx.camera, tool.ctx.state, tool.ctx.dof);
    }
    tool.ctx.tracks.selectedNode = trackNodes / 2;
    if (materials > 0 && selectMaterial)
        tool.ctx.materials.selectMaterial(test::LayOutHostMaterials(materials)[materials / 2]);
    OverlayRecords records = OverlayRecordsOf(tool.ctx);
    bench::RunImGuiFrames(state, [&] { DrawOverlay(records); });
}

void Register(const char* name, OverlayTab tab, int trackNodes = 0, int materials = 0,
              bool selectMaterial = true) {
    benchmark::RegisterBenchmark(
        (std::string(bench::kOverlayFramePrefix) + "Window/" + name).c_str(),
        [=](benchmark::State& state) {
            OverlayWindowFrames(state, tab, trackNodes, materials, selectMaterial);
        });
}

const bool registered = [] {
    Register("CameraTab", kTabCamera);
    Register("TracksTab/200Nodes", kTabTracks, 200);
    Register("VisualsTab", kTabVisuals);
    Register("MaterialsTab/300Materials", kTabMaterials, 0, 300);
    // The list alone: what the list costs beside the editor.
    Register("MaterialsTab/300MaterialsNoneSelected", kTabMaterials, 0, 300, false);
    Register("MiscTab", kTabMisc);
    Register("AboutTab", kTabAbout);
    return true;
}();

} // namespace
} // namespace vantor
