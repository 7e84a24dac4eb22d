// The advice over large fields: every well compared with the field and with its nearest
// wells on the map, and the trend degrees judged, each against the previous field size in
// the same run (growth per doubling: 2 is linear, 4 quadratic).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "advice/DegreeAdvice.h"
#include "advice/WellAdvice.h"
#include "common/RecordingReporter.h"

using namespace CurveStandardSpace;

namespace {

// Ascending, each size twice the one before: main divides neighbouring times and prints the
// quotient as growth per doubling.
constexpr int kSizes[] = {2000, 4000, 8000, 16000};

// Wells scattered over 100 km, each with the figures of a two-point run.
std::vector<WellSummary> Field(int wells)
{
    // The fixed seed repeats the same field in every run, and as each well takes its draws in
    // turn, the field of 4000 begins with the wells of the field of 2000.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, 100000.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<WellSummary> field(static_cast<std::size_t>(wells));
    for (int w = 0; w < wells; ++w) {
        WellSummary& well = field[static_cast<std::size_t>(w)];
        well.Name = "W" + std::to_string(w);
        well.KeyWell = w < 3;
        well.X = place(random);
        well.Y = place(random);
        well.Samples = 150;
        well.CompleteWindow = true;
        // The 20 here has to match the 20 counts assigned below.
        well.Bins = {0.0, 10.0, 20, -1e9, 1e9};
        well.Counts.assign(20, 1.0);
        // One count of 40 among ones gives every well the same single peak.
        well.Counts[10] = 40.0;
        well.Before = {100.0 + noise(random), 60.0 + noise(random), 140.0 + noise(random)};
        well.After = well.Before;
        well.Mean = well.Before[0];
        well.Std = 20.0 + noise(random);
    }
    return field;
}

// A plane plus an x*y term, without noise, so a second-degree surface fits the points exactly. At
// x = y = 100000 the value is 1 + 2 + 1 = 4.
std::vector<TrendPoint> Points(int wells)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0.0, 100000.0);
    std::vector<TrendPoint> points;
    for (int w = 0; w < wells; ++w) {
        const double x = place(random);
        const double y = place(random);
        points.push_back({x, y, 1e-5 * x + 2e-5 * y + 1e-10 * x * y});
    }
    return points;
}

void BM_AdviseWells(benchmark::State& state)
{
    // Built before the loop, so that generating the wells is not timed.
    const std::vector<WellSummary> field = Field(static_cast<int>(state.range(0)));
    AdviceSettings settings;
    settings.Method = AdviceMethod::TwoPoint;
    for (auto _ : state)
        benchmark::DoNotOptimize(AdviseWells(field, settings));
}

void BM_AdviseDegrees(benchmark::State& state)
{
    const std::vector<TrendPoint> points = Points(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AdviseDegrees(points, 5));
}

} // namespace

int main(int argc, char** argv)
{
    for (int size : kSizes) {
        benchmark::RegisterBenchmark("AdviseWells", BM_AdviseWells)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("AdviseDegrees", BM_AdviseDegrees)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    const std::map<std::string, double> seconds = RunRecordedBenchmarks(argc, argv);
    for (const char* name : {"AdviseWells", "AdviseDegrees"}) {
        // Starts at 0 for each benchmark, so its first size prints no growth. If 2000 wells take 3
        // ms and 4000 take 12 ms, the second line shows 4.00.
        double previous = 0.0;
        for (int size : kSizes) {
            // Arg(2000) makes the library name the run "AdviseWells/2000", which is the key the
            // reporter stores it under. A size left out by a filter on the command line has no
            // entry and prints no line.
            const auto found = seconds.find(std::string(name) + "/" + std::to_string(size));
            if (found == seconds.end())
                continue;
            // The recorded figures are seconds whatever unit the benchmark was registered with,
            // hence the factor of 1000.
            std::printf("%s %d wells: %.3f ms", name, size, found->second * 1e3);
            if (previous > 0.0)
                std::printf(", growth per doubling %.2f", found->second / previous);
            std::printf("\n");
            previous = found->second;
        }
    }
    return 0;
}
