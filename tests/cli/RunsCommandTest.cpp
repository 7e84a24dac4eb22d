// curvestd runs and undo end to end on copies of the demo field.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Runs a standardization that writes to the project, and leaves checking the status to the caller,
// since some tests expect failure. No --result is passed, so the result takes the default name,
// such as GR_标准化 for GR.
CliResult Standardize(const fs::path& project, const std::string& method = "histogram", const std::string& curve = "GR")
{
    return RunCli({method, project.string(), "--curve", curve, "--grade", "1", "--layer", "标准层", "--key", "W1"});
}

// Returns the run records as a JSON array, newest first. EXPECT is used because ASSERT cannot
// return from a function that has a value; if the output is no JSON, the parse throws and the
// calling test fails.
json Runs(const fs::path& project)
{
    const CliResult runs = RunCli({"runs", project.string(), "--json"});
    EXPECT_EQ(runs.status, 0) << runs.err;
    return json::parse(runs.out);
}

TEST(UndoCommand, PutsBackEveryFileByteForByteAndUnregistersTheResult)
{
    const fs::path project = CopyDemoProject();
    // The snapshot maps file names to bytes, so comparing two of them also finds added or missing
    // files.
    const auto before = ProjectLogs(project);
    const CliResult run = Standardize(project);
    ASSERT_EQ(run.status, 0) << run.err;
    // Without this check, a run that wrote nothing would let the comparison after the undo pass.
    ASSERT_FALSE(ProjectLogs(project) == before);
    ASSERT_NE(ReadFile(project / "curve_types.csv").find("GR_标准化"), std::string::npos);

    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_TRUE(ProjectLogs(project) == before);
    EXPECT_EQ(ReadFile(project / "curve_types.csv").find("GR_标准化"), std::string::npos);
    EXPECT_NE(undo.out.find("unregistered: GR_标准化"), std::string::npos) << undo.out;

    // Newest first: the undo names the run it undid, which is undone once only.
    const json runs = Runs(project);
    // The undo is recorded as a run of its own, so one standardization and its undo make two
    // records.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["kind"], "undo");
    EXPECT_EQ(runs[0]["undoes"], runs[1]["id"]);
    const CliResult again = RunCli({"undo", project.string(), runs[1]["id"].get<std::string>()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("was undone by"), std::string::npos) << again.err;
    // Without an id, undo must pass over both its own record and the run already undone, and so
    // finds nothing.
    EXPECT_EQ(RunCli({"undo", project.string()}).status, 1) << "nothing left to undo";
}

TEST(UndoCommand, LeavesAFileChangedSinceTheRunAlone)
{
    const fs::path project = CopyDemoProject();
    const auto before = ProjectLogs(project);
    ASSERT_EQ(Standardize(project).status, 0);
    const fs::path edited = project / "logs" / "W2.las";
    // One appended line is enough to make the file differ from what the run wrote.
    const std::string changed = ReadFile(edited) + "# checked by hand\n";
    std::ofstream(edited, std::ios::binary | std::ios::trunc) << changed;

    const CliResult undo = RunCli({"undo", project.string()});
    // The undo is partial: W2 is kept as edited and the other logs are restored, yet the status is
    // 1 so that a caller notices.
    EXPECT_EQ(undo.status, 1);
    EXPECT_NE(undo.err.find("left alone: logs/W2.las"), std::string::npos) << undo.err;
    EXPECT_EQ(ReadFile(edited), changed);
    for (const auto& [name, bytes] : ProjectLogs(project)) {
        if (name != "W2.las") {
            // at() throws for a name absent from the snapshot, so a stray file in logs/ fails the
            // test as well.
            EXPECT_TRUE(bytes == before.at(name)) << name;
        }
    }
    // W2 still holds the result curve: its type stays registered.
    EXPECT_NE(ReadFile(project / "curve_types.csv").find("GR_标准化"), std::string::npos);
}

TEST(UndoCommand, UndoesRunsOneAfterTheOtherBackToTheStart)
{
    const fs::path project = CopyDemoProject();
    const auto original = ProjectLogs(project);
    ASSERT_EQ(Standardize(project, "histogram", "GR").status, 0);
    // The second run starts from logs that already hold the first result. Undoing it must lead
    // back to this state, not to the original one.
    const auto afterFirst = ProjectLogs(project);
    ASSERT_EQ(Standardize(project, "meanvar", "SP").status, 0);
    const json runs = Runs(project);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["curve"], "SP");
    // The newest run is undone by its id. The next call gives none and must step back past the
    // undo record and the undone meanvar run to reach histogram.
    ASSERT_EQ(RunCli({"undo", project.string(), runs[0]["id"].get<std::string>()}).status, 0);
    EXPECT_TRUE(ProjectLogs(project) == afterFirst);
    ASSERT_EQ(RunCli({"undo", project.string()}).status, 0); // the last run not undone: the first
    EXPECT_TRUE(ProjectLogs(project) == original);
}

