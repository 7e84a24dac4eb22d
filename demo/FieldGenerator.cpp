#include "demo/FieldGenerator.h"

#include "host/wells/ProjectFolder.h"
#include "host/wells/WellData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <set>
#include <vector>

using namespace host;

namespace demo {
namespace {

// Deterministic across standard libraries: mt19937_64 is specified bit for bit, the
// distributions are not, so they are written out here.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Normal()
    {
        const double u1 = 1.0 - Uniform();
        const double u2 = Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::mt19937_64 engine_;
};

const std::array<const char*, 16> kWellNames = {
    "W1", "塔1", "W2", "文10-3", "W3", "塔2", "Fang-2", "W4", "北5", "W5", "塔3", "W6", "南7", "W7", "W8", "河2"};

// The layers of the field from top to bottom: name, thickness (m), shale fraction.
struct Layer {
    const char* name;
    double thickness;
    double shale;
};
const std::array<Layer, 5> kLayers = {{
    {"明化镇组", 40.0, 0.55},
    {"馆陶组", 55.0, 0.25},
    {"标准层", 18.0, 0.92}, // the regional marker shale the methods standardize on
    {"东营组", 60.0, 0.40},
    {"沙河街组", 80.0, 0.65},
}};
// Second-grade subdivision of the marker and of the layer below it.
const std::array<Layer, 4> kSubLayers = {{
    {"标准层上段", 9.0, 0.92},
    {"标准层下段", 9.0, 0.92},
    {"东一段", 30.0, 0.40},
    {"东二段", 30.0, 0.40},
}};

struct WellTruth {
    std::string name;
    double x = 0, y = 0;
    double grShift = 0, spShift = 0, acShift = 0, acGain = 1;
    double structure = 0; // depth offset of the layers in this well
};

// Values as a logging tool records them: a fixed number of decimals.
double Quantize(double v, double unit)
{
    const double perUnit = std::round(1.0 / unit); // exact, so the result is the nearest decimal
    return std::round(v * perUnit) / perUnit;
}

std::string FormatNumber(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

// Shale fraction at a depth below the first layer top.
double ShaleAt(double depthBelowTop)
{
    double top = 0.0;
    for (const auto& layer : kLayers) {
        if (depthBelowTop < top + layer.thickness)
            return layer.shale;
        top += layer.thickness;
    }
    return 0.5;
}

} // namespace

bool GenerateField(const std::filesystem::path& folder, const FieldOptions& options, std::string& error)
{
    if (options.wells < 1 || options.samples < 2) {
        error = "a field needs at least one well and two samples";
        return false;
    }
    std::error_code ec;
    // A field of its own: never over the tables and logs of an existing project.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec)) &&
        !(std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec))) {
        error = folder.string() + ": exists and is not an empty folder; nothing written";
        return false;
    }
    std::filesystem::create_directories(folder / "logs", ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    Random random(options.seed);
    auto store = std::make_unique<CWellDataManager>();
    store->SetProjectFolder(folder.string());
    store->SetReleaseLogsAfterSave(true); // a log is done with once written: no copy of it stays
    for (const auto& layer : kLayers)
        store->AddStratumName(0, layer.name);
    for (const auto& layer : kSubLayers)
        store->AddStratumName(1, layer.name);

    std::vector<WellTruth> truth;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(options.wells))));
    for (int i = 0; i < options.wells; ++i) {
        WellTruth well;
        const std::string base = kWellNames[static_cast<std::size_t>(i) % kWellNames.size()];
        well.name = i < static_cast<int>(kWellNames.size()) ? base : base + "-" + std::to_string(i);
        // A loose grid about 4 km apart, jittered, around easting 500 000 and northing 4 000 000.
        well.x = 480000.0 + 4000.0 * (i % columns) + random.Uniform(-1200.0, 1200.0);
        well.y = 3985000.0 + 4000.0 * (i / columns) + random.Uniform(-1200.0, 1200.0);
        well.x = Quantize(well.x, 0.01);
        well.y = Quantize(well.y, 0.01);
        well.structure = 0.002 * (well.x - 500000.0) - 0.001 * (well.y - 4000000.0) + random.Uniform(-3.0, 3.0);
        // The first well is left calibrated, so it serves as a key well.
        if (i > 0) {
            well.grShift = std::round(random.Uniform(-15.0, 15.0) * 10.0) / 10.0;
            well.spShift = std::round(random.Uniform(-8.0, 8.0) * 10.0) / 10.0;
            well.acShift = std::round(random.Uniform(-10.0, 10.0) * 10.0) / 10.0;
            well.acGain = std::round(random.Uniform(0.9, 1.1) * 1000.0) / 1000.0;
        }
        // Given shifts leave the draws as they are, so the rest of the field stays the same.
        if (static_cast<std::size_t>(i) < options.grShifts.size())
            well.grShift = options.grShifts[static_cast<std::size_t>(i)];
        truth.push_back(well);
        store->AddWell(well.name, well.x, well.y);
    }

    const double span = options.samples * options.depthStep;
    std::set<std::string> takenNames = TakenLogFileNames(*store);
    for (std::size_t w = 0; w < truth.size(); ++w) {
        const WellTruth& well = truth[w];
        WELLPOSITION* position = store->GetWellPosition()->GetData(well.name);
        // Layer tops: the first layer starts a fifth of the way down the log.
        const double firstTop = Quantize(options.firstDepth + 0.2 * span + well.structure, 0.01);
        double top = firstTop;
        for (std::size_t l = 0; l < kLayers.size(); ++l) {
            WELLSTRATUM pick{kLayers[l].name, top, kLayers[l].thickness};
            // A few picks lack their thickness or their top.
            if ((w + l) % 11 == 5)
                pick.Thick = kMissingValue;
            if ((w * 3 + l) % 17 == 16 && kLayers[l].shale < 0.9)
                pick.Depth = kMissingValue;
            position->GetStratumTable(0)->Add(pick);
            if (l == 2 || l == 3) {
                const Layer& upper = kSubLayers[(l - 2) * 2];
                const Layer& lower = kSubLayers[(l - 2) * 2 + 1];
                position->GetStratumTable(1)->Add({upper.name, top, upper.thickness});
                position->GetStratumTable(1)->Add({lower.name, top + upper.thickness, lower.thickness});
            }
            top += kLayers[l].thickness;
        }

        CWellLog* log = CreateProjectWellLog(*store, well.name, takenNames);
        if (log == nullptr) {
            error = "cannot create the log of well " + well.name;
            return false;
        }
        std::vector<double> depths(static_cast<std::size_t>(options.samples));
        std::vector<double> gr(depths.size()), sp(depths.size()), ac(depths.size());
        // A gentle regional trend in GR: about 1 API over the field.
        const double regional = 0.00002 * (well.x - 500000.0) + 0.00001 * (well.y - 4000000.0);
        for (std::size_t s = 0; s < depths.size(); ++s) {
            const double depth = options.firstDepth + static_cast<double>(s) * options.depthStep;
            depths[s] = depth;
            const double below = depth - firstTop;
            const double shale = std::clamp(ShaleAt(below < 0 ? 1e9 : below) + 0.03 * random.Normal(), 0.0, 1.0);
            gr[s] = Quantize(25.0 + 100.0 * shale + regional + 1.5 * random.Normal() + well.grShift, 0.0001);
            sp[s] = Quantize(-60.0 + 45.0 * shale + 1.0 * random.Normal() + well.spShift, 0.0001);
            ac[s] = Quantize((210.0 + 140.0 * shale + 3.0 * random.Normal()) * well.acGain + well.acShift, 0.0001);
            // Some missing samples.
            if (random.Uniform() < 0.004)
                gr[s] = kMissingValue;
            if (random.Uniform() < 0.004)
                ac[s] = kMissingValue;
        }
        auto shared = std::make_shared<const std::vector<double>>(depths);
        const std::array<std::pair<const char*, const char*>, 3> curves = {
            {{"GR", "API"}, {"SP", "MV"}, {"AC", "US/M"}}};
        const std::array<std::vector<double>*, 3> values = {&gr, &sp, &ac};
        for (std::size_t c = 0; c < curves.size(); ++c) {
            auto* column = new CWellLogColumn(store.get());
            column->SetName(curves[c].first);
            column->SetType(curves[c].first);
            column->SetUnit(curves[c].second);
            column->SetSamples(shared, *values[c]);
            log->AddColumn(column);
        }
        if (!log->SaveDataToFile()) {
            error = log->GetLastError();
            return false;
        }
        log->ReleaseData();
    }
    if (!WriteProjectTables(*store, folder, error))
        return false;

    std::ofstream out(folder / "truth.csv", std::ios::binary | std::ios::trunc);
    out << "well,x,y,gr_shift,sp_shift,ac_shift,ac_gain\n";
    for (const auto& well : truth)
        out << '"' << well.name << "\"," << FormatNumber(well.x) << ',' << FormatNumber(well.y) << ','
            << well.grShift << ',' << well.spShift << ',' << well.acShift << ',' << well.acGain << '\n';
    out.flush();
    if (!out) {
        error = (folder / "truth.csv").string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace demo
