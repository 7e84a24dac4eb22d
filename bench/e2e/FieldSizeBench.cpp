// Growth with the size of the field: `curvestd info` and `curvestd histogram --analyse-only`
// (ten key wells, the rest corrected, two depth overrides) on generated fields of 10^4 to
// 10^5 small wells, each with a few picks. Reports the time per well at each size and its
// ratio to the smallest size; a flat ratio (<= 1.5 over the decade) means linear work.
// Then `curvestd info` on 100 wells whose tops.csv holds 2 000 and 20 000 strata (one pick
// of each per well, all listed in strata.csv), as the time per pick and its ratio.
// usage: bench_field_size [--sizes N,N,...] [--runs N] [--keep] [--cli PATH]
// (--cli times another build of curvestd on the same fields)
#include "bench/common/ChildRun.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ParseSettings starts from these defaults and replaces only what the command line names. The
// first size listed is the base of the ratio column, whatever its value.
struct Settings {
    std::vector<int> sizes = {10000, 20000, 50000, 100000};
    int runs = 1;
    bool keep = false;
    std::string cli = CURVESTD_CLI;
};

// At the 0.5 m step used below, 20 samples cover 1000 to 1009.5 m, enough for three strata of 3 m
// stacked from 1000 m.
constexpr int kSamples = 20;
// Also sets the smallest field: ParseSettings raises each size to at least 11, which keeps the key
// spacing at 1 or more and leaves a well to correct.
constexpr int kKeyWells = 10;
constexpr const char* kStrata[] = {"K1", "K2", "K3"};
constexpr int kStrataWells = 100;

// Turns a zero-based index into a one-based name: 0 gives W1. Both generators and the command line
// arguments go through it, so the names passed to the command match those in the tables.
std::string WellName(int w)
{
    return "W" + std::to_string(w + 1);
}

void WriteFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Wells on a grid, each a LAS 2.0 file of DEPT and GR, and three picks of grade 1.
void GenerateField(const fs::path& folder, int wells)
{
    fs::create_directories(folder / "logs");
    // The fixed seed restarts the same sequence for each field, so repeated runs, or another build
    // given with --cli, are timed on the same curves.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> gamma(40.0, 120.0);
    std::ostringstream table;
    std::ostringstream tops;
    table << "well,x,y\n";
    tops << "well,grade,stratum,top,thickness\n";
    for (int w = 0; w < wells; ++w) {
        const std::string well = WellName(w);
        // Rows of 300 wells, 100 apart: index 299 ends the first row at x 529900, and index 300
        // starts the next at x 500000, y 4000100.
        table << well << ',' << 500000 + 100 * (w % 300) << ',' << 4000000 + 100 * (w / 300) << '\n';
        for (int s = 0; s < 3; ++s)
            tops << well << ",1," << kStrata[s] << ',' << 1000 + 3 * s << ",3\n";
        std::ostringstream las;
        las << "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n WELL. " << well
            << " : WELL\n~Curve\n DEPT.M : DEPTH\n GR.API : GAMMA RAY\n~A\n";
        // The cast cuts each value to one decimal, so 87.65 is written as 87.6.
        for (int i = 0; i < kSamples; ++i)
            las << 1000 + 0.5 * i << ' ' << static_cast<int>(gamma(random) * 10) / 10.0 << '\n';
        WriteFile(folder / "logs" / (well + ".las"), las.str());
    }
    WriteFile(folder / "wells.csv", table.str());
    WriteFile(folder / "tops.csv", tops.str());
}

// Options that take a value consume the next argument; given last, without one, they are ignored,
// as are unknown options.
Settings ParseSettings(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--sizes" && i + 1 < argc) {
            settings.sizes.clear();
            // Entries that are too small or not numbers become 11: "5,x,20000" gives 11, 11,
            // 20000.
            std::istringstream list(argv[++i]);
            for (std::string size; std::getline(list, size, ',');)
                settings.sizes.push_back(std::max(kKeyWells + 1, std::atoi(size.c_str())));
        } else if (option == "--runs" && i + 1 < argc) {
            // At least one run is needed, because Best returns -1 for zero runs and main takes
            // that as a failure.
            settings.runs = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--cli" && i + 1 < argc) {
            settings.cli = argv[++i];
        } else if (option == "--keep") {
            settings.keep = true;
        }
    }
    return settings;
}

struct Timing {
    int wells = 0;
    double info = 0.0;
    double analyse = 0.0;
};

