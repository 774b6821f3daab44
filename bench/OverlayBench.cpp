// One Dear ImGui frame: Dear ImGui's own demo window, the yardstick of the overlay frames, the
// overlay's shared shell pieces (tab row and an open popup), and the window's input on its way in.
#include "bench/ImGuiFrameBench.h"
#include "overlay/OverlayFonts.h"
#include "overlay/OverlayInput.h"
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

// The input of a busy hand, recorded as the window thread records it and fed as the frame feeds
// it: the mouse moving over the tab row every frame (four messages a frame), a click and a key
// pressed and released, and a character typed, every few frames.
void BM_OverlayFrameInput(benchmark::State& state) {
    OverlayInput input;
    int selectedTab = 0;
    std::uint32_t i = 0;
    bench::RunImGuiFrames(state, [&] {
        const auto at = [](std::uint32_t x, std::uint32_t y) {
            return static_cast<std::intptr_t>(y << 16 | x);
        };
        const std::uint32_t x = 100 + ++i % 400;
        for (std::uint32_t m = 0; m < 4; ++m)
            input.record({nullptr, 0x0200, 0, at(x + m, 80)}, {});
        switch (i % 8) {
        case 0: // left button down, and up four frames later
        case 4:
            input.record({nullptr, i % 8 ? 0x0202u : 0x0201u, 0, at(x, 80)}, {});
            break;
        case 2: // 'A' down, and up four frames later
        case 6:
            input.record({nullptr, i % 8 == 2 ? 0x0100u : 0x0101u, 'A', 0}, {});
            break;
        case 3:
            input.record({nullptr, 0x0102, 'a', 0}, {});
            break;
        default:
            break;
        }
        input.feed(ImGui::GetIO()); // taken up by the next frame's NewFrame
        ImGui::SetNextWindowSize(ImVec2(700, 380), ImGuiCond_Always);
        ImGui::Begin(kMainWindowName, nullptr, MainWindowFlags(false));
        ImGui::SetCursorPosY(58);
        ImGui::PushFont(OverlayFont(kFontTab));
        for (int t = 0; t < kTabCount; ++t)
            TabButton(kTabPages[t].label, t, selectedTab, 1.0f);
        ImGui::PopFont();
        ImGui::End();
    });
}
BENCHMARK(BM_OverlayFrameInput)->Name(std::string(bench::kOverlayFramePrefix) + "TabRowWithInput");

} // namespace
} // namespace vantor
