#pragma once
// Per-frame work allocates nothing: a benchmark of a frame runs it through RunFrames, which
// reports the allocations per frame and fails the benchmark on any.
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace vantor::bench {

template <class Frame>
void RunFrames(benchmark::State& state, const char* allocatedMessage, Frame frame) {
    const std::uint64_t before = test::AllocationCount();
    for (auto _ : state)
        frame();
    const std::uint64_t allocations = test::AllocationCount() - before;
    state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
    if (allocations != 0)
        state.SkipWithError(allocatedMessage);
}

} // namespace vantor::bench
