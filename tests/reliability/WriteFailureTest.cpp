// Writes that cannot be made — a folder the user may not write into, a full disk — are
// reported with the well and the reason, and no file is left changed in part.
#include "ReliabilitySupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace reliability {
namespace {

constexpr uid_t kNobody = 65534;

// Root writes anywhere: as root the runs are made as nobody, from a copy of the program
// in the scratch folder, wherever the build lies.
ProcessOptions Unprivileged(const fs::path& scratch)
{
    return ::geteuid() == 0 ? CopiedForUser(kNobody, scratch) : ProcessOptions{};
}

// Whether the program starts with these options at all; 126 and 127 say it did not
// (the user could not be taken, or the program not be executed or loaded).
bool Starts(const ProcessOptions& options, const fs::path& scratch, std::string& why)
{
    const ProcessResult run = RunCurvestd({"--help"}, scratch, options);
    why = Describe(run);
    return !(run.status == 126 || run.status == 127);
}

std::vector<std::string> Standardize(const fs::path& project, const char* layer = "K1")
{
    return {"histogram", project.string(), "--curve", "GR", "--key", "W2", "--grade", "1", "--layer", layer, "--yes"};
}

TEST(WriteFailureTest, FolderThatCannotBeWrittenIntoIsReportedAndLeftAsItWas)
{
    ScratchFolder scratch("read-only");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    const ProcessOptions options = Unprivileged(scratch.Path());
    if (std::string why; !Starts(options, scratch.Path(), why))
        GTEST_SKIP() << "curvestd does not start as nobody from " << options.program << ": " << why;
    if (!options.user) {
        fs::permissions(project / "logs", fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(project, fs::perms::owner_write, fs::perm_options::remove);
    }
    const FolderSnapshot before = Snapshot(project);

    const ProcessResult run = RunCurvestd(Standardize(project), scratch.Path(), options);
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    // The run's record comes first: it cannot be written, so no log is tried.
    EXPECT_NE(run.err.find("运行记录无法写入，未写入任何文件"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(EACCES)), std::string::npos) << run.err;
    EXPECT_EQ(Differences(before, Snapshot(project)), "");
}

// A tmpfs of the given size mounted for the test's life; root may mount one, others not.
class SmallFilesystem {
public:
    SmallFilesystem(const fs::path& at, std::size_t bytes) : at_(at)
    {
        fs::create_directories(at);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallFilesystem()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    // Fills the filesystem up, then gives back `room` bytes.
    void FillLeaving(std::size_t room)
    {
        const fs::path filler = at_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'f');
        off_t size = 0;
        for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;)
            size += n;
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(room))), 0);
        ::close(fd);
    }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string error_;
};

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        disk_ = std::make_unique<SmallFilesystem>(scratch_.Path() / "disk", 4 << 20);
        if (!disk_->Mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk_->Error()
                         << "); the full-disk cases need root or CAP_SYS_ADMIN";
    }

    fs::path Disk() const { return scratch_.Path() / "disk"; }

    ScratchFolder scratch_{"full-disk"};
    std::unique_ptr<SmallFilesystem> disk_;
};

