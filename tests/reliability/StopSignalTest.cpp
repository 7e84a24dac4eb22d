// SIGINT and SIGTERM while curvestd writes: the file in hand is finished, no temporary
// file stays, the wells written are listed, and the exit status is 128 + the signal.
#include "ReliabilitySupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <regex>

namespace reliability {
namespace {

// A demo project with many wells is standardized by a child curvestd, which gets a signal as soon
// as a first file appears in the logs folder. The logs are then compared with a snapshot taken
// before the run, and the number of changed ones must agree with both the table on stdout and the
// summary on stderr. The many wells keep the run busy long enough for the signal to land midway.
constexpr int kWells = 200;
constexpr const char* kResult = "GR_标准化";

// Wakes when a file is created in the folder: the first temporary file of the writing.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0)
            throw std::runtime_error("inotify on " + folder.string() + " failed");
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The event is not read from the descriptor, so once a file has been created every later call
    // returns true at once. A timeout or a failed poll gives false.
    bool WaitForFile(int timeoutMs)
    {
        pollfd event{fd_, POLLIN, 0};
        return ::poll(&event, 1, timeoutMs) == 1;
    }

private:
    int fd_;
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes behind each match, so "aa" is counted twice in "aaaa". The text sought
    // must not be empty, or the position would never advance.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

struct StopCase {
    int signal;
    int status;
};

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignalTest, TheFileInHandIsFinishedAndWhatWasWrittenIsListed)
{
    ScratchFolder scratch("stop-signal");
    const fs::path project = scratch.Path() / "project";
    const ProcessResult made = RunCurvestd(
        {"make-demo", project.string(), "--wells", std::to_string(kWells), "--samples", "400", "--seed", "5"},
        scratch.Path());
    ASSERT_EQ(made.status, std::optional<int>(0)) << Describe(made);
    const FolderSnapshot before = Snapshot(project / "logs");

    // Set up after make-demo, whose own files would wake it, and before the run starts, so that an
    // early creation is queued and not missed.
    FolderWatch watch(project / "logs");
    CliProcess run({"histogram", project.string(), "--curve", "GR", "--key", "W1", "--grade", "1", "--layer",
                    "明化镇组"},
                   scratch.Path());
    ASSERT_TRUE(watch.WaitForFile(60000)) << "nothing was written";
    run.Kill(GetParam().signal);
    const ProcessResult result = run.Wait();

    // Having a status at all shows that the program handled the signal and exited by itself: 128 +
    // 2 gives 130, 128 + 15 gives 143.
    ASSERT_EQ(result.status, std::optional<int>(GetParam().status)) << Describe(result) << "\n" << result.err;
    EXPECT_NE(result.err.find("standardization stopped: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" (stopped)"), std::string::npos) << result.err;

    // Every log is whole: as it was, or with the result curve; nothing else is left.
    const FolderSnapshot after = Snapshot(project / "logs");
    int written = 0;
    for (const auto& [path, bytes] : after) {
        // A temporary file that stayed would be a path the earlier snapshot does not have.
        ASSERT_EQ(before.count(path), 1u) << "left behind: " << path;
        if (bytes == before.at(path))
            continue;
        EXPECT_NE(bytes.find(kResult), std::string::npos) << path;
        ++written;
    }
    EXPECT_GE(written, 1);
    // At least two of the 200 logs must be unchanged: 198 written passes, 199 does not.
    EXPECT_LT(written, kWells - 1) << "the run was not stopped";
    EXPECT_EQ(Count(result.out, std::string("written: ") + kResult), written) << "the table lists what was written";
    // The written count must be exact, while the rest is left open because it depends on when the
    // signal lands.
    const std::regex summary("standardization stopped: wells written with " + std::string(kResult) + ": " +
                             std::to_string(written) + "; not written: [0-9]+");
    EXPECT_TRUE(std::regex_search(result.err, summary)) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{SIGINT, 130}, StopCase{SIGTERM, 143}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             // Test name suffixes must be unique and made of letters, digits or
                             // underscores.
                             return info.param.signal == SIGINT ? std::string("Interrupt") : std::string("Terminate");
                         });

} // namespace
} // namespace reliability