// The old log is kept while the new bytes are already on their way to disk: when it cannot
// be kept, the new bytes never take its place and no temporary file stays beside it.
TEST(RunsCommand, ALogWhoseBackupCannotBeMadeIsNotWrittenAndNothingIsLeftBeside)
{
    const fs::path project = CopyDemoProject();
    const auto before = ProjectLogs(project);
    // The folder has to exist first, because an ofstream creates no folders and would fail without
    // a word.
    fs::create_directories(project / ".curvestd");
    std::ofstream(project / ".curvestd" / "backup") << "a file where the backup folder goes";
    const CliResult run = Standardize(project);
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_NE(run.err.find(".curvestd/backup is not a plain folder"), std::string::npos) << run.err;
    EXPECT_TRUE(ProjectLogs(project) == before) << "a log changed, or a temporary file is left in logs/";
}

TEST(RunsCommand, BackupsBeyondTheKeptRunsArePruned)
{
    const fs::path project = CopyDemoProject();
    fs::create_directories(project / ".curvestd");
    // With room for one backup, the second run must push out the first run's.
    std::ofstream(project / ".curvestd" / "settings.json") << R"({"keep_backups": 1})";
    ASSERT_EQ(Standardize(project, "histogram", "GR").status, 0);
    ASSERT_EQ(Standardize(project, "meanvar", "SP").status, 0);
    const json runs = Runs(project);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(project / ".curvestd" / "backup"))
        kept.push_back(entry.path().filename().string());
    // Backup folders are named after the run id, and the newest stays. Directory order is
    // unspecified, so expecting more than one folder here would need sorting.
    EXPECT_EQ(kept, std::vector<std::string>{runs[0]["id"].get<std::string>()});

    const CliResult text = RunCli({"runs", project.string()});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("meanvar  SP -> SP_标准化"), std::string::npos) << text.out;
    EXPECT_LT(text.out.find("meanvar"), text.out.find("histogram")) << "newest first";
}

TEST(RunsCommand, JunkInTheSettingsIsWarnedAboutAndTheDefaultKept)
{
    // Each case pairs the whole content of settings.json with a part of its warning. Wrong type,
    // below range, far above range and not whole are tried on keep_backups, where 0 itself is
    // allowed; advice_min_samples starts at 1, so there 0 is refused.
    const struct {
        const char* settings;
        const char* warning;
    } cases[] = {
        {R"({"keep_backups": "x"})", "keep_backups takes a whole number from 0 to 100000, not \"x\"; 10 is used"},
        {R"({"keep_backups": -1})", "not -1; 10 is used"},
        {R"({"keep_backups": 1e30})", "not 1e+30; 10 is used"},
        {R"({"keep_backups": 2.5})", "not 2.5; 10 is used"},
        {R"({"advice_min_samples": 0})", "advice_min_samples takes a whole number from 1 to 10000000, not 0; 50 is used"},
        {R"({"keep_backup": 2})", "unknown setting \"keep_backup\", not used"},
        {R"({"new_text_encoding": "latin9"})", "new_text_encoding is \"utf-8-bom\" or \"gb18030\", not \"latin9\""},
        {R"([1, 2])", "not a JSON object; the defaults are used"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the settings and run records of one case out of the
        // next.
        const fs::path project = CopyDemoProject();
        fs::create_directories(project / ".curvestd");
        std::ofstream(project / ".curvestd" / "settings.json") << c.settings;
        // One line names the file and says what was wrong.
        const auto warned = [&](const std::string& text) {
            // Both parts must stand on the same line, so a file name in one warning and the reason
            // in another do not count.
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                if (line.find(".curvestd/settings.json: ") != std::string::npos && line.find(c.warning) != std::string::npos)
                    return true;
            return false;
        };
        const CliResult info = RunCli({"info", project.string()});
        // info gives the warning on stdout as part of its answer, while the standardization and
        // runs give it on stderr.
        EXPECT_TRUE(warned(info.out)) << c.settings << "\n" << info.out;
        const CliResult run = Standardize(project);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(warned(run.err)) << c.settings << "\n" << run.err;
        EXPECT_TRUE(warned(RunCli({"runs", project.string()}).err)) << c.settings;
    }
}

TEST(RunsCommand, ALineThatIsNoRecordIsReportedAndTheOthersListed)
{
    const fs::path project = CopyDemoProject();
    ASSERT_EQ(Standardize(project).status, 0);
    std::ofstream(project / "runs.jsonl", std::ios::app) << "{\"id\": \"x\", broken\n";
    ASSERT_EQ(Standardize(project, "meanvar", "SP").status, 0);
    const CliResult runs = RunCli({"runs", project.string(), "--json"});
    EXPECT_EQ(runs.status, 0);
    EXPECT_NE(runs.err.find("runs.jsonl:2: not a run record"), std::string::npos) << runs.err;
    // The bad line is left out of the JSON, which stays parseable because the complaint goes to
    // stderr.
    EXPECT_EQ(json::parse(runs.out).size(), 2u);
    EXPECT_EQ(RunCli({"undo", project.string()}).status, 0) << "a bad line stops nothing";

    // A run killed before its line was written left its backups: they are pointed out.
    fs::create_directories(project / ".curvestd" / "backup" / "20260101T000000.000000Z" / "logs");
    // The folder made above is named like a run id but no record carries that id, which is how
    // runs recognizes it.
    const CliResult again = RunCli({"runs", project.string()});
    EXPECT_NE(again.err.find(".curvestd/backup/20260101T000000.000000Z: the backup belongs to no run record"), std::string::npos)
        << again.err;
}

} // namespace
