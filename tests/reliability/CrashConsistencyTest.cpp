// Killing curvestd with SIGKILL while it writes: every file of the project is then either
// as it was before the run or as a completed run leaves it, nothing left behind is taken
// for a log by the next open, and every log the killed run changed can be undone.
#include "ReliabilitySupport.h"

#include "host/wells/ProjectFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

using namespace host;

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr int kKills = 20;
constexpr int kWells = 200;
constexpr int kSamples = 400; // 50 m from 1500 m, across the first layer
constexpr const char* kLayer = "明化镇组";
constexpr std::uint32_t kSeed = 20261218;

// Wakes when a file appears in the folder (created, or renamed into it).
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify on " + folder.string() + " failed");
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool WaitForFile(std::chrono::milliseconds timeout)
    {
        pollfd event{fd_, POLLIN, 0};
        return ::poll(&event, 1, static_cast<int>(timeout.count())) == 1;
    }

private:
    int fd_;
};

// A run started with the watch set; Started() is when it first created a file there.
struct WatchedRun {
    std::unique_ptr<CliProcess> process;
    Clock::time_point started;
    bool wrote = false;
};

WatchedRun StartWatched(const std::vector<std::string>& arguments, const fs::path& watched, const fs::path& scratch)
{
    FolderWatch watch(watched);
    WatchedRun run;
    run.process = std::make_unique<CliProcess>(arguments, scratch);
    run.wrote = watch.WaitForFile(std::chrono::minutes(2));
    run.started = Clock::now();
    return run;
}

// How long a completed run writes: from its first new file in the folder to its end.
microseconds WritingTime(const std::vector<std::string>& arguments, const fs::path& watched, const fs::path& scratch)
{
    WatchedRun run = StartWatched(arguments, watched, scratch);
    const ProcessResult result = run.process->Wait();
    EXPECT_TRUE(run.wrote) << "the run wrote nothing into " << watched;
    EXPECT_EQ(result.status, std::optional<int>(0)) << Describe(result);
    return std::chrono::duration_cast<microseconds>(Clock::now() - run.started);
}

// Starts the run and kills it at a random moment of its writing; true when it was still running.
bool KillWhileWriting(const std::vector<std::string>& arguments, const fs::path& watched, const fs::path& scratch,
                      microseconds writing, std::mt19937& random)
{
    std::uniform_int_distribution<long> delay(0, writing.count());
    WatchedRun run = StartWatched(arguments, watched, scratch);
    std::this_thread::sleep_until(run.started + microseconds(delay(random)));
    run.process->Kill(SIGKILL);
    const ProcessResult result = run.process->Wait();
    if (!result.status)
        return true;
    EXPECT_EQ(result.status, std::optional<int>(0)) << Describe(result);
    return false;
}

struct FileStates {
    int before = 0; // files the run changes, found as before it
    int after = 0;  // and as after it
    std::string problems;
};

// Each file as it was before or as the completed run left it; anything else added must be
// a hidden temporary that does not end in the file type the project reads.
FileStates Classify(const FolderSnapshot& now, const FolderSnapshot& before, const FolderSnapshot& after,
                    const std::string& readType)
{
    FileStates states;
    for (const auto& [path, bytes] : now) {
        // A backup is the file as it was, whole; the run record is whole lines.
        if (const std::string kept = BackedUpPath(path); !kept.empty()) {
            if (before.count(kept) == 0 || before.at(kept) != bytes)
                states.problems += "backup not whole: " + path + "\n";
            continue;
        }
        if (path == "runs.jsonl") {
            states.problems += RunRecordProblems(bytes);
            continue;
        }
        if (IsRunRecordPath(path))
            continue; // the backup folders
        const auto old = before.find(path);
        const auto done = after.find(path);
        const bool changedByRun = old == before.end() || done == after.end() || old->second != done->second;
        if (old != before.end() && old->second == bytes)
            states.before += changedByRun;
        else if (done != after.end() && done->second == bytes)
            states.after += changedByRun;
        else if (old != before.end() || done != after.end())
            states.problems += "half written: " + path + "\n";
        else if (fs::path(path).filename().string().front() != '.' || path.ends_with(readType))
            states.problems += "left behind: " + path + "\n";
    }
    for (const auto& [path, bytes] : before)
        if (now.count(path) == 0 && !IsRunRecordPath(path))
            states.problems += "lost: " + path + "\n";
    return states;
}

class CrashConsistencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ProcessResult made = RunCurvestd({"make-demo", Pristine().string(), "--wells", std::to_string(kWells),
                                                "--samples", std::to_string(kSamples), "--seed", "7"},
                                               scratch_.Path());
        ASSERT_EQ(made.status, std::optional<int>(0)) << Describe(made);
        before_ = Snapshot(Pristine());
    }

    fs::path Pristine() const { return scratch_.Path() / "pristine"; }

    // A fresh copy of the generated field.
    fs::path Copy(const std::string& name) const
    {
        const fs::path copy = scratch_.Path() / name;
        fs::remove_all(copy);
        fs::copy(Pristine(), copy, fs::copy_options::recursive);
        return copy;
    }

    static std::vector<std::string> Histogram(const fs::path& project, const char* key,
                                              const std::vector<std::string>& extra)
    {
        std::vector<std::string> arguments{"histogram", project.string(), "--curve", "GR", "--key", key,
                                           "--grade", "1", "--layer", kLayer};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    std::vector<std::string> Standardize(const fs::path& project) const
    {
        return Histogram(project, "W1", {"--yes", "--jobs", std::to_string(jobs_)});
    }

    // Kills the standardization at random moments of its writing; every log stays whole.
    void ExpectKillsLeaveEveryLogOldOrNew();

    // Undo, as often as it finds a run, puts every log back as the pristine field has it.
    void ExpectUndoRestoresTheLogs(const fs::path& project, const std::string& after) const
    {
        for (int undo = 0; undo < 5; ++undo) {
            const ProcessResult result = RunCurvestd({"--lang", "en", "undo", project.string()}, scratch_.Path());
            if (result.status == std::optional<int>(1) && result.err.find("no run to undo") != std::string::npos)
                break;
            EXPECT_EQ(result.status, std::optional<int>(0)) << after << "\n" << Describe(result);
        }
        const FolderSnapshot now = Snapshot(project);
        for (const auto& [path, bytes] : before_) {
            if (path.starts_with("logs/")) {
                EXPECT_TRUE(now.count(path) != 0 && now.at(path) == bytes) << path << " not put back " << after;
            }
        }
        // A kill may leave a hidden temporary, never a file the project reads.
        for (const auto& [path, bytes] : now)
            if (path.starts_with("logs/") && before_.count(path) == 0 &&
                (fs::path(path).filename().string().front() != '.' || path.ends_with(".las")))
                ADD_FAILURE() << path << " left behind " << after;
    }

    // Kills the command at random moments of its writing (after `prepare` on a fresh copy);
    // the run record stays whole lines and undo puts every log back.
    void ExpectKilledRunsCanBeUndone(const std::function<std::vector<std::string>(const fs::path&)>& command,
                                     const std::function<void(const fs::path&)>& prepare, int kills);

    // The project opens with every well's log and no warning.
    static void ExpectOpensCleanly(const fs::path& project)
    {
        const ProjectOpenResult opened = OpenProjectFolder(project);
        ASSERT_TRUE(opened.store) << opened.error;
        for (const ProjectWarning& warning : opened.store->Warnings())
            ADD_FAILURE() << warning.file << ": " << warning.message;
        EXPECT_EQ(opened.store->GetWellLogCount(), kWells);
    }

    ScratchFolder scratch_{"crash"};
    FolderSnapshot before_;
    int jobs_ = 1;
};

void CrashConsistencyTest::ExpectKillsLeaveEveryLogOldOrNew()
{
    const fs::path reference = Copy("reference");
    const microseconds writing = WritingTime(Standardize(reference), reference / "logs", scratch_.Path());
    const FolderSnapshot after = Snapshot(reference);
    ASSERT_NE(Differences(before_, after), "");

    std::mt19937 random(kSeed);
    int interrupted = 0;
    int halfway = 0;
    // On eight threads the writing is short beside the start and its timing varies more,
    // so fewer kills land inside it. A loaded machine stretches the start as well: kill
    // again, up to three rounds, until enough kills have landed between two wells.
    const int needed = jobs_ > 1 ? kKills / 4 : kKills / 2;
    fs::path killed;
    for (int k = 0; k < 3 * kKills && (k < kKills || halfway < needed); ++k) {
        killed = Copy("killed");
        interrupted += KillWhileWriting(Standardize(killed), killed / "logs", scratch_.Path(), writing, random);
        const FileStates states = Classify(Snapshot(killed), before_, after, ".las");
        EXPECT_EQ(states.problems, "") << "kill " << k;
        halfway += states.before > 0 && states.after > 0;
        ExpectOpensCleanly(killed);
        if (k % 4 == 0) { // every changed log can be put back, and the run done again over it
            const fs::path undone = Copy("undone");
            fs::remove_all(undone);
            fs::copy(killed, undone, fs::copy_options::recursive);
            ExpectUndoRestoresTheLogs(undone, "after kill " + std::to_string(k));
        }
    }
    RecordProperty("kills_while_running", interrupted);
    RecordProperty("kills_between_two_wells", halfway);
    EXPECT_GE(halfway, needed) << "too few kills landed while the logs were being written";

    // Running again over what a kill left finishes the job. (The curve type list may stay
    // unwritten: the result's name is already among the curves of the logs.)
    const ProcessResult again = RunCurvestd(Standardize(killed), scratch_.Path());
    ASSERT_EQ(again.status, std::optional<int>(0)) << Describe(again);
    const FolderSnapshot finished = Snapshot(killed);
    EXPECT_EQ(RunRecordProblems(finished.count("runs.jsonl") ? finished.at("runs.jsonl") : ""), "");
    for (const auto& [path, bytes] : after) {
        if (path.ends_with(".las") && BackedUpPath(path).empty()) {
            EXPECT_TRUE(finished.count(path) != 0 && finished.at(path) == bytes) << path;
        }
    }
}

