#pragma once
// A console reporter that also keeps each benchmark's seconds per iteration, so the
// program can print ratios measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // One run, or the median of repetitions.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            else if (run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double>& Seconds() const { return seconds_; }

private:
    std::map<std::string, double> seconds_;
};

// Runs the benchmarks the command line selects, printing the usual table, and gives
// each one's seconds per iteration.
inline std::map<std::string, double> RunRecordedBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Seconds();
}
