#pragma once
// Harness for benchmarks of one Dear ImGui frame, NewFrame to Render with no renderer, in a
// context set up as the overlay's (its five fonts at scale 1 and its colours). Every case is
// measured against Dear ImGui's own demo window in the same run: the benchmark program prints
// each "BM_OverlayFrame/..." case's median as a ratio to kDemoFrameBenchmark's.
//
//   void BM_OverlayFrameCameraTab(benchmark::State& state) {
//       CameraTabRecords records;                      // whatever the tab edits
//       bench::RunImGuiFrames(state, [&] { DrawCameraTab(records); });
//   }
//   BENCHMARK(BM_OverlayFrameCameraTab)->Name("BM_OverlayFrame/CameraTab");
#include "overlay/FunctionRef.h"

#include <benchmark/benchmark.h>

struct ImGuiContext;

namespace vantor::bench {

inline constexpr const char* kDemoFrameBenchmark = "BM_ImGuiDemoFrame";
inline constexpr const char* kOverlayFramePrefix = "BM_OverlayFrame/";

// Runs `draw` once a frame: warm-up frames first, then one frame per iteration. Reports the heap
// allocations per frame made through operator new ("newPerFrame": the frame fails if there are
// any) and through Dear ImGui's allocator ("imguiAllocsPerFrame").
void RunImGuiFrames(benchmark::State& state, FunctionRef draw);

// A new current context as the overlay's frames run in: the overlay's fonts at scale 1, a 1920 by
// 1080 display at 60 frames a second, no layout file, Dear ImGui's allocations counted.
ImGuiContext* CreateFrameContext();

} // namespace vantor::bench
