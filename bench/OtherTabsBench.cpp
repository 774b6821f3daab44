// One overlay frame with the body of the Misc, Visuals or About tab, in the main window at the
// shell's size, with the tab's host values in place.
#include "bench/ImGuiFrameBench.h"
#include "host/HostMemory.h"
#include "overlay/AboutTab.h"
#include "overlay/MiscTab.h"
#include "overlay/VisualsTab.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostMemoryMap.h"
#include "tests/support/OverlayTabWindow.h"

#include <cstdlib>
#include <string>

namespace vantor {
namespace {

constexpr HostAddr kTimeAt = 0xB00000;

// Resets the host address range, aborting the run if it cannot be had, then writes a time object
// at kTimeAt and points host::kTimeObject at it, with an update rate of 1, a time of day of 0.5, a
// game speed of 1 and the head-up display flag set.
void HostWithTimeObject() {
    if (!test::ResetHostMemory())
        std::abort();
    // The pointer is stored as 32 bits, and the time fields are written at kTimeAt plus their
    // offsets.
    HostWrite<std::uint32_t>(host::kTimeObject, kTimeAt);
    HostWrite(kTimeAt + host::kTimeUpdateRate, 1.0f);
    HostWrite(kTimeAt + host::kTimeOfDay, 0.5f);
    HostWrite(host::kGameSpeed, 1.0f);
    HostWrite<std::uint8_t>(host::kDrawHud, 1);
}

// Takes its pointer and does nothing.
void NoTireSkids(void*) {}

void BM_OverlayFrameMisc(benchmark::State& state) {
    HostWithTimeObject();
    TweakState tweaks;
    Shared<bool> gameSpeedOverride = true;
    // Only the fourth host function is given, the no-op above; the other three are null.
    const HostFunctions host{nullptr, nullptr, nullptr, NoTireSkids};
    bench::RunImGuiFrames(state, [&] {
        // Each frame draws the Misc tab inside the tab window, both at scale 1.
        test::DrawInTabWindow([&] { DrawMiscTab(tweaks, gameSpeedOverride, host, 1.0f); }, 1.0f);
    });
}
BENCHMARK(BM_OverlayFrameMisc)->Name(std::string(bench::kOverlayFramePrefix) + "Misc");

void BM_OverlayFrameVisuals(benchmark::State& state) {
    HostWithTimeObject();
    DofOverride dof{true, 10.0f, 20.0f, 0.5f, 0.25f, 0.8f};
    VisualsTabState tab;
    bench::RunImGuiFrames(
        state, [&] { test::DrawInTabWindow([&] { DrawVisualsTab(dof, tab, 1.0f); }, 1.0f); });
}
BENCHMARK(BM_OverlayFrameVisuals)->Name(std::string(bench::kOverlayFramePrefix) + "Visuals");

// Writes no host values: the About tab is drawn from the link and the fake platform only.
void BM_OverlayFrameAbout(benchmark::State& state) {
    test::FakePlatform platform;
    const std::string link = "https://chat.example.org/invite/vantor";
    bench::RunImGuiFrames(
        state, [&] { test::DrawInTabWindow([&] { DrawAboutTab(link, platform, 1.0f); }, 1.0f); });
}
BENCHMARK(BM_OverlayFrameAbout)->Name(std::string(bench::kOverlayFramePrefix) + "About");

} // namespace
} // namespace vantor
