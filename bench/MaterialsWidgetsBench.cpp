// Where the Materials tab's editor spends its frame, one kind of widget at a time, each in a
// window of its own where all of them are in view: its 18 number fields (a value field with -
// and + buttons and a label), its six colour edits (a number field per component and a colour
// button), and the text of their values alone, written by the C library's printf and by the
// formatting Dear ImGui is built with.
#include "bench/FrameAllocations.h"
#include "bench/ImGuiFrameBench.h"
#include "overlay/Widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <random>
#include <string>

namespace vantor {
namespace {

constexpr int kNumberFields = 18;
constexpr int kColourEdits = 6; // the first two with alpha
constexpr const char* kColourFormats[] = {"R:%0.3f", "G:%0.3f", "B:%0.3f", "A:%0.3f"};

struct EditorValues {
    float numbers[kNumberFields];
    float colours[kColourEdits][4];
    char numberLabels[kNumberFields][16];
    char colourLabels[kColourEdits][16];

    EditorValues() {
        for (int i = 0; i < kNumberFields; ++i)
            std::snprintf(numberLabels[i], sizeof numberLabels[i], "Number%d", i);
        for (int i = 0; i < kColourEdits; ++i)
            std::snprintf(colourLabels[i], sizeof colourLabels[i], "Colour %d", i);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : numbers)
            v = 2.0f * unit(random);
        for (auto& colour : colours)
            for (float& v : colour)
                v = unit(random);
    }
};

void PartsWindow() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(500, 700), ImGuiCond_Always);
    ImGui::Begin("Materials editor parts");
}

void BM_NumberFields(benchmark::State& state) {
    EditorValues values;
    bench::RunImGuiFrames(state, [&] {
        PartsWindow();
        for (int i = 0; i < kNumberFields; ++i) {
            ImGui::PushItemWidth(150.0f);
            InputFloatField(values.numberLabels[i], values.numbers[i], 0.1f, 0.3f, "%.3f");
            ImGui::PopItemWidth();
        }
        ImGui::End();
    });
}
BENCHMARK(BM_NumberFields)
    ->Name(std::string(bench::kOverlayFramePrefix) + "MaterialsEditor/18NumberFields");

void BM_ColourEdits(benchmark::State& state) {
    EditorValues values;
    bench::RunImGuiFrames(state, [&] {
        PartsWindow();
        for (int i = 0; i < kColourEdits; ++i) {
            const char* label = values.colourLabels[i];
            if (i < 2)
                ImGui::ColorEdit4(label, values.colours[i], ImGuiColorEditFlags_Float);
            else
                ImGui::ColorEdit3(label, values.colours[i], ImGuiColorEditFlags_Float);
        }
        ImGui::End();
    });
}
BENCHMARK(BM_ColourEdits)
    ->Name(std::string(bench::kOverlayFramePrefix) + "MaterialsEditor/6ColourEdits");

// The 38 value texts of a frame of the editor (18 numbers, 20 colour components).
template <class Format> void FormatEditorValues(benchmark::State& state, Format format) {
    const EditorValues values;
    char text[64];
    bench::RunFrames(state, "formatting allocated", [&] {
        for (const float v : values.numbers)
            benchmark::DoNotOptimize(format(text, "%.3f", v));
        for (int i = 0; i < kColourEdits; ++i)
            for (int k = 0; k < (i < 2 ? 4 : 3); ++k)
                benchmark::DoNotOptimize(format(text, kColourFormats[k], values.colours[i][k]));
        benchmark::ClobberMemory();
    });
}

void BM_EditorValueTextPrintf(benchmark::State& state) {
    FormatEditorValues(state, [](char* text, const char* fmt, float v) {
        return std::snprintf(text, 64, fmt, static_cast<double>(v));
    });
}
BENCHMARK(BM_EditorValueTextPrintf);

void BM_EditorValueTextImGui(benchmark::State& state) {
    FormatEditorValues(state, [](char* text, const char* fmt, float v) {
        return ImFormatString(text, 64, fmt, static_cast<double>(v));
    });
}
BENCHMARK(BM_EditorValueTextImGui);

} // namespace
} // namespace vantor
