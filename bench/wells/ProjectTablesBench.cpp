// Opening the tables of a field (wells.csv, strata.csv and five tops per well, no logs)
// of 1 000 to 16 000 wells. Ends with the time per well of each size and its growth per
// doubling: every row is looked up by well name, so the time per well stays flat only
// while a lookup does not grow with the field (target <= 1.2 per doubling).
#include "bench/common/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include "host/wells/FileAccess.h"
#include "host/wells/ProjectFolder.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

using namespace host;

namespace fs = std::filesystem;

namespace {

constexpr int kSmallest = 1000;
constexpr int kLargest = 16000;
constexpr int kPicksPerWell = 5;

std::string WellName(int index)
{
    return "井" + std::to_string(index + 1);
}

// One project folder per size, written once, removed at exit.
class Fields {
public:
    static Fields& Get()
    {
        static Fields fields;
        return fields;
    }

    ~Fields()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path& Folder(int wells)
    {
        auto found = folders_.find(wells);
        if (found == folders_.end())
            found = folders_.emplace(wells, Write(wells)).first;
        return found->second;
    }

private:
    Fields()
    {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("curvestd-bench-tables-" + std::to_string(seed()));
        fs::create_directories(root_);
    }

    fs::path Write(int wells) const
    {
        const fs::path folder = root_ / std::to_string(wells);
        fs::create_directories(folder);
        std::string wellTable = "well,x,y\n";
        std::string tops = "well,grade,stratum,top,thickness\n";
        std::string strata = "grade,stratum\n";
        for (int p = 0; p < kPicksPerWell; ++p)
            strata += "1,S" + std::to_string(p + 1) + "\n";
        for (int w = 0; w < wells; ++w) {
            const std::string name = WellName(w);
            wellTable += name + "," + std::to_string(500000 + 50 * (w % 200)) + "," +
                         std::to_string(4000000 + 50 * (w / 200)) + "\n";
            for (int p = 0; p < kPicksPerWell; ++p)
                tops += name + ",1,S" + std::to_string(p + 1) + "," + std::to_string(1000 + 20 * p) + ",20\n";
        }
        std::string error;
        TextEncoding encoding = TextEncoding::Utf8;
        if (!WriteTextFile(folder / "wells.csv", wellTable, encoding, error) ||
            !WriteTextFile(folder / "tops.csv", tops, encoding, error) ||
            !WriteTextFile(folder / "strata.csv", strata, encoding, error))
            std::fprintf(stderr, "cannot write the field of %d wells: %s\n", wells, error.c_str());
        return folder;
    }

    fs::path root_;
    std::map<int, fs::path> folders_;
};

void BM_OpenTables(benchmark::State& state)
{
    const int wells = static_cast<int>(state.range(0));
    const fs::path& folder = Fields::Get().Folder(wells);
    for (auto _ : state) {
        ProjectOpenResult opened = OpenProjectFolder(folder);
        if (!opened.store || opened.store->GetWellPosition()->GetCount() != wells || !opened.store->Warnings().empty()) {
            state.SkipWithError("the field did not read back cleanly");
            return;
        }
        benchmark::DoNotOptimize(opened.store.get());
    }
    state.counters["wells"] = wells;
}
// The median of three runs of a second each: the sizes are measured apart in time, so a
// passing load on the machine must not read as growth.
BENCHMARK(BM_OpenTables)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, double> seconds = RunRecordedBenchmarks(argc, argv);
    std::printf("\nopen wells.csv + %d tops per well: time per well (target: growth <= 1.2 per doubling)\n",
                kPicksPerWell);
    double previous = 0.0;
    for (int wells = kSmallest; wells <= kLargest; wells *= 2) {
        const auto found = seconds.find("BM_OpenTables/" + std::to_string(wells) + "/min_time:1.000/repeats:3");
        if (found == seconds.end())
            continue;
        const double perWell = found->second * 1e6 / wells;
        std::printf("  %6d wells: %8.2f us/well", wells, perWell);
        if (previous > 0.0)
            std::printf(", growth per doubling %.2f", perWell / previous);
        std::printf("\n");
        previous = perWell;
    }
    return 0;
}
