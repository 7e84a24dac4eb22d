// Reading a field of 200 wells x 20 000 samples x 5 curves: opening the project folder and
// loading every log, against a bare loop that runs std::from_chars over the same ~A bytes
// held in memory. Ends with MB/s of ~A text and the ratios read / bare loop.
#include "bench/common/BareNumberScan.h"

#include "bench/common/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include "host/wells/FileAccess.h"
#include "host/wells/ProjectFolder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace host;

namespace fs = std::filesystem;

namespace {

constexpr int kWells = 200;
constexpr int kSamples = 20000;
constexpr int kCurves = 5;

// The generated field, written once with the project writer, removed at exit.
class Field {
public:
    static Field& Get()
    {
        static Field field;
        return field;
    }

    const fs::path& Folder() const { return folder_; }
    const std::vector<std::string>& DataSections() const { return data_; }
    std::size_t DataBytes() const { return dataBytes_; }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    ~Field()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    Field()
    {
        std::random_device seed;
        std::string name = "curvestd-bench-wells-";
        name += std::to_string(seed());
        folder_ = fs::temp_directory_path() / name;
        fs::create_directories(folder_);
        Generate();
        if (Ok())
            KeepDataSections();
    }

    void Generate()
    {
        CWellDataManager store;
        store.SetProjectFolder(folder_.string());
        std::mt19937_64 random(42);
        std::normal_distribution<double> noise(0.0, 1.0);
        auto depths = std::make_shared<std::vector<double>>(kSamples);
        for (int s = 0; s < kSamples; ++s)
            (*depths)[static_cast<std::size_t>(s)] = 1000.0 + 0.125 * s;
        const char* names[kCurves] = {"GR", "SP", "AC", "RT", "DEN"};
        for (int w = 0; w < kWells; ++w) {
            std::string well = "W";
            well += std::to_string(w + 1);
            store.AddWell(well, 500000.0 + 100.0 * w, 4000000.0 + 50.0 * w);
            CWellLog* log = CreateProjectWellLog(store, well);
            for (int c = 0; c < kCurves; ++c) {
                std::vector<double> values(kSamples);
                for (double& v : values)
                    v = std::round((50.0 + 20.0 * c + 10.0 * noise(random)) * 1e4) / 1e4; // 4 decimals, as logs have
                auto* column = new CWellLogColumn(&store);
                column->SetName(names[c]);
                column->SetSamples(depths, std::move(values));
                log->AddColumn(column);
            }
            if (!log->SaveDataToFile()) {
                error_ = log->GetLastError();
                return;
            }
        }
        std::string error;
        if (!WriteProjectTables(store, folder_, error))
            error_ = error;
    }

    // The bytes after each file's ~A line, for the bare loop.
    void KeepDataSections()
    {
        for (const auto& entry : fs::directory_iterator(folder_ / "logs")) {
            std::string bytes;
            std::string error;
            ReadFileBytes(entry.path(), bytes, error);
            const std::size_t title = bytes.find("\n~A");
            const std::size_t start = bytes.find('\n', title + 1) + 1;
            data_.push_back(bytes.substr(start));
            dataBytes_ += data_.back().size();
        }
    }

    fs::path folder_;
    std::vector<std::string> data_;
    std::size_t dataBytes_ = 0;
    std::string error_;
};

// Opens the project and loads every log. With keep, the store holds all the data at the
// end (as an application that has read the field); without, each log's data are dropped
// once read (as a pass that reads one well at a time), so the memory the kernel must hand
// out and clear for the samples is not counted.
void ReadField(benchmark::State& state, bool keep)
{
    Field& field = Field::Get();
    if (!field.Ok()) {
        state.SkipWithError(field.Error().c_str());
        return;
    }
    for (auto _ : state) {
        ProjectOpenResult opened = OpenProjectFolder(field.Folder());
        CWellDataManager& store = *opened.store;
        double sum = 0.0;
        for (int i = 0; i < store.GetWellLogCount(); ++i) {
            CWellLog* log = store.GetWellLogByIndex(i);
            log->LoadFromFile();
            sum += log->GetColumnByIndex(kCurves - 1)->GetDataBuf()[kSamples - 1];
            if (!keep)
                log->ReleaseData();
        }
        benchmark::DoNotOptimize(sum);
        if (store.GetWellLogCount() != kWells || !store.Warnings().empty())
            state.SkipWithError("the field did not read back cleanly");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * field.DataBytes()));
}

void BM_LoadField(benchmark::State& state)
{
    ReadField(state, true);
}

void BM_ReadEachLog(benchmark::State& state)
{
    ReadField(state, false);
}

// The floor: every number of every ~A, parsed and summed, nothing stored.
void BM_BareFromChars(benchmark::State& state)
{
    Field& field = Field::Get();
    if (!field.Ok()) {
        state.SkipWithError(field.Error().c_str());
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& data : field.DataSections())
            sum += SumNumbersBare(data);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * field.DataBytes()));
}

BENCHMARK(BM_LoadField)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadEachLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareFromChars)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.Seconds().find("BM_BareFromChars/min_time:2.000");
    if (bare == reporter.Seconds().end())
        return 0;
    const double megabytes = static_cast<double>(Field::Get().DataBytes()) / 1e6;
    std::printf("\n%d wells x %d samples x %d curves, %.1f MB of ~A text; bare from_chars %.1f MB/s\n", kWells,
                kSamples, kCurves, megabytes, megabytes / bare->second);
    std::printf("%-52s %10s %8s\n", "read / bare from_chars (target <= 1.5)", "MB/s", "ratio");
    const struct {
        const char* label;
        const char* name;
    } reads[] = {{"open + read every log, one well at a time", "BM_ReadEachLog/min_time:2.000"},
                 {"open + load every log, all kept in the store", "BM_LoadField/min_time:2.000"}};
    for (const auto& read : reads) {
        const auto found = reporter.Seconds().find(read.name);
        if (found != reporter.Seconds().end())
            std::printf("%-52s %10.1f %8.2f\n", read.label, megabytes / found->second, found->second / bare->second);
    }
    return 0;
}
