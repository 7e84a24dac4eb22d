// A run on the worker pool writes and prints what a run on one thread does.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the same command with --jobs 1 and with --jobs 8 and demands the same status, printed text
// and files from both. SpoiltField generates a project with damaged logs, so that there are
// warnings whose order can be compared too. In the method test both job counts work on their own
// fresh copy of it; the copy's path is replaced in the printed text, and Files takes a snapshot
// with the run's id and time masked, so that the rest can be compared byte for byte. Further tests
// compare the listing of a field with a broken header and have bad job counts refused.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// Every file under the folder by relative path, with its bytes; the run's id (its backup
// folder's name) and its clock time, which no two runs share, are masked.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::string runId;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Only a folder directly below .curvestd/backup gives the id. With several of them the
        // last one visited would count, so the masking fits a project that has seen a single run.
        if (entry.is_directory() && fs::relative(entry.path().parent_path(), folder) == ".curvestd/backup")
            runId = entry.path().filename().string();
        if (entry.is_regular_file())
            files[name] = ReadFile(entry.path());
    }
    // Without a backup folder there is no id to mask. An empty id must not reach Replaced either:
    // an empty string is found at every position, and its loop would insert without end.
    if (runId.empty())
        return files;
    std::map<std::string, std::string> masked;
    for (auto& [name, bytes] : files) {
        std::string text = Replaced(bytes, runId, "RUN");
        if (name == "runs.jsonl")
            text = std::regex_replace(text, std::regex(R"("time":\s*"[^"]*")"), R"("time":"TIME")");
        // Paths inside the backup folder carry the id as well, so the key is masked like the
        // bytes; otherwise the same backup would have another name in each run.
        masked[Replaced(name, runId, "RUN")] = std::move(text);
    }
    return masked;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Spoils one number of the data section: the well still reads, with a warning.
void SpoilDataLine(const fs::path& las, int lineAfterData)
{
    std::string text = ReadFile(las);
    std::size_t at = text.find("~A");
    ASSERT_NE(at, std::string::npos) << las;
    // One step lands on the line end of the ~A line itself, so lineAfterData 7 stops just before
    // the seventh data line. The section must have that many lines.
    for (int n = 0; n < lineAfterData; ++n)
        at = text.find('\n', at + 1);
    // In a line "1000.0 85.2" the first blank after its start ends the first number, and the 8 of
    // the second becomes x: "1000.0 x5.2". One character replaces one, so the other columns stay
    // in place.
    const std::size_t token = text.find_first_not_of(' ', text.find(' ', at + 2));
    text.replace(token, 1, "x");
    std::ofstream(las, std::ios::binary | std::ios::trunc) << text;
}

struct PoolCase {
    const char* name;
    // Needs at least three entries: the test names the case by the first and looks for
    // --analyse-only in the third place only.
    std::vector<std::string> options;
};

// A generated field with a few spoilt data lines, so that reading it warns.
fs::path SpoiltField(const fs::path& scratch)
{
    const fs::path field = scratch / "generated";
    fs::remove_all(field);
    const CliResult made = RunCli({"make-demo", field.string(), "--wells", "40", "--samples", "3000"});
    // A fatal assertion cannot stand in a function that returns a value, so a failure is recorded
    // here and the function goes on.
    EXPECT_EQ(made.status, 0) << made.err;
    SpoilDataLine(field / "logs" / "W2.las", 7);
    SpoilDataLine(field / "logs" / "W5.las", 30);
    SpoilDataLine(field / "logs" / "W7.las", 12);
    return field;
}

const std::vector<std::string> kWindow = {"--curve", "GR", "--grade", "1", "--thick", "标准层", "18"};

} // namespace

TEST(ParallelRun, EveryMethodWritesAndPrintsWhatOneThreadDoes)
{
    const fs::path scratch = CopyDemoProject().parent_path();
    const fs::path field = SpoiltField(scratch);

    // Several key wells next to each other, so the first one pools the samples of others
    // that calculate at the same time.
    const std::vector<PoolCase> cases = {
        {"histogram", {"--key", "W8-30,河2-31,W1-32", "--bins", "30", "--json"}},
        {"meanvar", {"--key", "W8-30,河2-31,W1-32", "--json"}},
        {"twopoint", {"--key", "W8-30,河2-31,W1-32", "--json"}},
        {"trend", {"--feature", "peak", "--degree", "2", "--json"}},
        {"histogram", {"--key", "W6", "--analyse-only", "--json"}},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.options.front());
        std::map<std::string, CliResult> runs;
        std::map<std::string, std::map<std::string, std::string>> files;
        for (const std::string jobs : {"1", "8"}) {
            const fs::path project = scratch / ("jobs" + jobs);
            // The cases share the folders jobs1 and jobs8; what the previous method wrote there
            // must not enter this comparison.
            fs::remove_all(project);
            fs::copy(field, project, fs::copy_options::recursive);
            std::vector<std::string> arguments = {c.name, project.string()};
            arguments.insert(arguments.end(), kWindow.begin(), kWindow.end());
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            arguments.insert(arguments.end(), {"--jobs", jobs});
            CliResult run = RunCli(arguments);
            run.out = Replaced(run.out, project.string(), "PROJECT");
            run.err = Replaced(run.err, project.string(), "PROJECT");
            runs[jobs] = run;
            files[jobs] = Files(project);
        }
        ASSERT_EQ(runs["1"].status, 0) << runs["1"].err;
        // Makes sure there are warnings to compare; two empty error texts would be equal as well.
        EXPECT_NE(runs["1"].err.find("W5.las"), std::string::npos) << "the spoilt lines are warned of";
        EXPECT_EQ(runs["8"].status, runs["1"].status);
        EXPECT_EQ(runs["8"].out, runs["1"].out);
        EXPECT_EQ(runs["8"].err, runs["1"].err);
        // With equal counts and each name of the one-thread run checked below, neither run can
        // have a file of its own unnoticed.
        ASSERT_EQ(files["8"].size(), files["1"].size());
        for (const auto& [name, bytes] : files["1"])
            EXPECT_TRUE(files["8"][name] == bytes) << name << " differs";
        if (c.options[2] != "--analyse-only") {
            // Shows that the files agree after a change to W8, not because neither run wrote.
            EXPECT_TRUE(files["1"]["logs/W8.las"] != ReadFile(field / "logs" / "W8.las")) << "the run wrote";
        }
    }
}

TEST(ParallelRun, OpeningListsWhatOneThreadListsInItsOrder)
{
    const fs::path field = SpoiltField(CopyDemoProject().parent_path());
    // A header that cannot be read, so the opening itself warns too.
    std::ofstream(field / "logs" / "W3.las", std::ios::binary | std::ios::trunc) << "~V\n VERS. 2.0\n";
    const CliResult one = RunCli({"info", field.string(), "--json", "--jobs", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("W3.las"), std::string::npos);
    const CliResult many = RunCli({"info", field.string(), "--json", "--jobs", "8"});
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
}

TEST(ParallelRun, JobsIsANumberOfAtLeastOne)
{
    const fs::path project = CopyDemoProject();
    for (const std::string jobs : {"0", "-2", "many"}) {
        const CliResult run = RunCli({"info", project.string(), "--jobs", jobs});
        EXPECT_EQ(run.status, 2) << jobs;
        EXPECT_NE(run.err.find("--jobs"), std::string::npos) << run.err;
    }
    // The option is also taken in front of the command's name.
    EXPECT_EQ(RunCli({"--jobs", "3", "info", project.string()}).status, 0);
}
