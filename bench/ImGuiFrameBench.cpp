/*
 * Sets up a Dear ImGui context and runs one measured frame per benchmark iteration.
 * CreateFrameContext makes the context, then RunImGuiFrames runs 120 warm-up frames so one-time
 * growth happens before counting. It then counts allocations across only the timed frames and
 * destroys the context before deciding failure.
 */
#include "bench/ImGuiFrameBench.h"

#include "overlay/OverlayStyle.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ImGuiAllocationCounter.h"
#include "tests/support/OverlayTestFonts.h"

#include <imgui.h>

namespace vantor::bench {

namespace {
constexpr int kWarmUpFrames = 120;

void Frame(FunctionRef draw) {
    ImGui::NewFrame();
    draw();
    ImGui::Render();
}
} // namespace

ImGuiContext* CreateFrameContext() {
    // Counting is switched on before the context exists, so the context's allocations go through
    // the counter from the start.
    test::CountImGuiAllocations();
    ImGuiContext* context = ImGui::CreateContext(&test::SharedOverlayAtlas(1.0f));
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920.0f, 1080.0f);
    io.DeltaTime = 1.0f / 60.0f;
    return context;
}

void RunImGuiFrames(benchmark::State& state, FunctionRef draw) {
    ImGuiContext* context = CreateFrameContext();
    ImGui::GetIO().AddMousePosEvent(5.0f, 5.0f); // over no window
    ApplyOverlayColours(ImGui::GetStyle());
    // Warm-up allocations are deliberately left uncounted: the counters are read only after this
    // loop.
    for (int i = 0; i < kWarmUpFrames; ++i)
        Frame(draw);

    const std::uint64_t newBefore = test::AllocationCount();
    const std::uint64_t imguiBefore = test::ImGuiAllocationCount();
    for (auto _ : state)
        Frame(draw);
    // Example: 12 allocations over 4000 iterations report 0.003 per frame.
    const auto perFrame = [&](std::uint64_t count) {
        return benchmark::Counter(static_cast<double>(count) /
                                  static_cast<double>(state.iterations()));
    };
    const std::uint64_t newCount = test::AllocationCount() - newBefore;
    state.counters["newPerFrame"] = perFrame(newCount);
    state.counters["imguiAllocsPerFrame"] = perFrame(test::ImGuiAllocationCount() - imguiBefore);
    // The context is freed before the skip, so a failing run still releases it.
    ImGui::DestroyContext(context);
    if (newCount != 0)
        state.SkipWithError("the frame allocated through operator new");
}

} // namespace vantor::bench
