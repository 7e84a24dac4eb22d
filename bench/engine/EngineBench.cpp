// The histogram method's refresh and analysis over large in-memory fields, and the
// writing of corrected curves into a project folder, each against a floor measured
// in the same run: the previous field size (growth per doubling) and one plain write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/facade/StandardHistogram.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

using namespace CurveStandardSpace;

namespace {

constexpr int kSamples = 20000;
constexpr int kKeyWells = 5;
constexpr double kTop = 1500.0;
constexpr double kThickness = 2000.0;

// Samples every 0.125 m from 1000 m; a lithology signal plus a per-well shift, a few
// missing values.
std::vector<double> WellValues(int well, std::mt19937& random)
{
    std::normal_distribution<double> noise(0.0, 8.0);
    std::uniform_int_distribution<int> missing(0, 99);
    const double shift = (well % 17) - 8.0;
    std::vector<double> values(kSamples);
    for (int i = 0; i < kSamples; ++i)
        values[i] = missing(random) == 0 ? kMissingValue : 60.0 + 25.0 * ((i / 400) % 2) + shift + noise(random);
    return values;
}

std::string WellName(int well)
{
    std::string name = std::to_string(well);
    name.insert(0, 1, 'W');
    return name;
}

// A field of n wells with one GR curve each, installed as the open project, and a
// histogram facade set up the way the dialog sets it.
class InMemoryField {
public:
    explicit InMemoryField(int wells) : wells_(wells)
    {
        auto store = std::make_unique<CWellDataManager>();
        auto depths = std::make_shared<std::vector<double>>(kSamples);
        for (int i = 0; i < kSamples; ++i)
            (*depths)[i] = 1000.0 + 0.125 * i;
        std::shared_ptr<const std::vector<double>> shared = depths;
        std::mt19937 random(42);
        store->AddStratumName(1, "L1");
        for (int w = 0; w < wells; ++w) {
            const std::string name = WellName(w);
            store->AddWell(name, 500000.0 + w, 4000000.0 + w).GetStratumTable(1)->Add({"L1", kTop, kThickness});
            auto* column = new CWellLogColumn(store.get());
            column->SetName("GR");
            column->SetSamples(shared, WellValues(w, random));
            store->AddWellLog(name)->AddColumn(column);
        }
        scope_ = std::make_unique<ScopedWellDataManager>(std::move(store));

        facade_.SetWellCount(wells);
        for (int w = 0; w < wells; ++w) {
            CWellCurveData& r = *facade_.Records[static_cast<std::size_t>(w)];
            r.WellName = WellName(w);
            r.StratumName = "L1";
            r.CurveName = "GR";
            facade_.SetWellRole(w, w < kKeyWells ? 0 : 1);
            facade_.SetTopDepth(w, kTop);
            facade_.SetBottomDepth(w, kTop + kThickness);
        }
    }

    // Refresh and analysis as the dialog runs them.
    void RefreshAndAnalyse()
    {
        facade_.ReadData();
        ComputeAndAnalyse();
    }

    void ReadData() { facade_.ReadData(); }

    void ComputeAndAnalyse()
    {
        facade_.CalculateRange();
        facade_.SetMinValue(facade_.GetMinValue());
        facade_.SetMaxValue(facade_.GetMaxValue());
        facade_.SetCountMode(1);
        facade_.SetBinCount(50);
        facade_.Calculate();
        facade_.Analyse();
    }

