// Paths that are not regular files — named pipes, devices, folders, links that lead
// nowhere — are never read from or written over: inputs give a located warning and no
// hang, outputs are refused, and a link to a regular file is followed to it.
#include "ReliabilitySupport.h"

#include "host/text/Language.h"
#include "host/wells/ProjectFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <future>

using namespace host;

namespace reliability {
namespace {

// Each test puts something other than a regular file where curvestd expects an input or an output,
// then checks the message, the exit status and what is left on disk. Most tests build a sound
// project in a fresh scratch folder, spoil one path and run the real program under a time limit,
// so that waiting on a pipe shows up as a killed run instead of a stuck suite. The swapped-log
// test calls the project code in its own process, because the swap must fall between opening and
// reading. The output tests compare the project, the target or the folders after the run with what
// was set up.
constexpr const char* kNotAFile = "not a regular file";
constexpr auto kHangLimit = std::chrono::milliseconds(5000);

// A run killed at the limit ends by a signal and so has no exit status, which makes every status
// check on it fail, whether it expects 0 or 1.
ProcessOptions WithHangLimit()
{
    ProcessOptions options;
    options.timeout = kHangLimit;
    return options;
}

// The old file goes first because mkfifo fails with EEXIST on a name already in use. ASSERT_EQ
// returns from the function it stands in, so this helper has to return void.
void MakeFifo(const fs::path& path)
{
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path << ": " << std::strerror(errno);
}

// The warnings `info --json` lists for the file.
std::vector<std::string> WarningsAbout(const ProcessResult& info, const std::string& file)
{
    std::vector<std::string> messages;
    // With exceptions turned off, output that is no JSON gives a discarded value. The list then
    // stays empty, and the caller's check fails with the raw output in its message.
    const auto document = nlohmann::json::parse(info.out, nullptr, false);
    if (document.is_discarded())
        return messages;
    for (const auto& warning : document["warnings"])
        if (warning["file"] == file)
            messages.push_back(warning["message"].get<std::string>());
    return messages;
}

// A part of a message is enough, so "not a regular file" also matches a message that goes on to
// name the kind in brackets.
bool AnyHolds(const std::vector<std::string>& messages, const std::string& text)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

TEST(SpecialFileTest, OptionalTableThatIsAPipeIsWarnedAndNeverWaitedOn)
{
    // Each table gets its own project, so just one pipe is present per run and a warning cannot
    // come from another table's pipe.
    for (const std::string table : {"tops.csv", "strata.csv", "curve_types.csv"}) {
        ScratchFolder scratch("fifo-table");
        const fs::path project = scratch.Path() / "project";
        MakeSoundProject(project);
        MakeFifo(project / table);

        const ProcessResult info = RunCurvestd({"info", project.string(), "--json"}, scratch.Path(), WithHangLimit());
        ASSERT_EQ(info.status, std::optional<int>(0)) << table << ": " << Describe(info);
        EXPECT_TRUE(AnyHolds(WarningsAbout(info, table), kNotAFile)) << table << ":\n" << info.out;
    }
}

// Unlike the optional tables, wells.csv is needed: the run must end with status 1 and the reason
// on stderr, not with a warning and status 0.
TEST(SpecialFileTest, WellTableThatIsNoFileStopsWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // Every maker first removes the sound wells.csv, since neither a link nor a folder can be
    // created over an existing file. The device is reached through a link to /dev/zero, which
    // needs no privileges and would supply bytes without end to a program that read it.
    const std::vector<Case> cases = {
        {"pipe", [](const fs::path& file) { MakeFifo(file); }, "not a regular file (a named pipe)"},
        {"device", [](const fs::path& file) { fs::remove(file), fs::create_symlink("/dev/zero", file); },
         "not a regular file (a device)"},
        {"folder", [](const fs::path& file) { fs::remove(file), fs::create_directory(file); }, "not a regular file (a folder)"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch("wells-table");
        const fs::path project = scratch.Path() / "project";
        MakeSoundProject(project);
        c.make(project / "wells.csv");

        const ProcessResult info = RunCurvestd({"info", project.string()}, scratch.Path(), WithHangLimit());
        EXPECT_EQ(info.status, std::optional<int>(1)) << c.name << ": " << Describe(info);
        EXPECT_NE(info.err.find("wells.csv: " + std::string(c.reason)), std::string::npos) << c.name << ":\n" << info.err;
    }
}

TEST(SpecialFileTest, LogEntriesThatAreNoFilesAreEachWarned)
{
    ScratchFolder scratch("log-entries");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    const fs::path logs = project / "logs";
    MakeFifo(logs / "pipe.las");
    fs::create_directory(logs / "folder.las");
    // This link points at itself, so following it never reaches a file; the next one names a
    // target that does not exist. Both must be warned about like the pipe and the folder.
    fs::create_symlink("loop.las", logs / "loop.las");
    fs::create_symlink("missing.las", logs / "dangling.las");

    const ProcessResult info = RunCurvestd({"info", project.string(), "--json"}, scratch.Path(), WithHangLimit());
    ASSERT_EQ(info.status, std::optional<int>(0)) << Describe(info);
    for (const char* entry : {"pipe.las", "folder.las", "loop.las", "dangling.las"})
        EXPECT_TRUE(AnyHolds(WarningsAbout(info, std::string("logs/") + entry), kNotAFile))
            << entry << " is not warned about:\n" << info.out;
    const auto document = nlohmann::json::parse(info.out);
    // The four odd entries add no wells and displace none: W1, W2 and W3 of the sound project
    // remain, with W1 still first.
    EXPECT_EQ(document["wells"].size(), 3u);
    EXPECT_EQ(document["wells"][0]["file"], "logs/W1.las");
}

// The data of a log is read on first use, long after the project opened: a pipe put in
// its place meanwhile must not hold that read.
TEST(SpecialFileTest, LogSwappedForAPipeAfterOpeningIsNotWaitedOn)
{
    const ScopedLanguage english(Language::English); // as the command line runs here
    ScratchFolder scratch("swapped-log");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    // Opened in this process, not through RunCurvestd, so that the test can act between the
    // opening and the first read of the data.
    ProjectOpenResult opened = OpenProjectFolder(project);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    CWellLog* log = opened.store->GetWellLog("W1");
    ASSERT_NE(log, nullptr);
    MakeFifo(project / "logs" / "W1.las");

    // The read runs on its own thread so that this one can time it. The launch policy matters: a
    // deferred task would start only at get(), and wait_for would never report it ready.
    std::future<bool> loaded = std::async(std::launch::async, [log] { return log->LoadFromFile(); });
    if (loaded.wait_for(kHangLimit) != std::future_status::ready) {
        ADD_FAILURE() << "reading a pipe waits for a writer";
        // Opening the write end releases a reader blocked on the pipe, and O_NONBLOCK keeps this
        // open from waiting in turn. Without the release, get() below would block the whole suite.
        const int writer = ::open((project / "logs" / "W1.las").c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer); // the reader sees the end of the data and lets go
    }
    EXPECT_FALSE(loaded.get());
    EXPECT_NE(log->GetLastError().find(kNotAFile), std::string::npos) << log->GetLastError();
}

// There is no --analyse-only here, so an accepted run would also write result curves into the
// logs. That is what gives the comparison of the project before and after its meaning.
std::vector<std::string> StandardizeWith(const fs::path& project, const std::string& option, const fs::path& output)
{
    return {"histogram", project.string(), "--curve", "GR", "--key", "W2", "--grade", "1", "--layer", "K1",
            option, output.string()};
}

TEST(SpecialFileTest, OutputOntoWhatIsNoRegularFileIsRefusedBeforeAnythingIsWritten)
{
    struct Target {
        const char* name;
        std::function<bool(const fs::path&)> make; // false: cannot be made here
        std::function<bool(const fs::path&)> kept;
    };
    // symlink_status looks at the entry itself, so a link to a pipe does not pass for a pipe.
    const auto isFifo = [](const fs::path& at) { return fs::is_fifo(fs::symlink_status(at)); };
    const std::vector<Target> targets = {
        {"pipe", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, isFifo},
        {"folder", [](const fs::path& at) { return fs::create_directory(at); },
         [](const fs::path& at) { return fs::is_directory(fs::symlink_status(at)); }},
        {"device", [](const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; },
         [](const fs::path& at) { return fs::is_character_file(fs::symlink_status(at)); }},
        {"link to a pipe",
         [](const fs::path& at) {
             // For chart.png the pipe is real-chart.png beside it, and the link holds just that
             // bare name. The check below therefore joins the link's text to the parent folder
             // again.
             const fs::path pipe = at.parent_path() / ("real-" + at.filename().string());
             fs::create_symlink(pipe.filename(), at);
             return ::mkfifo(pipe.c_str(), 0644) == 0;
         },
         [isFifo](const fs::path& at) {
             // Both halves must survive: the link must not be replaced by a file, nor the pipe
             // behind it.
             return fs::is_symlink(fs::symlink_status(at)) && isFifo(at.parent_path() / fs::read_symlink(at));
         }},
    };
    for (const Target& target : targets) {
        for (const auto& [option, file] : {std::pair{"--chart", "chart.png"}, std::pair{"--xls", "table.xls"}}) {
            ScratchFolder scratch("output-target");
            const fs::path project = scratch.Path() / "project";
            MakeSoundProject(project);
            const fs::path output = scratch.Path() / file;
            // A target that cannot be made fails the test instead of skipping it. The device node
            // is the demanding one, as mknod needs root or CAP_MKNOD for it.
            if (!target.make(output)) {
                ADD_FAILURE() << "cannot make a " << target.name << " here: " << std::strerror(errno);
                continue;
            }
            const FolderSnapshot before = Snapshot(project);

            const ProcessResult run =
                RunCurvestd(StandardizeWith(project, option, output), scratch.Path(), WithHangLimit());
            const std::string what = std::string(option) + " onto a " + target.name;
            EXPECT_EQ(run.status, std::optional<int>(1)) << what << ": " << Describe(run);
            // The message names the path as given on the command line, also for the link, and not
            // the pipe it leads to.
            EXPECT_NE(run.err.find(output.string() + ": " + kNotAFile), std::string::npos) << what << ":\n" << run.err;
            EXPECT_TRUE(target.kept(output)) << what << ": the target was replaced";
            EXPECT_EQ(Differences(before, Snapshot(project)), "") << what;
        }
    }
}

TEST(SpecialFileTest, OutputThroughALinkReplacesTheLinkedFileInItsOwnFolder)
{
    ScratchFolder scratch("output-link");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    const fs::path shelf = scratch.Path() / "shelf";
    const fs::path links = scratch.Path() / "links";
    fs::create_directories(shelf);
    fs::create_directories(links);
    struct Output {
        const char* option;
        const char* name;
        // The bytes the new file must start with. The earlier text does not start with them, so a
        // match proves that the content was replaced.
        std::string magic;
    };
    const std::vector<Output> outputs = {{"--chart", "chart.png", "\x89PNG"},
                                         {"--xls", "table.xls", std::string("\xD0\xCF\x11\xE0", 4)}};
    std::vector<std::string> arguments = {"histogram", project.string(), "--curve", "GR", "--key", "W2",
                                          "--grade", "1", "--layer", "K1", "--analyse-only"};
    for (const Output& output : outputs) {
        WriteBytes(shelf / output.name, "the earlier file");
        // A chain of two links, the first relative, the second absolute.
        fs::create_symlink(shelf / output.name, links / (std::string("via-") + output.name));
        // For the chart this gives links/chart.png, then via-chart.png, then shelf/chart.png.
        // Resolving a single step would end on another link, so the chain has to be followed to
        // its end.
        fs::create_symlink(std::string("via-") + output.name, links / output.name);
        arguments.push_back(output.option);
        arguments.push_back((links / output.name).string());
    }

    const ProcessResult run = RunCurvestd(arguments, scratch.Path());
    ASSERT_EQ(run.status, std::optional<int>(0)) << Describe(run);
    for (const Output& output : outputs) {
        EXPECT_TRUE(fs::is_symlink(links / output.name)) << output.name << ": the link itself was replaced";
        EXPECT_EQ(fs::read_symlink(links / output.name), std::string("via-") + output.name);
        EXPECT_TRUE(ReadBytes(shelf / output.name).starts_with(output.magic)) << output.name << " is not written";
    }
    // Replaced in its own folder: nothing but the file itself there, no temporary elsewhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(shelf), fs::directory_iterator()), 2);
    // Two links for each of the two outputs; a fifth entry would be a temporary file made beside
    // the link instead of beside its target.
    EXPECT_EQ(std::distance(fs::directory_iterator(links), fs::directory_iterator()), 4);
}

} // namespace
} // namespace reliability
