// Saving one log of 200 000 samples x 5 curves (about 10 MB) the ways a save can take: a
// curve added (the rows extended in one pass from the load's row ends), one value changed
// (the file edited token by token), the last row dropped (written anew), each as the
// desktop saves (keeping what it wrote for the reload) and as the command line does
// (letting the log go), against the floor: the same bytes written through a flushed
// temporary and a rename. Ends with each way's time over the floor.
#include "bench/common/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include "host/FileIo.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/ProjectFolder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace host;

namespace fs = std::filesystem;

namespace {

constexpr int kSamples = 200000;
// The names array in the constructor is sized by this and lists five names; a larger count would
// leave null names at its end, so the two change together.
constexpr int kCurves = 5;
constexpr const char* kWell = "W1";

// The project of one well, written once, removed at exit; its log's bytes as written.
class OneWell {
public:
    // Built on the first call, so the folder and its log are written once and shared by the
    // benchmarks, and destroyed at normal exit.
    static OneWell& Get()
    {
        static OneWell well;
        return well;
    }
    const fs::path& Folder() const { return folder_; }
    fs::path File() const { return folder_ / "logs" / (std::string(kWell) + ".las"); }
    const std::string& Bytes() const { return bytes_; }
    const std::string& Error() const { return error_; }

    ~OneWell()
    {
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of a destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    OneWell()
    {
        folder_ = fs::temp_directory_path() / ("curvestd-bench-save-" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
        CWellDataManager store;
        store.SetProjectFolder(folder_.string());
        store.AddWell(kWell, 0.0, 0.0);
        // A fixed seed, so that repeated runs of one build save the same values and their times
        // can be compared.
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0.0, 1.0);
        // One depth vector shared by the five columns. It runs from 1000.0 to 1000.0 + 0.125 *
        // 199999 = 25999.875; the step is a power of two, so the depths are exact.
        auto depths = std::make_shared<std::vector<double>>(kSamples);
        for (int s = 0; s < kSamples; ++s)
            (*depths)[static_cast<std::size_t>(s)] = 1000.0 + 0.125 * s;
        CWellLog* log = CreateProjectWellLog(store, kWell);
        const char* names[kCurves] = {"GR", "SP", "AC", "RT", "DEN"};
        for (int c = 0; c < kCurves; ++c) {
            // Curve c scatters around 50 + 20 * c, from 50 for GR to 130 for DEN, and is rounded
            // to four decimals.
            std::vector<double> values(kSamples);
            for (double& v : values)
                v = std::round((50.0 + 20.0 * c + 10.0 * noise(random)) * 1e4) / 1e4;
            auto* column = new CWellLogColumn(&store);
            column->SetName(names[c]);
            column->SetSamples(depths, std::move(values));
            log->AddColumn(column);
        }
        // The chain stops at the first failure, and the bytes are read last, once the log is on
        // disk. The later two steps report into error_; if it is still empty, the log's own save
        // failed and its message is taken.
        if (!log->SaveDataToFile() || !WriteProjectTables(store, folder_, error_) ||
            !ReadFileBytes(File(), bytes_, error_))
            error_ = error_.empty() ? log->GetLastError() : error_;
    }

    fs::path folder_;
    std::string bytes_;
    std::string error_;
};

// Adds GR + 1.5 at GR's depths under a new name. The values are copied first, so GR and the other
// loaded curves stay as they were, which is what lets the caller expect an append.
void AddCurve(CWellLog& log)
{
    const CWellLogColumn* gr = log.GetColumn("GR");
    std::vector<double> values(gr->GetDataBuf(), gr->GetDataBuf() + gr->GetCount());
    for (double& v : values)
        v += 1.5;
    auto* column = new CWellLogColumn(log.GetManager());
    column->SetName("GR_STD");
    column->AddValue(gr->GetDepthBuf(), values.data(), gr->GetCount());
    log.AddColumn(column);
}

void ChangeOneValue(CWellLog& log)
{
    CWellLogColumn* gr = log.GetColumn("GR");
    // Both buffers are copied before RemoveAll, because they belong to the column being emptied.
    // The row count and depths come back unchanged; of 200000 values just the one at index 100000
    // differs.
    std::vector<double> depths(gr->GetDepthBuf(), gr->GetDepthBuf() + gr->GetCount());
    std::vector<double> values(gr->GetDataBuf(), gr->GetDataBuf() + gr->GetCount());
    values[values.size() / 2] += 1.0;
    gr->RemoveAll();
    gr->AddValue(depths.data(), values.data(), static_cast<int>(values.size()));
}

// Shortens each column by the same one row, 200000 to 199999, so the columns still agree on their
// depths. Needs at least one sample in each column.
void DropLastRow(CWellLog& log)
{
    for (int c = 0; c < log.GetColumnCount(); ++c) {
        CWellLogColumn* column = log.GetColumn(log.GetColumnByIndex(c)->GetName());
        const int count = column->GetCount() - 1;
        std::vector<double> depths(column->GetDepthBuf(), column->GetDepthBuf() + count);
        std::vector<double> values(column->GetDataBuf(), column->GetDataBuf() + count);
        column->RemoveAll();
        column->AddValue(depths.data(), values.data(), count);
    }
}

// Each iteration: the file put back and loaded afresh (not timed), the change made, the save timed.
void Save(benchmark::State& state, const std::function<void(CWellLog&)>& change, LasSavePath expected,
          bool releaseAfterSave)
{
    OneWell& well = OneWell::Get();
    // A failed setup is reported as this benchmark's error, and nothing is measured.
    if (!well.Error().empty()) {
        state.SkipWithError(well.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // The previous pass left a changed file, so the original bytes go back before the log is
        // opened again. The load must come before the change, which reads the curves' buffers.
        state.PauseTiming();
        std::string error;
        WriteFileAtomically(well.File(), well.Bytes(), error);
        ProjectOpenResult opened = OpenProjectFolder(well.Folder());
        opened.store->SetReleaseLogsAfterSave(releaseAfterSave);
        CWellLog& log = *opened.store->GetWellLog(kWell);
        log.LoadFromFile();
        change(log);
        // SaveLog is called on the storage itself because its result tells which path was taken.
        // The cast throws if the log has another kind of storage.
        auto& storage = dynamic_cast<LasLogStorage&>(*log.GetStorage());
        state.ResumeTiming();
        const LasSaveResult saved = storage.SaveLog(log);
        // A save that succeeds by another path also counts as an error, so that no time is
        // recorded under the wrong name. SkipWithError does not leave a range-based loop, hence
        // the break.
        if (!saved.Ok() || saved.path != expected) {
            state.SkipWithError(saved.Ok() ? "the save took another way" : saved.error->message.c_str());
            break;
        }
    }
    // Counts the original file's size for each way, not the size saved, so the throughputs share
    // one base with the floor.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * well.Bytes().size()));
}

// The floor: the file's bytes written in its place, flushed and renamed.
void BM_WriteFloor(benchmark::State& state)
{
    OneWell& well = OneWell::Get();
    // Writing the same bytes again leaves the file as it was, so nothing has to be restored
    // between passes.
    for (auto _ : state) {
        std::string error;
        if (!WriteFileAtomically(well.File(), well.Bytes(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * well.Bytes().size()));
}

void BM_AppendKept(benchmark::State& state)
{
    Save(state, AddCurve, LasSavePath::Append, false);
}
void BM_AppendLetGo(benchmark::State& state)
{
    Save(state, AddCurve, LasSavePath::Append, true);
}
void BM_EditKept(benchmark::State& state)
{
    Save(state, ChangeOneValue, LasSavePath::Edit, false);
}
void BM_EditLetGo(benchmark::State& state)
{
    Save(state, ChangeOneValue, LasSavePath::Edit, true);
}
void BM_RewriteKept(benchmark::State& state)
{
    Save(state, DropLastRow, LasSavePath::Rewrite, false);
}

// The minimum time becomes part of the reported name, as "/min_time:1.000". The lookup in main
// appends that same text, so a change here must be made there too.
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AppendKept)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AppendLetGo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EditKept)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EditLetGo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RewriteKept)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, double> seconds = RunRecordedBenchmarks(argc, argv);
    // Gives -1 for a benchmark with no recorded time, such as one filtered out on the command
    // line.
    const auto of = [&](const std::string& name) {
        const auto found = seconds.find(name + "/min_time:1.000");
        return found == seconds.end() ? -1.0 : found->second;
    };
    const double floor = of("BM_WriteFloor");
    std::printf("\none log of %d samples x %d curves, %.1f MB\n", kSamples, kCurves,
                static_cast<double>(OneWell::Get().Bytes().size()) / 1e6);
    std::printf("%-52s %9s\n", "save / write floor", "ratio");
    // The first of each pair must match the registered function's name; otherwise its row is left
    // out without a message.
    const std::pair<const char*, const char*> rows[] = {
        {"BM_AppendKept", "a curve added (one pass), kept for the reload"},
        {"BM_AppendLetGo", "a curve added (one pass), the log let go"},
        {"BM_EditKept", "one value changed (edited), kept for the reload"},
        {"BM_EditLetGo", "one value changed (edited), the log let go"},
        {"BM_RewriteKept", "the last row dropped (written anew)"},
    };
    // A row needs both its own time and the floor's. A save of 50 ms over a floor of 20 ms prints
    // 2.50.
    for (const auto& [name, what] : rows)
        if (const double time = of(name); time > 0 && floor > 0)
            std::printf("%-52s %9.2f\n", what, time / floor);
    return 0;
}
