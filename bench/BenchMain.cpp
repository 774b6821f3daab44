// The benchmark program's entry: the usual console output, then each overlay frame's median as a
// ratio to Dear ImGui's demo window frame measured in the same run, and the summary of the
// figures the tool aims at beside their references.
#include "bench/BenchTable.h"
#include "bench/ImGuiFrameBench.h"

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console output does.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The median when repeated, the single measurement otherwise.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                medians_[run.run_name.str()] = {run.GetAdjustedRealTime(),
                                                run.GetAdjustedCPUTime()};
                // CPU time, which other programs on a shared machine disturb less, except for the
                // benchmarks measured in real time (those that wait for files).
                const bool real = !run.run_name.time_type.empty();
                nanoseconds_[run.run_name.str()] =
                    (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto demo = medians_.find(vantor::bench::kDemoFrameBenchmark);
        if (demo != medians_.end() && demo->second.real > 0 && demo->second.cpu > 0) {
            const std::string prefix = vantor::bench::kOverlayFramePrefix;
            for (const auto& [name, time] : medians_)
                if (name.rfind(prefix, 0) == 0)
                    std::printf(
                        "%-44s %7.3f x the demo window frame (real time), %7.3f x (CPU time)\n",
                        name.c_str(), time.real / demo->second.real, time.cpu / demo->second.cpu);
        }
        vantor::bench::PrintSummaryTable(nanoseconds_);
    }

private:
    struct Times {
        double real, cpu;
    };
    std::map<std::string, Times> medians_;
    std::map<std::string, double> nanoseconds_; // for the summary
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
