// One overlay frame with a tab's body in the main window, as the shell draws it: the CAMERA tab,
// and the TRACKS tab with a 200-node track (every row's label is formatted each frame).
#include "bench/ImGuiFrameBench.h"
#include "host/NativeFileSystem.h"
#include "overlay/CameraTab.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "overlay/TracksTab.h"
#include "tests/support/FakePlatform.h"

#include <imgui.h>

#include <string>

namespace vantor {
namespace {

// The main window of the shell's size for the tab, the body below the tab row in the body font.
void TabWindow(float height, FunctionRef body) {
    ImGui::SetNextWindowSize(ImVec2(700.0f, height), ImGuiCond_Always);
    ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(false));
    ImGui::SetCursorPosY(108.0f);
    ImGui::PushFont(OverlayFont(kFontBody));
    body();
    ImGui::PopFont();
    ImGui::End();
}

void BM_OverlayFrameCameraTab(benchmark::State& state) {
    FreeCamera camera;
    ToolSettings settings;
    ToolState tool;
    GamepadState gamepad;
    gamepad.connected = true; // all rows
    IniDocument settingsFile;
    test::FakePlatform platform;
    bench::RunImGuiFrames(state, [&] {
        TabWindow(380.0f, [&] {
            DrawCameraTab(camera, settings, tool, gamepad, settingsFile, platform, 1.0f);
        });
    });
}
BENCHMARK(BM_OverlayFrameCameraTab)->Name(std::string(bench::kOverlayFramePrefix) + "CameraTab");

void BM_OverlayFrameTracksTab(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    TrackManager tracks;
    FreeCamera camera;
    for (int k = 0; k < nodes; ++k) {
        camera.position = {static_cast<float>(k), 0.0f, 0.0f};
        tracks.addNode(camera, true);
    }
    tracks.selectedNode = nodes / 2;
    TrackFileState files;
    bool removeTrackPopupOpen = false;
    ToolState tool;
    tool.cameraEnabled = true;
    NativeFileSystem fs;
    bench::RunImGuiFrames(state, [&] {
        TabWindow(450.0f, [&] {
            DrawTracksTab(tracks, files, removeTrackPopupOpen, camera, tool, fs, 1.0f);
        });
    });
}
BENCHMARK(BM_OverlayFrameTracksTab)
    ->Name(std::string(bench::kOverlayFramePrefix) + "TracksTab")
    ->Arg(200);

} // namespace
} // namespace vantor