// Keeps the fastest run, the one least disturbed by other load: 2.1, 1.9 and 2.0 s give 1.9. A
// negative time from any run ends the series and is passed on as -1.
double Best(const std::vector<std::string>& arguments, const fs::path& output, int runs)
{
    double best = -1.0;
    for (int r = 0; r < runs; ++r) {
        const double seconds = RunTimed(arguments, output);
        if (seconds < 0)
            return -1.0;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// 100 wells without logs, each with a pick of every one of `strata` strata of grade 1.
void GenerateStrataField(const fs::path& folder, int strata)
{
    fs::create_directories(folder);
    std::ostringstream table;
    std::ostringstream listed;
    std::ostringstream tops;
    table << "well,x,y\n";
    listed << "grade,stratum\n";
    tops << "well,grade,stratum,top,thickness\n";
    for (int s = 0; s < strata; ++s)
        listed << "1,S" << s << '\n';
    // The number of wells stays fixed while the strata grow, so 2000 strata make 200 000 picks and
    // 20 000 make 2 000 000. Tops rise by 1 m with a thickness of 1, so strata touch without
    // overlapping.
    for (int w = 0; w < kStrataWells; ++w) {
        table << WellName(w) << ',' << 100 * w << ",0\n";
        for (int s = 0; s < strata; ++s)
            tops << WellName(w) << ",1,S" << s << ',' << 1000 + s << ",1\n";
    }
    WriteFile(folder / "wells.csv", table.str());
    WriteFile(folder / "strata.csv", listed.str());
    WriteFile(folder / "tops.csv", tops.str());
}

} // namespace

int main(int argc, char** argv)
{
    const Settings settings = ParseSettings(argc, argv);
    std::random_device seed;
    // The random suffix keeps benchmarks running at the same time out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("curvestd-bench-field-size-" + std::to_string(seed()));
    fs::create_directories(work);
    std::vector<Timing> timings;
    for (int wells : settings.sizes) {
        const fs::path field = work / ("field-" + std::to_string(wells));
        std::printf("generating %d wells in %s ...\n", wells, field.c_str());
        std::fflush(stdout);
        GenerateField(field, wells);
        // Spreads the keys evenly over the field: 10000 wells give a step of 1000 and the names
        // W1, W1001, up to W9001. The last well is never a key.
        std::string keys;
        for (int k = 0; k < kKeyWells; ++k)
            keys += (k ? "," : "") + WellName(k * (wells / kKeyWells));
        const std::vector<std::string> analyse = {
            settings.cli, "histogram", field.string(), "--curve", "GR", "--key", keys, "--grade", "1", "--layer", "K1",
            "--depth", WellName(1) + "=1000:1004", "--depth", WellName(wells - 1) + "=1001:1005", "--analyse-only"};
        // Braced initialisers are evaluated left to right, so info is timed before the histogram
        // command.
        Timing timing{wells, Best({settings.cli, "info", field.string()}, work / "info.txt", settings.runs),
                      Best(analyse, work / "analyse.txt", settings.runs)};
        if (timing.info < 0 || timing.analyse < 0)
            return 1;
        std::printf("  info %.2f s, histogram --analyse-only %.2f s\n", timing.info, timing.analyse);
        std::fflush(stdout);
        timings.push_back(timing);
        if (!settings.keep)
            fs::remove_all(field);
    }

    std::printf("\n%10s %16s %8s %16s %8s\n", "wells", "info us/well", "ratio", "analyse us/well", "ratio");
    const Timing& first = timings.front();
    // Microseconds per well: 2 s over 10000 wells is 200.
    const auto perWell = [](double seconds, int wells) { return seconds * 1e6 / wells; };
    for (const Timing& t : timings)
        std::printf("%10d %16.1f %8.2f %16.1f %8.2f\n", t.wells, perWell(t.info, t.wells),
                    perWell(t.info, t.wells) / perWell(first.info, first.wells), perWell(t.analyse, t.wells),
                    perWell(t.analyse, t.wells) / perWell(first.analyse, first.wells));
    std::printf("(ratio: time per well against %d wells; <= 1.5 is flat)\n", first.wells);

    std::printf("\n%10s %10s %16s %8s\n", "strata", "picks", "info ns/pick", "ratio");
    // Zero means no base yet; the first pass stores its own time per pick, so its ratio prints as
    // 1.00.
    double firstPerPick = 0.0;
    for (int strata : {2000, 20000}) {
        const fs::path field = work / ("strata-" + std::to_string(strata));
        GenerateStrataField(field, strata);
        const double seconds = Best({settings.cli, "info", field.string()}, work / "strata.txt", settings.runs);
        if (seconds < 0)
            return 1;
        const double picks = static_cast<double>(strata) * kStrataWells;
        // Nanoseconds per pick: 0.5 s over 200 000 picks is 2500.
        const double perPick = seconds * 1e9 / picks;
        firstPerPick = firstPerPick > 0 ? firstPerPick : perPick;
        std::printf("%10d %10.0f %16.1f %8.2f\n", strata, picks, perPick, perPick / firstPerPick);
        if (!settings.keep)
            fs::remove_all(field);
    }
    if (!settings.keep)
        fs::remove_all(work);
    else
        std::printf("fields kept in %s\n", work.c_str());
    return 0;
}
