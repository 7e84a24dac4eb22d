// Peak memory (the maximum resident set, as /usr/bin/time reports it) and time of whole runs on
// fields that `curvestd make-demo` generates, as a user with a large field would run them:
//   - `histogram` writing every well, on 500 and on 2 000 wells of 20 000 samples, with
//     --jobs at the machine's threads: the peaks' ratio says whether memory follows the
//     wells (target <= 1.25 for 4x the wells, and <= 600 MB for either);
//   - `info` and `histogram` (analysing and writing) on 10^4 and 10^5 wells of 1 000
//     samples: the peak (target < 4 GB at 10^5) and the time and memory per well at each
//     size (target: per-well time grows <= 1.2 over the decade).
// The fields are generated once under the work folder and deleted at the end (--keep
// leaves them for another run, which reuses them).
// usage: bench_memory [--only basin|large] [--work DIR] [--keep] [--cli PATH] [--jobs N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/ChildRun.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
    std::string only; // empty: both groups
    fs::path work = fs::temp_directory_path() / "curvestd-bench-memory";
    bool keep = false;
    std::string cli = CURVESTD_CLI;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

using Measured = bench::ChildRun;

// A generated field of the size, made once and kept under the work folder until the end.
bool Field(const Settings& settings, int wells, int samples, fs::path& folder)
{
    folder = settings.work / ("field-" + std::to_string(wells) + "x" + std::to_string(samples));
    if (fs::exists(folder / "wells.csv"))
        return true;
    std::printf("generating %d wells x %d samples in %s ...\n", wells, samples, folder.c_str());
    std::fflush(stdout);
    fs::remove_all(folder);
    const Measured made = bench::RunChild({settings.cli, "make-demo", "--wells", std::to_string(wells), "--samples",
                               std::to_string(samples), folder.string()},
                              settings.work / "make-demo.txt");
    return made.seconds >= 0;
}

std::vector<std::string> Histogram(const Settings& settings, const fs::path& field, bool write)
{
    std::vector<std::string> arguments = {settings.cli, "histogram", field.string(), "--curve", "GR", "--key",
                                          "W1", "--grade", "1", "--layer", "标准层", "--jobs",
                                          std::to_string(settings.jobs)};
    arguments.push_back(write ? "--yes" : "--analyse-only");
    return arguments;
}

// histogram on 500 and 2 000 wells of 20 000 samples, each written on a copy of its field.
bool LargeWells(const Settings& settings)
{
    std::printf("\n%-44s %9s %9s  %s\n", "histogram, 20 000 samples a well", "seconds", "peak MB", "target");
    double peaks[2] = {0.0, 0.0};
    int k = 0;
    for (const int wells : {500, 2000}) {
        fs::path field;
        if (!Field(settings, wells, 20000, field))
            return false;
        const fs::path copy = settings.work / "copy";
        fs::remove_all(copy);
        fs::copy(field, copy, fs::copy_options::recursive);
        ::sync();
        const Measured run = bench::RunChild(Histogram(settings, copy, true), settings.work / "histogram.txt");
        fs::remove_all(copy);
        if (run.seconds < 0)
            return false;
        peaks[k++] = run.peakMegabytes;
        std::printf("%-44s %9.2f %9.0f  <= 600 MB\n",
                    (std::to_string(wells) + " wells, --jobs " + std::to_string(settings.jobs)).c_str(), run.seconds,
                    run.peakMegabytes);
        std::fflush(stdout);
    }
    std::printf("%-44s %9s %9.2f  <= 1.25\n", "peak at 2 000 wells / peak at 500", "", peaks[1] / peaks[0]);
    return true;
}

// info and histogram on 10^4 and 10^5 wells of 1 000 samples.
bool Basin(const Settings& settings)
{
    std::printf("\n%-34s %9s %9s %11s %11s %9s  %s\n", "1 000 samples a well", "seconds", "peak MB", "ms per well",
                "KB per well", "growth", "target");
    for (const char* command : {"info", "histogram"}) {
        double previous = 0.0;
        for (const int wells : {10000, 100000}) {
            fs::path field;
            if (!Field(settings, wells, 1000, field))
                return false;
            // The basin's field is scratch: histogram writes into it (a second run overwrites).
            const std::vector<std::string> arguments = std::string(command) == "info"
                                                           ? std::vector<std::string>{settings.cli, "info", field.string()}
                                                           : Histogram(settings, field, true);
            const Measured run = bench::RunChild(arguments, settings.work / (std::string(command) + ".txt"));
            if (run.seconds < 0)
                return false;
            const double perWell = run.seconds / wells * 1e3;
            const std::string name = std::string(command) + ", " + std::to_string(wells) + " wells";
            if (previous > 0)
                std::printf("%-34s %9.2f %9.0f %11.4f %11.2f %9.2f  <= 1.2 per decade, < 4096 MB\n", name.c_str(),
                            run.seconds, run.peakMegabytes, perWell, run.peakMegabytes * 1024.0 / wells,
                            perWell / previous);
            else
                std::printf("%-34s %9.2f %9.0f %11.4f %11.2f\n", name.c_str(), run.seconds, run.peakMegabytes, perWell,
                            run.peakMegabytes * 1024.0 / wells);
            std::fflush(stdout);
            previous = perWell;
        }
    }
    return true;
}

Settings ParseSettings(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--only" && i + 1 < argc)
            settings.only = argv[++i];
        else if (option == "--work" && i + 1 < argc)
            settings.work = argv[++i];
        else if (option == "--cli" && i + 1 < argc)
            settings.cli = argv[++i];
        else if (option == "--jobs" && i + 1 < argc)
            settings.jobs = std::max(1, std::atoi(argv[++i]));
        else if (option == "--keep")
            settings.keep = true;
    }
    return settings;
}

} // namespace

int main(int argc, char** argv)
{
    const Settings settings = ParseSettings(argc, argv);
    fs::create_directories(settings.work);
    bool ok = true;
    if (settings.only.empty() || settings.only == "large")
        ok = LargeWells(settings);
    if (ok && (settings.only.empty() || settings.only == "basin"))
        ok = Basin(settings);
    if (!settings.keep)
        fs::remove_all(settings.work);
    return ok ? 0 : 1;
}
