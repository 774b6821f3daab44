// Float text of the values a recorded track holds (positions, orientations, fields of view,
// times, speeds with all their digits): the tool's writer against std::to_chars, which writes
// the same text.
#include "tools/vantor-track/FloatText.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <vector>

namespace vantor::tool {
namespace {

// Built once, on the first call, from the fixed seed 2024, so every run formats the same 40960
// floats (4096 nodes of ten values each).
const std::vector<float>& TrackValues() {
    static const std::vector<float> values = [] {
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<float> v;
        // Ten values a node: two in about [-3000, 3000), one in [0, 400), four in [-1, 1), one in
        // [20, 90), one in [0, 4) and one in [0, 2).
        for (int node = 0; node < 4096; ++node) {
            v.push_back(6000.0f * unit(random) - 3000.0f);
            v.push_back(6000.0f * unit(random) - 3000.0f);
            v.push_back(400.0f * unit(random));
            for (int k = 0; k < 4; ++k)
                v.push_back(2.0f * unit(random) - 1.0f);
            v.push_back(20.0f + 70.0f * unit(random));
            v.push_back(4.0f * unit(random));
            v.push_back(2.0f * unit(random));
        }
        return v;
    }();
    return values;
}

// Every value is written into the same buffer; ClobberMemory after each write keeps the text from
// being discarded as unread. Items processed are iterations times 40960.
template <class Write> void FloatTextOfTrackValues(benchmark::State& state, Write write) {
    const std::vector<float>& values = TrackValues();
    char text[kFloatTextCapacity];
    for (auto _ : state) {
        for (const float& v : values) {
            benchmark::DoNotOptimize(write(text, v));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_FloatText_ToChars(benchmark::State& state) {
    FloatTextOfTrackValues(state, [](char* out, const float& v) {
        // The returned end pointer depends on the text written, so the conversion can't be
        // dropped.
        return std::to_chars(out, out + kFloatTextCapacity, v).ptr;
    });
}
BENCHMARK(BM_FloatText_ToChars);

void BM_FloatText_WriteFloat(benchmark::State& state) {
    FloatTextOfTrackValues(state, WriteFloat);
}
BENCHMARK(BM_FloatText_WriteFloat);

} // namespace
} // namespace vantor::tool