TEST_F(FullDiskTest, FullDiskIsReportedAndChangesNothing)
{
    const fs::path project = Disk() / "project";
    MakeSoundProject(project);
    disk_->FillLeaving(0);
    const FolderSnapshot before = Snapshot(project);

    const ProcessResult run = RunCurvestd(Standardize(project), scratch_.Path());
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    // The run's record comes first: it cannot be written, so no log is tried.
    EXPECT_NE(run.err.find("运行记录无法写入，未写入任何文件"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    EXPECT_EQ(Differences(before, Snapshot(project)), "");
}

// The disk fills up after a few wells: those are written whole, the others stay as they were.
TEST_F(FullDiskTest, DiskFillingUpHalfwayLeavesEveryLogWholeOldOrNew)
{
    const fs::path project = Disk() / "project";
    const ProcessResult made = RunCurvestd(
        {"make-demo", project.string(), "--wells", "8", "--samples", "4000", "--seed", "3"}, scratch_.Path());
    ASSERT_EQ(made.status, std::optional<int>(0)) << Describe(made);
    const fs::path reference = scratch_.Path() / "reference";
    fs::copy(project, reference, fs::copy_options::recursive);
    const ProcessResult done = RunCurvestd(Standardize(reference, "标准层"), scratch_.Path());
    ASSERT_EQ(done.status, std::optional<int>(0)) << Describe(done);
    const FolderSnapshot before = Snapshot(project);
    const FolderSnapshot after = Snapshot(reference);

    disk_->FillLeaving(fs::file_size(project / "logs" / "W1.las") * 3 / 2);
    // One well at a time, so that the disk fills up between two wells, not in all at once.
    std::vector<std::string> oneAtATime = Standardize(project, "标准层");
    oneAtATime.insert(oneAtATime.end(), {"--jobs", "1"});
    const ProcessResult run = RunCurvestd(oneAtATime, scratch_.Path());
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;

    int written = 0;
    int kept = 0;
    for (const auto& [path, bytes] : Snapshot(project)) {
        if (const std::string kept = BackedUpPath(path); !kept.empty()) {
            EXPECT_TRUE(before.count(kept) != 0 && before.at(kept) == bytes) << path << " is no whole backup";
            continue;
        }
        if (IsRunRecordPath(path))
            continue;
        const bool log = path.ends_with(".las");
        if (before.count(path) != 0 && before.at(path) == bytes)
            kept += log;
        else if (after.count(path) != 0 && after.at(path) == bytes)
            written += log;
        else
            ADD_FAILURE() << path << (before.count(path) != 0 ? " is half written" : " is left behind");
    }
    EXPECT_GT(written, 0) << "no well fitted on the disk";
    EXPECT_GT(kept, 0) << "every well fitted on the disk";
    // What was written is told although the run failed: the table, then a line per written well.
    EXPECT_NE(run.out.find("校正量"), std::string::npos) << "no well table on stdout:\n" << run.out;
    int told = 0;
    for (std::size_t at = 0; (at = run.out.find("\nwritten: ", at)) != std::string::npos; ++at)
        ++told;
    EXPECT_EQ(told, written) << run.out;
}

// A disk with room for the run's record but for no log: every save fails, each is named, and
// the table is printed all the same.
TEST_F(FullDiskTest, ADiskWithRoomForNoLogStillPrintsTheTableAndFails)
{
    const fs::path project = Disk() / "project";
    const ProcessResult made = RunCurvestd(
        {"make-demo", project.string(), "--wells", "8", "--samples", "4000", "--seed", "3"}, scratch_.Path());
    ASSERT_EQ(made.status, std::optional<int>(0)) << Describe(made);
    const FolderSnapshot before = Snapshot(project);

    disk_->FillLeaving(fs::file_size(project / "logs" / "W1.las") / 2);
    const ProcessResult run = RunCurvestd(Standardize(project, "标准层"), scratch_.Path());
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("校正量"), std::string::npos) << "no well table on stdout:\n" << run.out;
    for (const auto& [path, bytes] : Snapshot(project)) {
        if (path.ends_with(".las") && BackedUpPath(path).empty()) {
            EXPECT_TRUE(before.count(path) != 0 && before.at(path) == bytes) << path << " changed";
        }
    }
}

// The logs fit but the closing run record does not: the run takes its files back from the
// backups and fails saying so, so no change is left that the record cannot undo.
TEST_F(FullDiskTest, ClosingRecordThatDoesNotFitPutsTheFilesBack)
{
    const fs::path project = Disk() / "project";
    const ProcessResult made = RunCurvestd(
        {"make-demo", project.string(), "--wells", "8", "--samples", "1000", "--seed", "3"}, scratch_.Path());
    ASSERT_EQ(made.status, std::optional<int>(0)) << Describe(made);
    const fs::path reference = scratch_.Path() / "reference";
    fs::copy(project, reference, fs::copy_options::recursive);
    ASSERT_EQ(RunCurvestd(Standardize(reference, "标准层"), scratch_.Path()).status, std::optional<int>(0));
    std::size_t written = 0; // what the run's new logs take
    for (const auto& [path, bytes] : Snapshot(reference / "logs"))
        written += bytes.size();
    // A long record: rewriting it needs more room than is left once the logs are written.
    const std::size_t record = 4 * written;
    WriteBytes(project / "runs.jsonl", "{\"id\": \"earlier\", \"kind\": \"note\", \"text\": \"" +
                                           std::string(record, 'x') + "\"}\n");
    const FolderSnapshot before = Snapshot(project);
    disk_->FillLeaving(record + written / 2 + (16 << 10));

    const ProcessResult run = RunCurvestd(Standardize(project, "标准层"), scratch_.Path());
    EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
    EXPECT_NE(run.err.find("运行记录未能保存"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("files the run replaced were put back from their backups"), std::string::npos) << run.err;
    const FolderSnapshot now = Snapshot(project);
    for (const auto& [path, bytes] : before) {
        if (path.starts_with("logs/")) {
            EXPECT_TRUE(now.count(path) != 0 && now.at(path) == bytes) << path << " is not as it was";
        }
    }
    EXPECT_EQ(ReadBytes(project / "curve_types.csv").find("GR_标准化"), std::string::npos)
        << "the run taken back leaves its result's type behind";
    // The record still has the run, unfinished, over the earlier line.
    const std::string lines = now.at("runs.jsonl");
    EXPECT_EQ(RunRecordProblems(lines), "");
    EXPECT_NE(lines.find("\"state\":\"running\""), std::string::npos) << lines.substr(lines.size() - 300);
}

// A picture that does not fit leaves the earlier one whole, and the run fails with the reason.
TEST_F(FullDiskTest, ChartThatDoesNotFitLeavesTheEarlierPicture)
{
    ScratchFolder projects("full-disk-projects");
    const fs::path project = projects.Path() / "project";
    MakeSoundProject(project);
    const std::string earlier = "the earlier picture";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"histogram", "chart.png"}, {"histogram", "chart.bmp"}, {"trend", "map.png"}, {"trend", "map.bmp"}};
    for (const auto& [method, name] : cases)
        WriteBytes(Disk() / (method + "-" + name), earlier);
    disk_->FillLeaving(0);
    const FolderSnapshot before = Snapshot(Disk());

    for (const auto& [method, name] : cases) {
        std::vector<std::string> arguments = {method, project.string(), "--curve", "GR", "--grade", "1", "--layer",
                                              "K1", "--analyse-only", "--chart", (Disk() / (method + "-" + name)).string()};
        if (method == "histogram")
            arguments.insert(arguments.end(), {"--key", "W2"});
        const ProcessResult run = RunCurvestd(arguments, scratch_.Path());
        EXPECT_EQ(run.status, std::optional<int>(1)) << method << " " << name << ": " << Describe(run);
        EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << method << " " << name << ":\n" << run.err;
    }
    EXPECT_EQ(Differences(before, Snapshot(Disk())), "");
}

} // namespace
} // namespace reliability
