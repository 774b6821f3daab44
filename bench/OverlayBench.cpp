// One Dear ImGui frame: Dear ImGui's own demo window, the yardstick of the overlay frames, and the
// overlay's shared shell pieces (tab row and an open popup).
#include "bench/ImGuiFrameBench.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayShell.h"
#include "overlay/OverlayStyle.h"

#include <imgui.h>

namespace vantor {
namespace {

void BM_ImGuiDemoFrame(benchmark::State& state) {
    bool open = true;
    bench::RunImGuiFrames(state, [&] { ImGui::ShowDemoWindow(&open); });
}
BENCHMARK(BM_ImGuiDemoFrame)->Name(bench::kDemoFrameBenchmark);

void BM_OverlayFrameShell(benchmark::State& state) {
    int selectedTab = 1;
    bool popupOpen = true;
    bench::RunImGuiFrames(state, [&] {
        ImGui::SetNextWindowSize(ImVec2(700, 450), ImGuiCond_Always);
        ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(popupOpen));
        ImGui::BeginDisabled(popupOpen);
        DrawRule(kColourWhite, 50, 1.0f);
        ImGui::SetCursorPosY(58);
        ImGui::PushFont(OverlayFont(kFontTab));
        for (int i = 0; i < kTabCount; ++i)
            TabButton(kTabPages[i].label, i, selectedTab, 1.0f);
        ImGui::PopFont();
        ImGui::EndDisabled();
        DrawPopupWindow(
            kRemoveTrackPopup, popupOpen,
            [] { ImGui::TextUnformatted("Are you sure you want to remove the current track?"); },
            1.0f);
        ImGui::End();
    });
}
BENCHMARK(BM_OverlayFrameShell)->Name(std::string(bench::kOverlayFramePrefix) + "TabRowAndPopup");

} // namespace
} // namespace vantor
