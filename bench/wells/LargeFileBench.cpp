// One large LAS file: a field of two wells, W1 with a log of some 300 MB (8 curves) and W2
// with a small one, and the peak memory (/usr/bin/time -v) of `curvestd histogram
// --analyse-only` with W1 the key well, and of `curves mv` and `curves rm` on it, each
// against the size of the file.
// usage: bench_large_file [--samples N] [--keep]
#include "bench/common/ChildRun.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order matters: it fixes both the header and the columns of each row, and index 0, GR, is the
// curve that takes the well's shift.
constexpr const char* kCurves[] = {"GR", "SP", "AC", "RT", "DEN", "CNL", "CAL", "RXO"};
constexpr double kFirstDepth = 1000.0;
constexpr double kStep = 0.125;

struct Settings {
    // A row is nine columns of 12 characters and a newline, 109 bytes, so 3 000 000 rows make 327
    // 000 000 bytes, about 312 MB of 1024 * 1024.
    long samples = 3'000'000;
    bool keep = false;
};

void AppendNumber(std::string& out, double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    const std::size_t length = ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0;
    // Right-aligns the number in 12 characters: 1000.125 becomes "1000.1250" after three blanks.
    // Capping the length at 11 leaves at least one blank, so neighbouring numbers never run
    // together, even if a longer one widens its column.
    out.append(12 - std::min<std::size_t>(length, 11), ' ');
    out.append(buffer, length);
}

// A LAS 2.0 log of the eight curves, K1 in its middle, written straight to the file.
bool WriteLog(const fs::path& file, const std::string& well, long samples, double shift)
{
    // Binary mode keeps each newline a single byte on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n STRT.M " << kFirstDepth << " :\n STOP.M "
        << kFirstDepth + kStep * static_cast<double>(samples - 1) << " :\n STEP.M " << kStep
        << " :\n NULL. -999.25 :\n WELL. " << well << " :\n~Curve\n DEPT.M :\n";
    for (const char* curve : kCurves)
        out << ' ' << curve << ". :\n";
    out << "~A\n";
    // A fixed seed, so the same arguments give the same log.
    std::mt19937_64 random(20270105);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::string rows;
    for (long s = 0; s < samples; ++s) {
        AppendNumber(rows, kFirstDepth + kStep * static_cast<double>(s));
        for (std::size_t c = 0; c < std::size(kCurves); ++c) {
            // Blocks of 200 samples, 25 m, step through 0, 12 and 24 and then start over: sample
            // 450 is in block 2 and gets 24.
            const double layer = static_cast<double>((s / 200) % 3) * 12.0;
            AppendNumber(rows, (c == 0 ? shift : 0.0) + 40.0 + 20.0 * static_cast<double>(c) + layer +
                                   5.0 * noise(random));
        }
        rows += '\n';
        // Rows gather into chunks of about 4 MB, some 38 000 rows, so the generator never holds
        // the whole log. clear() empties the string for the next chunk.
        if (rows.size() > (1u << 22)) {
            out << rows;
            rows.clear();
        }
    }
    out << rows;
    // A stream's error state persists, so this one test after the flush also catches a failure in
    // any earlier write, such as on a full disk.
    return static_cast<bool>(out.flush());
}

bool GenerateField(const fs::path& folder, const Settings& settings)
{
    fs::create_directories(folder / "logs");
    // The temporary stream closes at the end of the statement, so the table is on disk before a
    // child process opens the folder.
    std::ofstream(folder / "wells.csv") << "well,x,y\nW1,0,0\nW2,1000,0\n";
    const double span = kStep * static_cast<double>(settings.samples);
    const double small = kStep * 20000;
    // K1 starts at 40 % of each log and covers 15 % of it. W2 spans 2500 m, which puts its top at
    // 2000 and its thickness at 375.
    std::ofstream(folder / "tops.csv") << "well,grade,stratum,top,thickness\nW1,1,K1," << kFirstDepth + 0.4 * span
                                       << ',' << 0.15 * span << "\nW2,1,K1," << kFirstDepth + 0.4 * small << ','
                                       << 0.15 * small << '\n';
    // W2's GR lies 4 units above W1's. W2 is written only if W1 succeeded.
    return WriteLog(folder / "logs/W1.las", "W1", settings.samples, 0.0) &&
           WriteLog(folder / "logs/W2.las", "W2", 20000, 4.0);
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--samples" && i + 1 < argc)
            settings.samples = std::atol(argv[++i]);
        else if (argument == "--keep")
            settings.keep = true;
    }
    // The process id in the name keeps concurrent runs out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("curvestd-bench-large-" + std::to_string(::getpid()));
    const fs::path field = work / "field";
    std::printf("generating W1 with %ld samples x 8 curves in %s ...\n", settings.samples, field.c_str());
    if (!GenerateField(field, settings)) {
        std::fprintf(stderr, "cannot write %s\n", field.c_str());
        return 1;
    }
    // Taken before any step runs, so all the ratios share the generated file as their base.
    const double fileMegabytes = static_cast<double>(fs::file_size(field / "logs/W1.las")) / (1024.0 * 1024.0);

    struct Step {
        const char* what;
        std::vector<std::string> arguments;
    };
    // The order is binding: the steps work on one field in turn, and rm needs the RT_OLD that mv
    // creates.
    const std::vector<Step> steps = {
        {"histogram --analyse-only (W1 the key well)",
         {"histogram", field.string(), "--curve", "GR", "--key", "W1", "--grade", "1", "--layer", "K1",
          "--analyse-only"}},
        {"curves mv RT RT_OLD", {"curves", field.string(), "mv", "RT", "RT_OLD"}},
        {"curves rm RT_OLD", {"curves", field.string(), "rm", "RT_OLD"}},
    };
    std::printf("\nW1.las: %.0f MB, %ld rows x 8 curves\n", fileMegabytes, settings.samples);
    std::printf("%-46s %9s %9s %9s\n", "peak memory (/usr/bin/time -v)", "MB", "x file", "seconds");
    bool ok = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<std::string> arguments = steps[i].arguments;
        arguments.insert(arguments.begin(), CURVESTD_CLI);
        // The step's text file goes beside the field folder, leaving the project itself untouched.
        const MeasuredRun run = RunMeasured(std::move(arguments), work / ("step" + std::to_string(i) + ".txt"));
        // Negative seconds mark a failed run. The remaining steps still run and print, but the
        // exit code becomes 1.
        ok = ok && run.seconds >= 0.0;
        // Kilobytes become megabytes of the same size as fileMegabytes: a peak of 614 400 KB is
        // 600 MB, or 2.00 times a file of 300 MB.
        const double megabytes = static_cast<double>(run.peakKilobytes) / 1024.0;
        std::printf("%-46s %9.0f %9.2f %9.2f\n", steps[i].what, megabytes, megabytes / fileMegabytes, run.seconds);
    }
    if (!settings.keep)
        fs::remove_all(work);
    return ok ? 0 : 1;
}