    double Correction(int well) const { return facade_.GetCorrection(well); }
    int Wells() const { return wells_; }

private:
    int wells_;
    std::unique_ptr<ScopedWellDataManager> scope_;
    CStandardHistogram facade_;
};

// One field at a time: the largest takes a few gigabytes.
InMemoryField& FieldOf(int wells)
{
    static std::unique_ptr<InMemoryField> field;
    if (!field || field->Wells() != wells) {
        field.reset();
        field = std::make_unique<InMemoryField>(wells);
    }
    return *field;
}

enum class Stage { All, ReadOnly, ComputeOnly };

template <Stage stage>
void BM_Histogram(benchmark::State& state)
{
    const int wells = static_cast<int>(state.range(0));
    InMemoryField& field = FieldOf(wells);
    field.RefreshAndAnalyse();
    for (auto _ : state) {
        if constexpr (stage == Stage::All)
            field.RefreshAndAnalyse();
        else if constexpr (stage == Stage::ReadOnly)
            field.ReadData();
        else
            field.ComputeAndAnalyse();
        benchmark::DoNotOptimize(field.Correction(wells - 1));
    }
    state.counters["samples"] = static_cast<double>(wells) * kSamples;
}

// ReadData + CalculateRange + Calculate + Analyse, then the two halves on their own;
// size by size, so each field is built once.
void RegisterHistogramBenchmarks()
{
    for (int wells : {1000, 2000, 4000}) {
        benchmark::RegisterBenchmark("BM_Histogram<All>", BM_Histogram<Stage::All>)->Arg(wells)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_Histogram<ReadOnly>", BM_Histogram<Stage::ReadOnly>)->Arg(wells)->Unit(benchmark::kMillisecond)->MinTime(1.0);
        benchmark::RegisterBenchmark("BM_Histogram<ComputeOnly>", BM_Histogram<Stage::ComputeOnly>)->Arg(wells)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
}

// A project folder of wells with GR, SP and AC, opened as the project, and one
// histogram calculator per well with a correction, ready to revise.
class ProjectField {
public:
    static constexpr int kWells = 100;

    ProjectField() : folder_(std::filesystem::temp_directory_path() / ("curvestd-bench-revise-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "logs");
        {
            CWellDataManager store;
            store.SetProjectFolder(folder_.string());
            store.AddStratumName(1, "L1");
            std::vector<double> depths(kSamples);
            for (int i = 0; i < kSamples; ++i)
                depths[i] = 1000.0 + 0.125 * i;
            std::mt19937 random(7);
            for (int w = 0; w < kWells; ++w) {
                const std::string name = WellName(w);
                store.AddWell(name, 500000.0 + w, 4000000.0 + w);
                CWellLog* log = CreateProjectWellLog(store, name);
                for (const char* curve : {"GR", "SP", "AC"}) {
                    auto* column = new CWellLogColumn(&store);
                    column->SetName(curve);
                    const std::vector<double> values = WellValues(w, random);
                    column->AddValue(depths.data(), values.data(), kSamples);
                    log->AddColumn(column);
                }
                log->SaveDataToFile();
            }
            std::string error;
            WriteProjectTables(store, folder_, error);
        }
        ProjectOpenResult opened = OpenProjectFolder(folder_);
        scope_ = std::make_unique<ScopedWellDataManager>(std::move(opened.store));
        for (int w = 0; w < kWells; ++w) {
            records_.push_back(std::make_unique<CWellCurveData>());
            records_.back()->Role = 1;
            records_.back()->WellName = WellName(w);
            records_.back()->CurveName = "GR";
            auto calculator = std::make_unique<CHistogramWellCalculator>();
            calculator->SetRecord(records_.back().get());
            calculator->SetCorrection(1.5);
            calculator->SetResultName("GR_STD");
            manager_.Add(std::move(calculator));
        }
    }

    ~ProjectField()
    {
        scope_.reset();
        std::filesystem::remove_all(folder_);
    }

    void Revise() { manager_.Revise(); }
    std::size_t Failures() const { return manager_.GetWriteFailures().size(); }

    // What one revise pass writes: every well's whole file.
    double LogBytes() const
    {
        double bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "logs"))
            bytes += static_cast<double>(entry.file_size());
        return bytes;
    }

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ScopedWellDataManager> scope_;
    std::vector<std::unique_ptr<CWellCurveData>> records_;
    CCalculatorManager manager_;
};

ProjectField& Project()
{
    static ProjectField field;
    return field;
}

void BM_ReviseIntoProjectFolder(benchmark::State& state)
{
    ProjectField& field = Project();
    field.Revise(); // the first pass adds the curve; the timed ones replace it
    for (auto _ : state)
        field.Revise();
    if (field.Failures() != 0)
        state.SkipWithError("a log could not be saved");
    state.counters["bytes"] = field.LogBytes();
}
BENCHMARK(BM_ReviseIntoProjectFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same number of bytes in one write, then (for scale) with the flush to
// disk the atomic replacement makes.
template <bool flush>
void BM_PlainWrite(benchmark::State& state)
{
    ProjectField& field = Project();
    const std::string bytes(static_cast<std::size_t>(field.LogBytes()), 'x');
    const std::string file = (field.Folder() / "plain.bin").string();
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (flush)
            ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::remove(file);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_TEMPLATE(BM_PlainWrite, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_PlainWrite, true)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints, after the usual table, the time per sample of each field size and its growth
// against the previous size.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the fastest one: the least disturbed by other work on the machine.
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto bytes = run.counters.find("bytes");
            if (bytes != run.counters.end())
                KeepFastest(writes_[run.run_name.function_name], {bytes->second.value, seconds});
            const auto samples = run.counters.find("samples");
            if (samples != run.counters.end()) {
                double& ns = perSample_[run.run_name.function_name][static_cast<long>(samples->second.value)];
                const double value = seconds * 1e9 / samples->second.value;
                ns = ns == 0.0 ? value : std::min(ns, value);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, sizes] : perSample_) {
            std::printf("\n%s, time per sample:\n", name.c_str());
            double previous = 0.0;
            for (const auto& [samples, ns] : sizes) {
                std::printf("  %9ld samples (%4ld wells): %.3f ns/sample", samples, samples / kSamples, ns);
                if (previous > 0.0)
                    std::printf(", growth per doubling %.3f", ns / previous);
                std::printf("\n");
                previous = ns;
            }
        }
        const auto revise = writes_.find("BM_ReviseIntoProjectFolder");
        if (revise == writes_.end())
            return;
        const auto [bytes, seconds] = revise->second;
        std::printf("\nRevise into a project folder: %.1f MB in %.1f ms, %.1f MB/s\n", bytes / 1e6, seconds * 1e3,
                    bytes / 1e6 / seconds);
        for (const auto& [name, write] : writes_)
            if (name != revise->first)
                std::printf("  %s: %.1f MB/s, revise takes %.2f times as long\n", name.c_str(),
                            write.first / 1e6 / write.second, seconds / write.second);
    }

private:
    static void KeepFastest(std::pair<double, double>& kept, std::pair<double, double> run)
    {
        if (kept.second == 0.0 || run.second < kept.second)
            kept = run;
    }

    std::map<std::string, std::map<long, double>> perSample_;
    std::map<std::string, std::pair<double, double>> writes_; // bytes, seconds per pass
};

} // namespace

int main(int argc, char** argv)
{
    // Three repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    args.insert(args.begin() + 1, repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RegisterHistogramBenchmarks();
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
