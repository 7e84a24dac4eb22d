// The histogram method's refresh and analysis over large in-memory fields, and the
// writing of corrected curves into a project folder, each against a floor measured
// in the same run: the previous field size (growth per doubling) and one plain write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/facade/StandardHistogram.h"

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

// ReadData + CalculateRange + Calculate + Analyse, then the two halves on their own.
BENCHMARK_TEMPLATE(BM_Histogram, Stage::All)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_Histogram, Stage::ReadOnly)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(BM_Histogram, Stage::ComputeOnly)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints, after the usual table, the time per sample of each field size and its growth
// against the previous size.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto samples = run.counters.find("samples");
            if (run.error_occurred || samples == run.counters.end())
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            perSample_[run.run_name.function_name][static_cast<long>(samples->second.value)] =
                seconds * 1e9 / samples->second.value;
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
    }

private:
    std::map<std::string, std::map<long, double>> perSample_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
