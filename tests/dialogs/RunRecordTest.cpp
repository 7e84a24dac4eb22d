// The run record of a standardization worked through the headless toolkit on a copy of the
// demo field: what the dialog held, each well, and each file with its checksums and backup.
#include "DialogFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/StandardHistogramDlg.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

namespace dialogtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary mode, so that files are compared byte for byte without any translation of line
// ends. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The checksum as coreutils computes it, not through our own code.
std::string Sha256Sum(const fs::path& file)
{
    // The quotes keep a path with blanks together as one argument of the shell command.
    const std::string command = "sha256sum '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    // A SHA-256 digest is 32 bytes, printed as 64 hexadecimal digits at the start of the line; the
    // 65th element stays zero. A failed start or a short read gives an empty string, which equals
    // no digest, so the comparison fails visibly.
    char digest[65] = {};
    const bool read = pipe != nullptr && std::fread(digest, 1, 64, pipe) == 64;
    if (pipe != nullptr)
        ::pclose(pipe);
    return read ? std::string(digest, 64) : std::string();
}

// Keeps two copies of the demo field: the dialog works on project_, while original_ is left
// untouched and shows what each file held before the run.
class RunRecordTest : public DialogTest {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        project_ = fs::path(::testing::TempDir()) / ("run-record-" + name);
        original_ = fs::path(::testing::TempDir()) / ("run-record-original-" + name);
        for (const fs::path& copy : {project_, original_}) {
            // The folder names depend only on the test's name, so an earlier run may have left
            // them behind. They are removed first because copying onto existing files would fail.
            fs::remove_all(copy);
            fs::copy(fs::path(CURVESTD_SOURCE_DIR) / "demo" / "field", copy, fs::copy_options::recursive);
        }
        ProjectOpenResult opened = OpenProjectFolder(project_);
        ASSERT_TRUE(opened.store) << opened.error;
        Install(std::move(opened.store));
    }

    fs::path project_;
    fs::path original_;
};

// Works through one run with three of the wells, then checks the single line it adds to
// runs.jsonl: first the settings, then the list of wells, and last the files against the two
// copies of the field.
TEST_F(RunRecordTest, RecordHoldsWhatTheDialogHeldAndTheFilesItReplaced)
{
    auto dialog = Open<CStandardHistogramDlg>();
    CDialogScript script = CDialogScript::Of(*dialog);
    script.SelectEntry(kComboCurve, "GR");
    script.SelectEntry(kComboLayerGrade, "一级");
    script.EditCell(kGridWell, 1, 4, "标准层");
    // Row 1 becomes the key well, rows 2 and 3 are corrected, and the remaining wells get no flag.
    // Those are the ones the record has to list as not taking part.
    script.EditCells(kGridWell, {{1, 2, "TRUE"}, {2, 3, "TRUE"}, {3, 3, "TRUE"}});
    script.TypeText(kEditResultName, "GR_rec");
    script.PickRadio(kRadioIntervalCount);
    script.TypeText(kComboInterval, "12");
    script.Click(kButtonAnalyse);
    // Has to follow the analysis, which fills this column. The record must then hold the typed
    // 2.5, both as text and as a number.
    script.EditCell(kGridWell, 3, CStandardHistogramDlg::kResultColumn, "2.5"); // typed over the analysis
    IGridCtrl& grid = script.Grid(kGridWell);
    // Read from the grid before 标准化 runs, so the depth in the record is compared with what the
    // dialog showed at that moment.
    const std::string top2 = grid.GetItemText(2, 5);
    script.Click(kButtonRevise);

    std::istringstream lines(ReadFile(project_ / "runs.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const json run = json::parse(line);
    EXPECT_FALSE(std::getline(lines, line)) << "one run, one line";

    EXPECT_EQ(run["kind"], "standardize");
    EXPECT_EQ(run["method"], "histogram");
    EXPECT_EQ(run["curve"], "GR");
    EXPECT_EQ(run["result"], "GR_rec");
    EXPECT_EQ(run["grade"], "一级");
    EXPECT_EQ(run["selection"], "layer");
    EXPECT_EQ(run["layer"], "标准层");
    EXPECT_EQ(run["settings"]["结果名称"], "GR_rec");
    EXPECT_EQ(run["settings"]["间隔数"], true);
    EXPECT_EQ(run["settings"]["步长"], false);
    // The test does not rely on the key under which the number of intervals is stored, so it looks
    // for the value 12 among all the settings.
    bool intervals = false;
    for (const auto& [key, value] : run["settings"].items())
        intervals = intervals || value == "12";
    EXPECT_TRUE(intervals) << run["settings"].dump();
    for (const char* view : {"直方图", "测井道", "统计"})
        EXPECT_FALSE(run["settings"].contains(view)) << view << ": a view, no setting";

    const json& wells = run["wells"];
    // The record has one entry for each well in the grid, not only for those taking part; the
    // header row is subtracted. Entry i therefore belongs to grid row i + 1.
    ASSERT_EQ(wells.size(), static_cast<std::size_t>(grid.GetRowCount() - 1));
    EXPECT_EQ(wells[0]["role"], "key");
    EXPECT_EQ(wells[1]["role"], "corrected");
    EXPECT_EQ(wells[1]["top"], std::stod(top2));
    EXPECT_EQ(wells[2]["correction"][0]["column"], "校正量");
    EXPECT_EQ(wells[2]["correction"][0]["text"], "2.5");
    EXPECT_EQ(wells[2]["correction"][0]["value"], 2.5);
    EXPECT_TRUE(wells[3]["role"].is_null());
    EXPECT_EQ(wells[3]["written"], false);
    EXPECT_EQ(wells[3]["why_not"], "不参与");

    // Three wells written: each file with its checksums, and the file as it was kept whole.
    ASSERT_EQ(run["files"].size(), 3u);
    // The key well's file is among the three, since it gets a result curve too. The files stand in
    // the order of the wells, so one index serves both lists.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wells[i]["written"], true);
        const json& file = run["files"][i];
        EXPECT_EQ(file["file"], wells[i]["file"]);
        const fs::path now = project_ / file["file"].get<std::string>();
        const fs::path was = original_ / file["file"].get<std::string>();
        EXPECT_EQ(file["after"]["sha256"], Sha256Sum(now));
        EXPECT_EQ(file["after"]["size"], fs::file_size(now));
        // The checksum and size before the run are compared with the untouched copy, because the
        // project's own file has been replaced by now. The backup must equal that copy in content
        // as well.
        EXPECT_EQ(file["before"]["sha256"], Sha256Sum(was));
        EXPECT_EQ(file["before"]["size"], fs::file_size(was));
        EXPECT_EQ(ReadFile(project_ / file["backup"].get<std::string>()), ReadFile(was));
    }
}

// Stopped before anything is written (no well flagged): no backup and no run to record.
TEST_F(RunRecordTest, StandardizationThatWritesNothingKeepsNoBackup)
{
    auto dialog = Open<CStandardHistogramDlg>();
    CDialogScript script = CDialogScript::Of(*dialog);
    script.Click(kButtonRevise);
    // Neither the backup folder nor the record file may be created, not even empty.
    EXPECT_FALSE(fs::exists(project_ / ".curvestd" / "backup"));
    EXPECT_FALSE(fs::exists(project_ / "runs.jsonl"));
}

} // namespace
} // namespace dialogtest
