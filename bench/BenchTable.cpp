/*
 * Builds a fixed list of figures, sums the medians of each figure's runs and prints one row per
 * figure whose runs were all measured. The reference runs are summed the same way, and a row shows
 * a ratio only when its reference was measured and is above zero. The header is printed just
 * before the first row, so nothing at all is printed when no figure's runs are in the map.
 */
#include "bench/BenchTable.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace vantor::bench {

namespace {

// Both run lists are summed, so a figure can be a sum of several benchmarks; an empty
// referenceRuns makes the row print dashes.
struct Figure {
    const char* name;
    std::vector<std::string> runs; // summed
    const char* referenceName;
    std::vector<std::string> referenceRuns; // summed; none: no reference in this program
    const char* aim;
};

// Gives names such as "BM_CameraMath/SinCos", the same names the camera math benchmarks register
// under, so the lookup in the medians finds them.
std::string Math(const char* op) {
    return std::string(kCameraMathPrefix) + op;
}
std::string ScalarMath(const char* op) {
    return std::string(kCameraMathScalarPrefix) + op;
}

std::vector<Figure> Figures() {
    std::vector<Figure> figures = {
        {"Camera frame + camera hook (free mode)",
         {"BM_CameraFrame", "CameraMatrixHookBench/Free"},
         "(DirectXMath: not in this program)",
         {},
         "<= 200 ns"},
    };
    // Eight camera math operations, each compared with its scalar counterpart of the same name.
    for (const char* op :
         {"MatrixInverse", "PoseMatrix", "MatrixFromQuaternion", "QuaternionNormalize",
          "QuaternionRotationAxis", "SinCos", "QuaternionMultiply", "MatrixMultiply"})
        figures.push_back({op,
                           {Math(op)},
                           "the scalar code it replaced",
                           {ScalarMath(op)},
                           "<= 1.0 x DirectXMath (ratio measured elsewhere)"});
    figures.push_back({"Materials tab, 300 materials",
                       {"BM_OverlayFrame/Window/MaterialsTab/300Materials"},
                       "Dear ImGui's demo window frame",
                       {"BM_ImGuiDemoFrame"},
                       "<= 2 x"});
    figures.push_back({"In-game load of 1,000,000 nodes, warm heap",
                       {"BM_LoadTrackFileWarmHeap/real_time"},
                       "raw read, warm heap",
                       {"BM_ReadTrackFileBytesWarmHeap/real_time"},
                       "<= 2 x"});
    figures.push_back({"In-game load of 1,000,000 nodes, fresh heap",
                       {"BM_LoadTrackFile/real_time"},
                       "raw read, fresh heap",
                       {"BM_ReadTrackFileBytes/real_time"},
                       "<= 2 x"});
    return figures;
}

// Returns nullopt as soon as any run is missing, so a partly filtered figure never shows a partial
// sum; an empty list sums to 0. Example: runs {A, B} with medians 120 and 80 give 200.
std::optional<double> Sum(const std::map<std::string, double>& medians,
                          const std::vector<std::string>& runs) {
    double sum = 0;
    for (const std::string& run : runs) {
        const auto found = medians.find(run);
        if (found == medians.end())
            return std::nullopt;
        sum += found->second;
    }
    return sum;
}

// Picks the unit by size: 1500000 gives "1.50 ms", 2500 gives "2.50 us", 812.34 gives "812.3 ns".
std::string Duration(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

} // namespace

void PrintSummaryTable(const std::map<std::string, double>& medianNs) {
    bool header = false;
    for (const Figure& f : Figures()) {
        const std::optional<double> now = Sum(medianNs, f.runs);
        // Figures whose own runs were filtered out get no row.
        if (!now)
            continue;
        if (!header) {
            std::printf("\n%-46s %12s  %-40s %12s %8s  %s\n", "Figure (medians, one run)", "Now",
                        "Reference", "", "Ratio", "Aim");
            header = true;
        }
        // An empty reference list gives nullopt without any lookup; otherwise a missing reference
        // run also gives nullopt.
        const std::optional<double> reference =
            f.referenceRuns.empty() ? std::nullopt : Sum(medianNs, f.referenceRuns);
        // A zero reference is excluded so the ratio never divides by zero. Example: now 300 ns and
        // reference 150 ns print "2.00x".
        if (reference && *reference > 0)
            std::printf("%-46s %12s  %-40s %12s %7.2fx  %s\n", f.name, Duration(*now).c_str(),
                        f.referenceName, Duration(*reference).c_str(), *now / *reference, f.aim);
        else
            std::printf("%-46s %12s  %-40s %12s %8s  %s\n", f.name, Duration(*now).c_str(),
                        f.referenceName, "-", "-", f.aim);
    }
}

} // namespace vantor::bench
