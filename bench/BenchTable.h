#pragma once
// The summary the benchmark program prints after its usual output: each figure of the tool's
// performance aims beside its reference, from the medians of the same run.
#include <map>
#include <string>

namespace vantor::bench {

inline constexpr const char* kCameraMathPrefix = "BM_CameraMath/";
inline constexpr const char* kCameraMathScalarPrefix = "BM_CameraMathScalar/";

// Median times in nanoseconds by run name (CPU time, or real time for the benchmarks measured in
// it). Figures whose runs are missing (filtered out) are left out.
void PrintSummaryTable(const std::map<std::string, double>& medianNs);

} // namespace vantor::bench
