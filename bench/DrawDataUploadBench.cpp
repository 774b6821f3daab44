// What deciding whether to fill the overlay's device buffers costs a frame, on the draw data of
// Dear ImGui's demo window (its vertex count is printed): a frame that drew what the last one
// drew (compared, nothing copied) and one whose last vertex changed (compared in full, copied).
// On Windows this is what a frame pays instead of locking the buffers it need not fill; under
// wine each lock it saves is a round trip to the device's thread. Neither allocates.
#include "bench/ImGuiFrameBench.h"
#include "overlay/DrawDataUpload.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ImGuiAllocationCounter.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace vantor {
namespace {

void RunUploads(benchmark::State& state, bool changeEachFrame) {
    ImGuiContext* context = bench::CreateFrameContext();
    for (int i = 0; i < 3; ++i) {
        ImGui::NewFrame();
        ImGui::ShowDemoWindow();
        ImGui::Render();
    }
    ImDrawData& data = *ImGui::GetDrawData();
    ImDrawList& last = *data.CmdLists[data.CmdListsCount - 1];
    DrawDataUpload upload;
    upload.update(data); // the kept copies grow to this frame once

    const std::uint64_t newBefore = test::AllocationCount();
    const std::uint64_t imguiBefore = test::ImGuiAllocationCount();
    for (auto _ : state) {
        if (changeEachFrame)
            last.VtxBuffer.back().col ^= 1u;
        benchmark::DoNotOptimize(upload.update(data));
    }
    const std::uint64_t allocations =
        test::AllocationCount() - newBefore + test::ImGuiAllocationCount() - imguiBefore;
    state.counters["vertices"] = data.TotalVtxCount;
    state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
    ImGui::DestroyContext(context);
    if (allocations != 0)
        state.SkipWithError("deciding the upload allocated");
}

void BM_DrawDataUploadSame(benchmark::State& state) {
    RunUploads(state, false);
}
void BM_DrawDataUploadChanged(benchmark::State& state) {
    RunUploads(state, true);
}
BENCHMARK(BM_DrawDataUploadSame);
BENCHMARK(BM_DrawDataUploadChanged);

} // namespace
} // namespace vantor