void CrashConsistencyTest::ExpectKilledRunsCanBeUndone(
    const std::function<std::vector<std::string>(const fs::path&)>& command,
    const std::function<void(const fs::path&)>& prepare, int kills)
{
    const fs::path reference = Copy("reference");
    prepare(reference);
    const microseconds writing = WritingTime(command(reference), reference / "logs", scratch_.Path());
    std::mt19937 random(kSeed);
    int interrupted = 0;
    for (int k = 0; k < kills; ++k) {
        const fs::path killed = Copy("killed");
        prepare(killed);
        interrupted += KillWhileWriting(command(killed), killed / "logs", scratch_.Path(), writing, random);
        const FolderSnapshot now = Snapshot(killed);
        EXPECT_EQ(RunRecordProblems(now.count("runs.jsonl") ? now.at("runs.jsonl") : ""), "") << "kill " << k;
        ExpectUndoRestoresTheLogs(killed, "after kill " + std::to_string(k));
    }
    RecordProperty("kills_while_running", interrupted);
    EXPECT_GT(interrupted, 0) << "no kill landed while the command ran";
}

TEST_F(CrashConsistencyTest, KilledStandardizationLeavesEveryLogWholeOldOrNew)
{
    ExpectKillsLeaveEveryLogOldOrNew();
}

// Eight wells written at once: a kill lands while several files are half way.
TEST_F(CrashConsistencyTest, KilledStandardizationOnEightThreadsLeavesEveryLogWholeOldOrNew)
{
    jobs_ = 8;
    ExpectKillsLeaveEveryLogOldOrNew();
}

TEST_F(CrashConsistencyTest, KilledCurveRenameCanBeUndone)
{
    ExpectKilledRunsCanBeUndone(
        [](const fs::path& project) {
            return std::vector<std::string>{"curves", project.string(), "mv", "GR", "GR_OLD"};
        },
        [](const fs::path&) {}, kKills / 2);
}

TEST_F(CrashConsistencyTest, KilledBatchCanBeUndoneRunByRun)
{
    const fs::path plan = scratch_.Path() / "three-curves.json";
    const std::string layer = std::string("\"grade\": 1, \"layer\": \"") + kLayer + "\"";
    WriteBytes(plan, "{\"runs\": [{\"method\": \"histogram\", \"options\": {\"curve\": \"GR\", " + layer +
                         ", \"key\": [\"W1\"]}},"
                         " {\"method\": \"meanvar\", \"options\": {\"curve\": \"SP\", " + layer +
                         ", \"key\": [\"W1\", \"W2\"]}},"
                         " {\"method\": \"trend\", \"options\": {\"curve\": \"AC\", " + layer + "}}]}");
    ExpectKilledRunsCanBeUndone(
        [&](const fs::path& project) { return std::vector<std::string>{"batch", plan.string(), project.string()}; },
        [](const fs::path&) {}, kKills / 2);
}

// A killed undo is taken up again by the next: it counts what went back as restored.
TEST_F(CrashConsistencyTest, KilledUndoIsFinishedByTheNext)
{
    ExpectKilledRunsCanBeUndone([](const fs::path& project) { return std::vector<std::string>{"undo", project.string()}; },
                                [this](const fs::path& project) {
                                    const ProcessResult run = RunCurvestd(Standardize(project), scratch_.Path());
                                    ASSERT_EQ(run.status, std::optional<int>(0)) << Describe(run);
                                },
                                kKills / 2);
}

// Whether this build's curvestd exports the table (the option arrived with the export).
bool HasXlsOption(const fs::path& scratch)
{
    const ProcessResult help = RunCurvestd({"histogram", "--help"}, scratch);
    return help.out.find("--xls") != std::string::npos;
}

TEST_F(CrashConsistencyTest, KilledExportLeavesTheWorkbookOldOrNew)
{
    if (!HasXlsOption(scratch_.Path()))
        GTEST_SKIP() << "curvestd histogram has no --xls option in this build";
    const fs::path project = Copy("export");
    const fs::path books = scratch_.Path() / "books";
    const fs::path book = books / "table.xls";
    const auto exportTable = [&](const char* key) {
        return Histogram(project, key, {"--analyse-only", "--xls", book.string()});
    };
    // The workbook already there holds the table of another key well.
    fs::create_directories(books);
    const ProcessResult first = RunCurvestd(exportTable("W2"), scratch_.Path());
    ASSERT_EQ(first.status, std::optional<int>(0)) << Describe(first);
    const FolderSnapshot old = Snapshot(books);
    const microseconds writing = WritingTime(exportTable("W1"), books, scratch_.Path());
    const FolderSnapshot done = Snapshot(books);
    ASSERT_NE(old.at("table.xls"), done.at("table.xls")) << "the two exports should differ";

    std::mt19937 random(kSeed);
    for (int k = 0; k < kKills; ++k) {
        WriteBytes(book, old.at("table.xls"));
        KillWhileWriting(exportTable("W1"), books, scratch_.Path(), writing, random);
        EXPECT_EQ(Classify(Snapshot(books), old, done, ".xls").problems, "") << "kill " << k;
    }
}

} // namespace
} // namespace reliability
