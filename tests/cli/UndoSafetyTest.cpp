// undo against run records as a hostile or unlucky user leaves them: edited to name files
// outside the project, runs that never finished, files changed since, names that are not
// UTF-8. Through the real program on copies of the demo field.
#include "CliRunner.h"

#include "host/runs/Sha256.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace host;

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

CliResult Standardize(const fs::path& project, const std::string& method = "histogram", const std::string& curve = "GR")
{
    return RunCli({method, project.string(), "--curve", curve, "--grade", "1", "--layer", "标准层", "--key", "W1"});
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<ordered_json> RecordLines(const fs::path& project)
{
    std::vector<ordered_json> lines;
    std::istringstream in(ReadFile(project / "runs.jsonl"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(ordered_json::parse(line));
    return lines;
}

void WriteRecord(const fs::path& project, const std::vector<ordered_json>& lines)
{
    std::string bytes;
    for (const ordered_json& line : lines)
        bytes += line.dump() + "\n";
    WriteBytes(project / "runs.jsonl", bytes);
}

ordered_json Version(const std::string& bytes)
{
    return {{"size", bytes.size()}, {"sha256", Sha256Hex(bytes)}};
}

// A record edited to send undo elsewhere: the victim outside keeps its bytes, the logs keep
// theirs, and undo says why it refused.
TEST(UndoSafety, ARecordThatNamesAPathOutsideItsPlaceWritesNothing)
{
    const std::string precious = "precious bytes\n";
    const std::string chosen = "bytes an attacker chose\n";
    const struct {
        const char* name;
        std::string file;   // "@victim" is the victim's absolute path
        std::string backup; // empty: the run's own; "@evil" the attacker's file outside
        const char* said;
    } cases[] = {
        {"absolute", "@victim", "", "is not a file inside the project"},
        {"dot-dot", "../victim", "", "is not a file inside the project"},
        {"dot-dot inside", "logs/../../victim", "", "is not a file inside the project"},
        {"record folder", "runs.jsonl", "", "is not a file inside the project"},
        {"link out", "logs/out.las", "", "is a link that leads out of the project"},
        {"backup outside", "logs/W2.las", "@evil", "is not in that run's backup folder"},
        {"backup dot-dot", "logs/W2.las", "@run/../../../../evil", "is not in that run's backup folder"},
        {"backup of another run", "logs/W2.las", ".curvestd/backup/other/logs/W2.las",
         "is not in that run's backup folder"},
    };
    for (const auto& c : cases) {
        const fs::path project = CopyDemoProject();
        ASSERT_EQ(Standardize(project).status, 0);
        const fs::path victim = project.parent_path() / "victim";
        const fs::path evil = project.parent_path() / "evil";
        WriteBytes(victim, precious);
        WriteBytes(evil, chosen);
        fs::create_symlink(victim, project / "logs" / "out.las");
        const auto logs = ProjectLogs(project);

        std::vector<ordered_json> lines = RecordLines(project);
        ordered_json& run = lines.back();
        const std::string id = run["id"].get<std::string>();
        ordered_json file;
        for (const ordered_json& f : run["files"])
            if (f["file"] == "logs/W2.las")
                file = f;
        ASSERT_FALSE(file.is_null());
        if (c.backup.empty()) { // the victim's bytes as the run's, so that only the path stops undo
            file["file"] = c.file == "@victim" ? victim.string() : c.file;
            file["after"] = Version(precious);
        } else {
            std::string backup = c.backup;
            if (backup == "@evil")
                backup = evil.string();
            else if (backup.starts_with("@run"))
                backup = ".curvestd/backup/" + id + backup.substr(4);
            file["backup"] = backup;
            file["before"] = Version(chosen);
        }
        run["files"] = ordered_json::array({file});
        WriteRecord(project, lines);

        const CliResult undo = RunCli({"undo", project.string()});
        EXPECT_EQ(undo.status, 1) << c.name << "\n" << undo.err;
        EXPECT_NE(undo.err.find(c.said), std::string::npos) << c.name << "\n" << undo.err;
        EXPECT_EQ(ReadFile(victim), precious) << c.name;
        EXPECT_TRUE(ProjectLogs(project) == logs) << c.name << ": a log changed";
    }
}

TEST(UndoSafety, ALinkedBackupFolderIsRefusedForRunsAndUndo)
{
    const fs::path project = CopyDemoProject();
    ASSERT_EQ(Standardize(project).status, 0);
    const auto logs = ProjectLogs(project);
    const fs::path away = project.parent_path() / "away";
    fs::remove_all(away);
    fs::rename(project / ".curvestd" / "backup", away);
    fs::create_directory_symlink(away, project / ".curvestd" / "backup");

    const CliResult undo = RunCli({"undo", project.string()});
    EXPECT_EQ(undo.status, 1);
    EXPECT_NE(undo.err.find(".curvestd/backup is not a plain folder"), std::string::npos) << undo.err;
    EXPECT_TRUE(ProjectLogs(project) == logs);

    const CliResult run = Standardize(project, "meanvar", "SP");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(".curvestd/backup is not a plain folder"), std::string::npos) << run.err;
    EXPECT_TRUE(ProjectLogs(project) == logs) << "a log was written without a backup it could trust";
}

// A file edited after the run is left alone, and the run stays undoable for it: once the
// edit is reverted, or with --force (the edit then kept in a backup first).
TEST(UndoSafety, AFileLeftAloneIsUndoneLaterOnceRevertedOrForced)
{
    for (const bool force : {false, true}) {
        const fs::path project = CopyDemoProject();
        const auto before = ProjectLogs(project);
        ASSERT_EQ(Standardize(project).status, 0);
        const fs::path edited = project / "logs" / "W2.las";
        const std::string written = ReadFile(edited);
        const std::string changed = written + "# checked by hand\n";
        WriteBytes(edited, changed);

        const CliResult first = RunCli({"undo", project.string()});
        EXPECT_EQ(first.status, 1);
        EXPECT_NE(first.err.find("left alone: logs/W2.las"), std::string::npos) << first.err;
        const CliResult listed = RunCli({"runs", project.string()});
        EXPECT_NE(listed.out.find("(partly undone by "), std::string::npos) << listed.out;
        EXPECT_NE(listed.out.find("; 1 files left)"), std::string::npos) << listed.out;
        const CliResult second = RunCli({"undo", project.string()});
        EXPECT_EQ(second.status, 1) << "the run is still undoable for W2";
        EXPECT_NE(second.err.find("left alone: logs/W2.las"), std::string::npos) << second.err;
        EXPECT_EQ(second.out.find("restored: logs/W1.las"), std::string::npos) << "W1 is back already";
        EXPECT_EQ(ReadFile(edited), changed);

        if (force) {
            const CliResult forced = RunCli({"undo", project.string(), "--force"});
            ASSERT_EQ(forced.status, 0) << forced.err;
            EXPECT_NE(forced.out.find("restored (what it held is backed up in .curvestd/backup/"), std::string::npos)
                << forced.out;
            const ordered_json undo = RecordLines(project).back();
            EXPECT_EQ(ReadFile(project / ".curvestd" / "backup" / undo["id"].get<std::string>() / "logs" / "W2.las"),
                      changed);
        } else {
            WriteBytes(edited, written);
            const CliResult reverted = RunCli({"undo", project.string()});
            ASSERT_EQ(reverted.status, 0) << reverted.err;
            EXPECT_NE(reverted.out.find("restored: logs/W2.las"), std::string::npos) << reverted.out;
        }
        EXPECT_TRUE(ProjectLogs(project) == before) << "force " << force;
        const CliResult none = RunCli({"undo", project.string()});
        EXPECT_EQ(none.status, 1);
        EXPECT_NE(none.err.find("no run to undo"), std::string::npos) << none.err;
    }
}

// What a killed undo leaves: some files back already. The retry counts them as restored.
TEST(UndoSafety, AFileAlreadyBackAsBeforeCountsAsRestored)
{
    const fs::path project = CopyDemoProject();
    const auto before = ProjectLogs(project);
    ASSERT_EQ(Standardize(project).status, 0);
    WriteBytes(project / "logs" / "W2.las", before.at("W2.las"));
    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_NE(undo.out.find("already as before the run: logs/W2.las"), std::string::npos) << undo.out;
    EXPECT_TRUE(ProjectLogs(project) == before);
}

// A run killed while it wrote has only its running line and its journal: undo takes it
// first, even with a finished run after it (one on a well the killed run did not write).
TEST(UndoSafety, AnUnfinishedRunIsUndoneFirstFromItsJournal)
{
    const fs::path project = CopyDemoProject();
    const auto original = ProjectLogs(project);
    ASSERT_EQ(Standardize(project, "histogram", "GR").status, 0);
    const CliResult later = RunCli({"curves", project.string(), "mv", "AC", "AC2", "--wells", "文10-3"});
    ASSERT_EQ(later.status, 0) << later.err;
    std::vector<ordered_json> lines = RecordLines(project);
    ASSERT_EQ(lines.size(), 2u);
    ordered_json& killed = lines[0];
    EXPECT_EQ(killed["state"], "done");
    // As the kill leaves it: no files in the line, every file in the journal.
    std::string journal;
    for (const ordered_json& file : killed["files"])
        journal += file.dump() + "\n";
    journal += "{\"file\": \"logs/W3.l"; // the line the kill cut
    WriteBytes(project / ".curvestd" / "backup" / killed["id"].get<std::string>() / "run-journal.jsonl", journal);
    killed["state"] = "running";
    killed["files"] = ordered_json::array();
    WriteRecord(project, lines);

    EXPECT_NE(RunCli({"runs", project.string()}).out.find("(did not finish)"), std::string::npos);
    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_NE(undo.err.find("did not finish"), std::string::npos) << undo.err;
    for (const auto& [name, bytes] : ProjectLogs(project))
        EXPECT_EQ(bytes.find("GR_标准化"), std::string::npos) << name << ": the killed run's curve stays";
    EXPECT_NE(ReadFile(project / "logs" / "文10-3.las").find("AC2"), std::string::npos) << "the later run stays";
    ASSERT_EQ(RunCli({"undo", project.string()}).status, 0);
    EXPECT_TRUE(ProjectLogs(project) == original);
}

// A log whose file name is GBK, not UTF-8: the record keeps its exact bytes.
TEST(UndoSafety, AFileNameThatIsNotUtf8IsPutBackByItsBytes)
{
    const fs::path project = CopyDemoProject();
    const std::string gbk = "\xB2\xE2\xCA\xD4.las"; // 测试 in GBK
    fs::rename(project / "logs" / "W2.las", project / "logs" / gbk);
    const auto before = ProjectLogs(project);
    ASSERT_EQ(Standardize(project).status, 0);
    ASSERT_NE(ReadFile(project / "logs" / gbk), before.at(gbk)) << "the log was not written";
    const ordered_json run = RecordLines(project).back();
    bool escaped = false;
    for (const ordered_json& file : run["files"])
        escaped = escaped || file.value("file_bytes", "") == "logs/%B2%E2%CA%D4.las";
    EXPECT_TRUE(escaped) << run["files"].dump();

    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_TRUE(ProjectLogs(project) == before);
}

// A log that is a symbolic link is written at its target and stays a link; undo puts the
// target back. A link that leads out of the project is not written.
TEST(UndoSafety, ALinkedLogIsWrittenAndPutBackAtItsTarget)
{
    const fs::path project = CopyDemoProject();
    fs::create_directories(project / "raw");
    fs::rename(project / "logs" / "W2.las", project / "raw" / "W2.las");
    fs::create_symlink("../raw/W2.las", project / "logs" / "W2.las");
    const fs::path outside = project.parent_path() / "W3-outside.las";
    fs::remove(outside);
    fs::rename(project / "logs" / "W3.las", outside);
    fs::create_symlink(outside, project / "logs" / "W3.las");
    const std::string inside = ReadFile(project / "raw" / "W2.las");
    const std::string away = ReadFile(outside);

    const CliResult run = Standardize(project);
    EXPECT_EQ(run.status, 1) << "W3 was not saved\n" << run.err;
    EXPECT_TRUE(fs::is_symlink(project / "logs" / "W2.las"));
    EXPECT_NE(ReadFile(project / "raw" / "W2.las").find("GR_标准化"), std::string::npos) << "the target was not written";
    EXPECT_NE(run.err.find("W3"), std::string::npos);
    EXPECT_NE(run.err.find("is a link that leads out of the project"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(outside), away);

    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_TRUE(fs::is_symlink(project / "logs" / "W2.las"));
    EXPECT_EQ(ReadFile(project / "raw" / "W2.las"), inside);
}

} // namespace
