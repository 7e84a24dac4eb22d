// The whole job end to end: `curvestd histogram` opening a generated field of 500 wells x
// 20 000 samples x 5 curves, analysing it and writing the corrected curve into every well,
// against two references measured in the same run:
//   - the peer, bench/peer/histogram_peer.py (a plain Python LAS reader and numpy), which
//     computes the same corrections and writes the same curves (checked here);
//   - the floor: reading the same files, running bare std::from_chars over their ~A, and
//     writing the bytes curvestd wrote, each file through a flushed temporary and a rename.
// curvestd runs with --jobs 1, with --jobs N (N = the machine's hardware threads) and on two
// cores (taskset -c 0,1, --jobs 2); /usr/bin/time gives each run's peak memory.
// --growth times the --jobs N run on fields of 125, 250, 500 and 1 000 wells instead.
// The floor and the three configurations are timed round by round (the disk's pace drifts),
// and each ratio is the median of the rounds' ratios.
// usage: bench_e2e [--wells N] [--samples N] [--runs N] [--keep] [--growth] [--cli PATH]
// (--cli times another build of curvestd on the same field)
#include "bench/common/BareNumberScan.h"
#include "bench/common/ChildRun.h"
#include "host/TextConvert.h"
#include "host/wells/FileAccess.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/ProjectFolder.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace host;

namespace fs = std::filesystem;

namespace {

struct Settings {
    int wells = 500;
    int samples = 20000;
    int runs = 3;
    bool keep = false;
    bool growth = false;
    std::string cli = CURVESTD_CLI;
};

constexpr const char* kCurves[] = {"GR", "SP", "AC", "RT", "DEN"};
constexpr double kFirstDepth = 1000.0;
constexpr double kStep = 0.125;
constexpr const char* kResult = "GR_标准化";
const std::vector<std::string> kMethod = {"--curve", "GR", "--key", "W1", "--grade", "1", "--layer", "K1", "--yes"};

std::string WellName(int w)
{
    return "W" + std::to_string(w + 1);
}

double Round4(double v)
{
    return std::round(v * 1e4) / 1e4; // logs carry a few decimals
}

// Wells on a grid, each with the five curves, a calibration shift in GR and a pick of K1
// (grade 1) some 300 m thick in the middle of the log.
bool GenerateField(const fs::path& folder, const Settings& settings, std::string& error)
{
    CWellDataManager store;
    store.SetProjectFolder(folder.string());
    store.AddStratumName(0, "K1");
    std::mt19937_64 random(20261218);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<int> missing(0, 199);
    auto depths = std::make_shared<std::vector<double>>(static_cast<std::size_t>(settings.samples));
    for (int s = 0; s < settings.samples; ++s)
        (*depths)[static_cast<std::size_t>(s)] = kFirstDepth + kStep * s;
    const double span = kStep * settings.samples;
    for (int w = 0; w < settings.wells; ++w) {
        const std::string well = WellName(w);
        WELLPOSITION& position = store.AddWell(well, 500000.0 + 250.0 * (w % 25), 4000000.0 + 250.0 * (w / 25));
        const double top = Round4(kFirstDepth + 0.4 * span + 10.0 * noise(random));
        position.GetStratumTable(0)->Add({"K1", top, 0.15 * span});
        CWellLog* log = CreateProjectWellLog(store, well);
        const double shift = 6.0 * noise(random);
        for (int c = 0; c < 5; ++c) {
            std::vector<double> values(depths->size());
            for (std::size_t s = 0; s < values.size(); ++s) {
                const double layer = ((s / 200) % 3) * 12.0; // a lithology of thick beds
                const double v = (c == 0 ? shift : 0.0) + 40.0 + 30.0 * c + layer + 5.0 * noise(random);
                values[s] = missing(random) == 0 ? kMissingValue : Round4(v);
            }
            auto* column = new CWellLogColumn(&store);
            column->SetName(kCurves[c]);
            column->SetSamples(depths, std::move(values));
            log->AddColumn(column);
        }
        if (!log->SaveDataToFile()) {
            error = log->GetLastError();
            return false;
        }
        log->ReleaseData();
    }
    return WriteProjectTables(store, folder, error);
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct MeasuredRun {
    double seconds = -1.0;
    long peakKilobytes = 0; // maximum resident set size
};

// Runs a program with its output in a file and what it says per well beside it (.err), not
// on the report; the wall time and the peak memory.
MeasuredRun RunMeasured(std::vector<std::string> arguments, const fs::path& output)
{
    const bench::ChildRun run = bench::RunChild(std::move(arguments), output, output.string() + ".err");
    return {run.seconds, static_cast<long>(run.peakMegabytes * 1024.0)};
}

// The wall time in seconds, or -1 on failure.
double RunTimed(std::vector<std::string> arguments, const fs::path& output)
{
    return RunMeasured(std::move(arguments), output).seconds;
}

// The copy is on disk before a timed run starts: its writeback would otherwise share the
// disk with the run's own durable saves (the floor, writing into a fresh folder, has none).
void CopyField(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    ::sync();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor for one file: its bytes read, every number of ~A parsed, and the bytes of the
// file written in its place, flushed and renamed as an atomic save does.
double FloorPass(const fs::path& base, const fs::path& target, const std::map<std::string, std::string>& written)
{
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [name, bytes] : written) {
        std::string input;
        std::string error;
        if (!ReadFileBytes(base / "logs" / name, input, error))
            return -1.0;
        const std::size_t title = input.find("\n~A");
        sum += SumNumbersBare(std::string_view(input).substr(input.find('\n', title + 1) + 1));
        if (!WriteFileAtomically(target / name, bytes, error))
            return -1.0;
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    if (sum == 0.0)
        std::fprintf(stderr, "(nothing parsed)\n");
    return seconds;
}

std::map<std::string, std::string> ReadLogs(const fs::path& folder)
{
    std::map<std::string, std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder / "logs")) {
        if (entry.path().extension() != ".las")
            continue;
        std::string bytes;
        std::string error;
        ReadFileBytes(entry.path(), bytes, error);
        logs[entry.path().filename().string()] = std::move(bytes);
    }
    return logs;
}

// The result curve of a written log, as the project reader sees it.
std::vector<double> ResultCurve(const fs::path& file)
{
    std::vector<ProjectWarning> warnings;
    const LasFileHeader las = ReadLasFile(file, file.filename().string(), warnings);
    if (!las.ok)
        return {};
    LasData data = ParseLasData(las.text, las.header, file.filename().string(), warnings);
    for (std::size_t c = 1; c < las.header.curves.size(); ++c)
        if (las.header.curves[c].name == kResult)
            return std::move(data.curves[c - 1]);
    return {};
}

// Corrections per well: curvestd's --json "value"s and the peer's printed lines.
std::map<std::string, std::string> CurvestdCorrections(const fs::path& json)
{
    // The output is ours; a light scan of its "name" and "value" pairs is enough.
    std::ifstream in(json);
    std::map<std::string, std::string> corrections;
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        const auto field = [&](const char* key) -> std::optional<std::string> {
            const std::size_t at = line.find(key);
            if (at == std::string::npos)
                return std::nullopt;
            std::string value = line.substr(at + std::strlen(key));
            value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '"' || c == ','; }),
                        value.end());
            return value;
        };
        if (auto n = field("\"name\": "))
            name = *n;
        else if (auto v = field("\"value\": "); v && !name.empty())
            corrections[name] = *v == "null" ? "" : *v;
    }
    return corrections;
}

