// Runs that write one project at the same time take turns: every result is written whole
// or its run is refused with nothing changed, never lost. Readers never wait.
#include "ReliabilitySupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <thread>

namespace reliability {
namespace {

constexpr const char* kLockFile = ".curvestd.lock";
// Matched as part of the error output. If the program's wording changes,
// TwoWritersAtOnceLoseNoResult no longer recognises a refused run and fails on its status.
constexpr const char* kBusy = "the project is being written by another program";

// Callers may append further options, as the reader test does with --analyse-only.
std::vector<std::string> Standardize(const std::string& method, const fs::path& project, const std::string& result)
{
    return {method, project.string(), "--curve", "GR",     "--key",  "W2",
            "--grade", "1",           "--layer", "K1",     "--result", result};
}

// The mnemonics of a LAS file's ~C section, read here on their own.
std::set<std::string> CurveNames(const std::string& las)
{
    std::set<std::string> names;
    std::istringstream lines(las);
    bool curves = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('~')) {
            // Every line starting with ~ opens a new section, so the flag is set again each time
            // and lines outside ~C are ignored.
            curves = line.size() > 1 && (line[1] == 'C' || line[1] == 'c');
            continue;
        }
        const std::size_t dot = line.find('.');
        if (curves && dot != std::string::npos) {
            // The name is the text before the first dot without the spaces around it. For " GR
            // .API" first is 1, the last non-space before the dot is at 2, and substr(1, 2) gives
            // "GR".
            const std::size_t first = line.find_first_not_of(' ');
            names.insert(line.substr(first, line.find_last_not_of(' ', dot - 1) + 1 - first));
        }
    }
    return names;
}

// The lock as another program holds it: flock on the lock file, its pid inside.
class HeldLock {
public:
    explicit HeldLock(const fs::path& project)
    {
        // O_CLOEXEC matters: a flock lasts until every descriptor of that open is closed, so a
        // child program inheriting this one would keep the project locked after Release.
        fd_ = ::open((project / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
        const std::string pid = std::to_string(::getpid()) + "\n";
        EXPECT_EQ(::write(fd_, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
    }
    ~HeldLock() { Release(); }
    // A copy would hold the same descriptor, and whichever object went first would let go of the
    // lock for both.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // May be called more than once: the descriptor is reset to -1, so the destructor does not
    // close a number that has since been reused. The lock file itself stays on disk.
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

TEST(ConcurrentWriterTest, TwoWritersAtOnceLoseNoResult)
{
    ScratchFolder scratch("two-writers");
    for (int round = 0; round < 5; ++round) {
        const fs::path project = scratch.Path() / ("project" + std::to_string(round));
        MakeSoundProject(project);
        CliProcess first(Standardize("histogram", project, "RA"), scratch.Path());
        CliProcess second(Standardize("meanvar", project, "RB"), scratch.Path());
        // Both processes are already running when the first Wait is called, so waiting in turn
        // does not serialise them.
        const std::vector<std::pair<std::string, ProcessResult>> runs = {{"RA", first.Wait()}, {"RB", second.Wait()}};

        const std::string types = ReadBytes(project / "curve_types.csv");
        for (const auto& [result, run] : runs) {
            if (run.status == std::optional<int>(1) && run.err.find(kBusy) != std::string::npos)
                continue; // refused: nothing of it is expected
            ASSERT_EQ(run.status, std::optional<int>(0)) << result << ": " << Describe(run);
            for (const std::string well : {"W1", "W2", "W3"})
                EXPECT_EQ(CurveNames(ReadBytes(project / "logs" / (well + ".las"))).count(result), 1u)
                    << "round " << round << ": " << result << " lost from " << well;
            // The leading line break and the trailing comma make the name match only as a whole
            // first field of a line.
            EXPECT_NE(types.find("\n" + result + ","), std::string::npos)
                << "round " << round << ": " << result << " lost from curve_types.csv:\n" << types;
        }
        EXPECT_FALSE(fs::exists(project / kLockFile)) << "the lock file is left behind";
    }
}

TEST(ConcurrentWriterTest, WriterStopsWhileAnotherProgramKeepsTheProjectAndChangesNothing)
{
    ScratchFolder scratch("held");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    HeldLock lock(project);
    // Taken after the lock, so the lock file that HeldLock created does not count as a change.
    const FolderSnapshot before = Snapshot(project);

    const ProcessResult run = RunCurvestd(Standardize("histogram", project, "RA"), scratch.Path());
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    // The pid is that of this test process, which HeldLock wrote into the lock file.
    EXPECT_NE(run.err.find(std::string(kBusy) + " (pid " + std::to_string(::getpid()) + ")"), std::string::npos)
        << run.err;
    EXPECT_EQ(Differences(before, Snapshot(project)), "");

    // Readers do not take the lock: they finish well before a writer would give up waiting.
    ProcessOptions quick;
    // The lock is held until the test ends, so a reader that waited for it would run into this
    // limit and not exit with 0.
    quick.timeout = std::chrono::milliseconds(2000);
    // The same arguments as the refused run above; only the added option turns it into a reader.
    std::vector<std::string> analysis = Standardize("histogram", project, "RA");
    analysis.push_back("--analyse-only");
    for (const auto& reader : {std::vector<std::string>{"info", project.string()}, analysis}) {
        const ProcessResult read = RunCurvestd(reader, scratch.Path(), quick);
        EXPECT_EQ(read.status, std::optional<int>(0)) << reader[0] << ": " << Describe(read);
    }
}

TEST(ConcurrentWriterTest, WriterGoesOnOnceTheLockIsLetGo)
{
    ScratchFolder scratch("released");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    HeldLock lock(project);
    CliProcess writer(Standardize("histogram", project, "RA"), scratch.Path());
    // Gives the writer time to start and meet the lock. Its arguments are valid and the lock goes
    // free, so it must then finish normally.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    lock.Release();

    const ProcessResult run = writer.Wait();
    EXPECT_EQ(run.status, std::optional<int>(0)) << Describe(run);
    // A zero exit status alone would not show that the result reached the log.
    EXPECT_EQ(CurveNames(ReadBytes(project / "logs" / "W1.las")).count("RA"), 1u);
}

} // namespace
} // namespace reliability