std::map<std::string, std::string> PeerCorrections(const fs::path& output)
{
    std::ifstream in(output);
    std::map<std::string, std::string> corrections;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        corrections[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return corrections;
}

int Agreeing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    int same = 0;
    for (const auto& [well, text] : a) {
        const auto other = b.find(well);
        if (other == b.end())
            continue;
        const bool bothEmpty = text.empty() && other->second.empty();
        same += bothEmpty || (!text.empty() && !other->second.empty() && std::stod(text) == std::stod(other->second));
    }
    return same;
}

Settings ParseSettings(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto number = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (option == "--wells")
            settings.wells = std::max(2, number());
        else if (option == "--samples")
            settings.samples = std::max(100, number());
        else if (option == "--runs")
            settings.runs = std::max(1, number());
        else if (option == "--keep")
            settings.keep = true;
        else if (option == "--growth")
            settings.growth = true;
        else if (option == "--cli" && i + 1 < argc)
            settings.cli = argv[++i];
    }
    return settings;
}

// Time per well of the whole job on every core, from 125 to 1 000 wells: flat when the job
// grows with the field and nothing else.
int Growth(Settings settings, const fs::path& work, const std::vector<std::string>& method, int cores)
{
    std::printf("\n%-10s %9s %12s %9s  %s\n", "wells", "seconds", "ms per well", "growth", "target");
    double previous = 0.0;
    for (const int wells : {125, 250, 500, 1000}) {
        settings.wells = wells;
        const fs::path base = work / ("field-" + std::to_string(wells));
        std::string error;
        if (!GenerateField(base, settings, error)) {
            std::fprintf(stderr, "cannot generate the field: %s\n", error.c_str());
            return 1;
        }
        const fs::path ours = work / "curvestd";
        std::vector<double> times;
        for (int r = 0; r < settings.runs; ++r) {
            CopyField(base, ours);
            std::vector<std::string> arguments = {settings.cli, "histogram", ours.string()};
            arguments.insert(arguments.end(), method.begin(), method.end());
            arguments.insert(arguments.end(), {"--jobs", std::to_string(cores)});
            times.push_back(RunTimed(arguments, work / "growth.txt"));
            if (times.back() < 0)
                return 1;
        }
        fs::remove_all(base);
        const double perWell = Median(times) / wells * 1e3;
        if (previous > 0)
            std::printf("%-10d %9.2f %12.3f %9.2f  <= 1.2 per doubling\n", wells, Median(times), perWell,
                        perWell / previous);
        else
            std::printf("%-10d %9.2f %12.3f\n", wells, Median(times), perWell);
        previous = perWell;
    }
    if (!settings.keep)
        fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Settings settings = ParseSettings(argc, argv);
    std::random_device seed;
    const fs::path work = fs::temp_directory_path() / ("curvestd-bench-e2e-" + std::to_string(seed()));
    const fs::path base = work / "field";
    fs::create_directories(work);
    if (settings.growth)
        return Growth(settings, work, kMethod, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    std::printf("generating %d wells x %d samples x 5 curves in %s ...\n", settings.wells, settings.samples,
                base.c_str());
    std::fflush(stdout);
    std::string error;
    if (!GenerateField(base, settings, error)) {
        std::fprintf(stderr, "cannot generate the field: %s\n", error.c_str());
        return 1;
    }
    std::uintmax_t fieldBytes = 0;
    for (const auto& entry : fs::directory_iterator(base / "logs"))
        fieldBytes += entry.file_size();

    const std::vector<std::string>& method = kMethod;
    const fs::path ours = work / "curvestd";
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // One run of the whole job in one configuration.
    const auto wholeJob = [&](const std::vector<std::string>& prefix, int jobs) {
        CopyField(base, ours);
        std::vector<std::string> arguments = prefix;
        arguments.insert(arguments.end(), {settings.cli, "histogram", ours.string()});
        arguments.insert(arguments.end(), method.begin(), method.end());
        arguments.insert(arguments.end(), {"--json", "--jobs", std::to_string(jobs)});
        return RunMeasured(arguments, work / "curvestd.json");
    };
    const bool twoCores = fs::exists("/usr/bin/taskset") && cores >= 2;
    // The files the floor writes are the ones curvestd writes: one run first to have them.
    if (wholeJob({}, cores).seconds < 0)
        return 1;
    const std::map<std::string, std::string> written = ReadLogs(ours);
    // The disk's pace drifts over a minute here: each round times the floor and every
    // configuration one after the other, so that each ratio compares runs of one moment.
    std::vector<double> floorTimes;
    std::vector<double> oneThreadTimes;
    std::vector<double> twoCoreTimes;
    std::vector<double> allCoreTimes;
    long oneThreadPeak = 0;
    long twoCorePeak = 0;
    long allCorePeak = 0;
    for (int r = 0; r < settings.runs; ++r) {
        const fs::path target = work / "floor" / "logs";
        fs::remove_all(target.parent_path());
        fs::create_directories(target);
        ::sync();
        floorTimes.push_back(FloorPass(base, target, written));
        const MeasuredRun one = wholeJob({}, 1);
        const MeasuredRun two = twoCores ? wholeJob({"/usr/bin/taskset", "-c", "0,1"}, 2) : MeasuredRun{0.0, 0};
        // Last, so that the files compared with the peer are the pool's.
        const MeasuredRun all = wholeJob({}, cores);
        if (floorTimes.back() < 0 || one.seconds < 0 || two.seconds < 0 || all.seconds < 0)
            return 1;
        std::printf("round %d: floor %.2f s, --jobs 1 %.2f s, 2 cores %.2f s, --jobs %d %.2f s\n", r + 1,
                    floorTimes.back(), one.seconds, two.seconds, cores, all.seconds);
        std::fflush(stdout);
        oneThreadTimes.push_back(one.seconds);
        twoCoreTimes.push_back(two.seconds);
        allCoreTimes.push_back(all.seconds);
        oneThreadPeak = std::max(oneThreadPeak, one.peakKilobytes);
        twoCorePeak = std::max(twoCorePeak, two.peakKilobytes);
        allCorePeak = std::max(allCorePeak, all.peakKilobytes);
    }
    // Each ratio is the median of the rounds' own ratios.
    const auto ratioToFloor = [&](const std::vector<double>& times) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < times.size(); ++r)
            ratios.push_back(times[r] / floorTimes[r]);
        return Median(ratios);
    };
    const MeasuredRun oneThread{Median(oneThreadTimes), oneThreadPeak};
    const MeasuredRun onTwoCores{Median(twoCoreTimes), twoCorePeak};
    const MeasuredRun allCores{Median(allCoreTimes), allCorePeak};
    std::vector<double> curvestdTimes = {allCores.seconds};
    // The same run without 标准化, to tell reading and analysing from writing.
    std::vector<double> analyseTimes;
    for (int r = 0; r < settings.runs; ++r) {
        std::vector<std::string> arguments = {settings.cli, "histogram", base.string()};
        arguments.insert(arguments.end(), method.begin(), method.end() - 1);
        arguments.push_back("--analyse-only");
        analyseTimes.push_back(RunTimed(arguments, work / "analyse.txt"));
        if (analyseTimes.back() < 0)
            return 1;
    }

    const fs::path peer = work / "peer";
    CopyField(base, peer);
    const double peerTime = RunTimed({"/usr/bin/python3", CURVESTD_PEER, peer.string(), "GR", "W1", "1", "K1"},
                                     work / "peer.txt");
    if (peerTime < 0)
        return 1;

    // The peer must have done the same job.
    const int sameCorrections = Agreeing(CurvestdCorrections(work / "curvestd.json"), PeerCorrections(work / "peer.txt"));
    int sameCurves = 0;
    for (const auto& [name, bytes] : written) {
        const std::vector<double> a = ResultCurve(ours / "logs" / name);
        const std::vector<double> b = ResultCurve(peer / "logs" / name);
        // New values are written with 15 significant digits; the peer writes them in full.
        sameCurves += !a.empty() && a.size() == b.size() &&
                      std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
                          return (IsMissingValue(x) && IsMissingValue(y)) ||
                                 (!IsMissingValue(y) && x == *ParseLasNumber(PlainNumberText(y)));
                      });
    }

    const double curvestd = Median(curvestdTimes);
    const double floor = Median(floorTimes);
    const auto megabytes = [](long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; };
    std::printf("\n%d wells x %d samples x 5 curves, %.0f MB of LAS; curvestd and floor: median of %d runs\n",
                settings.wells, settings.samples, static_cast<double>(fieldBytes) / 1e6, settings.runs);
    std::printf("peer agrees on %d of %d corrections and %d of %zu written curves\n\n", sameCorrections,
                settings.wells, sameCurves, written.size());
    std::printf("%-52s %9s %9s  %s\n", "histogram: open, analyse, write every well", "seconds", "ratio", "target");
    std::printf("%-52s %9.2f %9.2f  curvestd / floor <= 0.5 on 8+ cores\n",
                ("curvestd histogram --jobs " + std::to_string(cores)).c_str(), curvestd, ratioToFloor(allCoreTimes));
    std::printf("%-52s %9.2f %9.2f  (floor ratio)\n", "curvestd histogram --jobs 1", oneThread.seconds,
                ratioToFloor(oneThreadTimes));
    if (twoCores)
        std::printf("%-52s %9.2f %9.2f  curvestd / floor <= 1.2\n", "taskset -c 0,1 curvestd histogram --jobs 2",
                    onTwoCores.seconds, ratioToFloor(twoCoreTimes));
    std::printf("%-52s %9s %9.1f  --jobs 1 / --jobs %d\n", "speed-up on every core", "", oneThread.seconds / curvestd,
                cores);
    std::printf("%-52s %9.2f\n", "  of which open, read and analyse (--analyse-only, every core)", Median(analyseTimes));
    std::printf("%-52s %9.2f\n", "  of which writing (the difference)", curvestd - Median(analyseTimes));
    std::printf("%-52s %9.2f %9.1f  peer / curvestd >= 20\n", "python peer (plain LAS reader, numpy)", peerTime,
                peerTime / curvestd);
    std::printf("%-52s %9.2f\n", "floor: read, bare from_chars, write the same bytes", floor);
    std::printf("\n%-52s %9s %9s  %s\n", "peak memory (/usr/bin/time)", "MB", "ratio", "target");
    std::printf("%-52s %9.0f\n", "curvestd histogram --jobs 1", megabytes(oneThread.peakKilobytes));
    std::printf("%-52s %9.0f %9.2f  --jobs N / --jobs 1 < 2\n",
                ("curvestd histogram --jobs " + std::to_string(cores)).c_str(), megabytes(allCores.peakKilobytes),
                static_cast<double>(allCores.peakKilobytes) / static_cast<double>(std::max(1L, oneThread.peakKilobytes)));
    if (twoCores)
        std::printf("%-52s %9.0f\n", "taskset -c 0,1 curvestd histogram --jobs 2", megabytes(onTwoCores.peakKilobytes));
    if (!settings.keep)
        fs::remove_all(work);
    return sameCorrections == settings.wells && sameCurves == static_cast<int>(written.size()) ? 0 : 1;
}
