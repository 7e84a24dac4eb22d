// A plan saved by a dialog's 保存方案, run by the real program's batch command on a copy of the
// project, writes the very files the dialog's own 标准化 writes.
#include "../dialogs/DialogFixture.h"
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "dialogs/StandardHistogramDlg.h"
#include "host/text/Language.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

namespace dialogtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using D = CStandardTrendSurfaceDlg;

// One row of the suite. open builds the dialog inside the fixture and work fills it in; they are
// separate because the test must wrap the opened dialog in a script before working it. method is
// the string the saved plan must hold in runs[0]. name goes into the temp paths and the gtest case
// name, so it must be unique and made of letters and digits; two rows share the method "histogram"
// and differ only there.
struct WorkedDialog {
    const char* name;
    const char* method;
    std::function<std::unique_ptr<CKeyWellLayerDlg>(DialogTest&)> open;
    // Everything a user sets before 分析; differs from the defaults wherever it can.
    std::function<void(CDialogScript&)> work;
};

// gtest finds this overload by argument-dependent lookup and prints the name in failures, where it
// would otherwise dump the struct's bytes.
void PrintTo(const WorkedDialog& worked, std::ostream* out)
{
    *out << worked.name;
}

class SavedPlanTest : public DialogTest, public ::testing::WithParamInterface<WorkedDialog> {
public:
    // Public because the lambdas in kWorked, which are not members, call it. They receive a
    // DialogTest& and cast it down, which is valid only while the object passed in is a
    // SavedPlanTest, as it is in the test below. Returning the base pointer lets every dialog
    // class fit the one std::function type.
    template <class Dialog>
    std::unique_ptr<CKeyWellLayerDlg> OpenDialog() { return Open<Dialog>(); }
};

// A key-well table: key rows first, then the corrected ones.
void FlagRows(CDialogScript& script, const std::vector<int>& keys, const std::vector<int>& corrected)
{
    // Columns 2 and 3 hold the key and the corrected flag. All edits are gathered and sent as one
    // EditCells call, in the order given.
    std::vector<CDialogScript::CellEdit> edits;
    for (int row : keys)
        edits.push_back({row, 2, kGridTrue});
    for (int row : corrected)
        edits.push_back({row, 3, kGridTrue});
    script.EditCells(kGridWell, edits);
}

// Between them the rows cover different ways to give a window: a thickness style, a whole log, a
// layer name in a cell, a layer range and typed depths. A setting no row touches is not proven to
// survive in a plan.
const WorkedDialog kWorked[] = {
    {"Histogram", "histogram", [](DialogTest& t) { return static_cast<SavedPlanTest&>(t).OpenDialog<CStandardHistogramDlg>(); },
     [](CDialogScript& s) {
         s.SelectEntry(kComboCurve, "GR");
         s.SelectEntry(kComboLayerGrade, "一级");
         s.PickRadio(kRadioStratumThickStyle);
         s.SelectEntry(kComboStratumThickStart, "标准层");
         s.TypeText(kEditThick, "18");
         s.Click(kButtonCalc);
         // This has to follow the click above: it replaces the window of row 3 alone. Row 3 is
         // among the corrected rows flagged next, so the typed depths belong to a well that is
         // corrected.
         s.EditCells(kGridWell, {{3, 5, "1630.5"}, {3, 6, "1646"}}); // typed over the style's window
         // Row 5 gets neither flag, so the plan must carry a chosen set of wells and not just a
         // run of rows.
         FlagRows(s, {1}, {2, 3, 4, 6});
         s.TypeText(kEditResultName, "GR_plan");
         // Only the lower bound is set here and only the upper one in MeanVariance, so each is
         // tried without the other. The interval is likewise given as a step here and as a count
         // there.
         s.Check(kCheckMin, true);
         s.TypeText(kEditMin, "20");
         s.PickRadio(kRadioIntervalStep);
         s.TypeText(kEditStep, "4");
         s.Check(kCheckDrawLine, false);
     }},
    {"HistogramWholeLog", "histogram",
     [](DialogTest& t) { return static_cast<SavedPlanTest&>(t).OpenDialog<CStandardHistogramDlg>(); },
     [](CDialogScript& s) {
         s.SelectEntry(kComboCurve, "GR");
         s.PickRadio(kRadioWholeLogStyle);
         s.EditCells(kGridWell, {{2, 5, "1610"}, {2, 6, "1660"}}); // typed over the log's range
         FlagRows(s, {1}, {2, 3, 4, 5});
         s.TypeText(kEditResultName, "GR_whole");
     }},
    {"MeanVariance", "meanvar", [](DialogTest& t) { return static_cast<SavedPlanTest&>(t).OpenDialog<CStandardMeanVarianceDlg>(); },
     [](CDialogScript& s) {
         s.SelectEntry(kComboCurve, "SP");
         s.SelectEntry(kComboLayerGrade, "一级");
         // Row 1 takes its window from a layer name in column 4, while row 5 gets typed depths in
         // columns 5 and 6.
         s.EditCell(kGridWell, 1, 4, "标准层");
         s.EditCells(kGridWell, {{5, 5, "1620"}, {5, 6, "1650"}});
         FlagRows(s, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); // a key well without a window would stop 分析
         s.TypeText(kEditResultName, "SP_plan");
         s.Check(kCheckMax, true);
         s.TypeText(kEditMax, "-5");
         s.PickRadio(kRadioIntervalCount);
         s.TypeText(kComboInterval, "14");
     }},
    {"TwoPoint", "twopoint", [](DialogTest& t) { return static_cast<SavedPlanTest&>(t).OpenDialog<CStandardTwoPointDlg>(); },
     [](CDialogScript& s) {
         s.SelectEntry(kComboCurve, "GR");
         s.SelectEntry(kComboLayerGrade, "一级");
         s.PickRadio(kRadioStratumStyle);
         s.SelectEntry(kComboStratumStart, "馆陶组");
         s.SelectEntry(kComboStratumEnd, "标准层");
         s.Click(kButtonCalc);
         // The key well is row 2, between corrected rows, so nothing may rely on the key being the
         // first row.
         FlagRows(s, {2}, {1, 3, 5});
         s.TypeText(kEditResultName, "GR_tp");
         s.TypeText(kEditLowPercent, "10");
         s.TypeText(kEditHighPercent, "85");
     }},
    {"TrendSurface", "trend", [](DialogTest& t) { return static_cast<SavedPlanTest&>(t).OpenDialog<D>(); },
     [](CDialogScript& s) {
         s.SelectEntry(kComboCurve, "AC");
         s.SelectEntry(kComboLayerGrade, "一级");
         // This grid has one select column in place of the key and corrected flags, hence the
         // dialog's own column constants and no FlagRows.
         s.EditCell(kGridWell, 1, D::kLayerColumn, "标准层");
         s.EditCells(kGridWell, {{2, D::kSelectColumn, kGridFalse}, {1, D::kStartColumn, "1622"}});
         s.TypeText(kEditResultName, "AC_plan");
         s.PickRadio(kRadioValueMean);
         s.Click(kButtonAdd);
         s.EditCell(kGridDegree, 2, D::kDegreeSelectColumn, kGridTrue);
         s.PickRadio(kRadioResidualSurface);
     }},
};

// Two copies of one project start out equal. The dialog saves its plan and then revises the first;
// the command line runs that plan on the second; the files are then compared byte for byte.
TEST_P(SavedPlanTest, BatchOfTheSavedPlanWritesWhatTheDialogWrote)
{
    const WorkedDialog& worked = GetParam();
    // The dialog speaks the language the command line runs in: the ~C descriptions are alike.
    const ScopedLanguage english(Language::English);
    const fs::path dialogCopy = CopyDemoProject();
    const fs::path batchCopy = fs::path(::testing::TempDir()) / (std::string("saved-plan-batch-") + worked.name);
    // The temp folder can outlive a test run, and fs::copy without an overwrite option fails on
    // files that already exist.
    fs::remove_all(batchCopy);
    fs::copy(dialogCopy, batchCopy, fs::copy_options::recursive);
    // Used twice: to show that the dialog did change the logs, and that the dry run did not.
    const auto original = ProjectLogs(dialogCopy);
    ProjectOpenResult opened = OpenProjectFolder(dialogCopy);
    ASSERT_TRUE(opened.store) << opened.error;
    Install(std::move(opened.store));

    auto dialog = worked.open(*this);
    CDialogScript script = CDialogScript::Of(*dialog);
    worked.work(script);
    script.Click(kButtonAnalyse);
    const fs::path plan = fs::path(::testing::TempDir()) / (std::string("saved-plan-") + worked.name);
    // The answer is queued before the click that asks for it. It has no extension; the plan is
    // read back below with .json added.
    toolkit_.QueueSaveFileAnswer(plan.string());
    script.Click(kButtonSavePlan);
    ASSERT_EQ(toolkit_.FileDialogs().size(), 1u);
    EXPECT_EQ(fs::path(toolkit_.FileDialogs()[0].options.proposedName).parent_path(), dialogCopy);
    EXPECT_EQ(fs::path(toolkit_.FileDialogs()[0].options.proposedName).extension(), ".json");
    script.Click(kButtonRevise);
    // Without this check two untouched copies would compare equal and the test would pass with
    // nothing written.
    ASSERT_NE(ProjectLogs(dialogCopy), original) << "the dialog wrote nothing";

    const fs::path planFile = plan.string() + ".json";
    const json saved = json::parse(ReadFile(planFile));
    ASSERT_EQ(saved["runs"].size(), 1u);
    EXPECT_EQ(saved["runs"][0]["method"], worked.method);

    // The dry run goes first, while the batch copy still holds the original bytes to compare with.
    const CliResult dry = RunCli({"batch", planFile.string(), batchCopy.string(), "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err << "\n" << saved.dump(1);
    EXPECT_EQ(ProjectLogs(batchCopy), original);
    const CliResult run = RunCli({"batch", planFile.string(), batchCopy.string()});
    ASSERT_EQ(run.status, 0) << run.err << "\n" << saved.dump(1);
    const auto byDialog = ProjectLogs(dialogCopy);
    const auto byBatch = ProjectLogs(batchCopy);
    // The loop walks only the dialog's files, so an extra file from the batch would show up only
    // in this count.
    ASSERT_EQ(byBatch.size(), byDialog.size());
    // Comparing inside EXPECT_TRUE keeps two whole logs out of the failure message; the file name
    // and the plan are printed instead.
    for (const auto& [file, bytes] : byDialog)
        EXPECT_TRUE(byBatch.at(file) == bytes) << file << " differs\n" << saved.dump(1);
    EXPECT_EQ(ReadFile(batchCopy / "curve_types.csv"), ReadFile(dialogCopy / "curve_types.csv"));
}

using SavedPlanFileTest = DialogTest;

// Cancelled, nothing is written; a plan that cannot be written is said so, with the file.
TEST_F(SavedPlanFileTest, CancelWritesNothingAndAFailedWriteNamesTheFile)
{
    Install(KeyWellField({{"C1", {12, 22}}}));
    auto dialog = Open<CStandardHistogramDlg>();
    CDialogScript script = CDialogScript::Of(*dialog);
    const fs::path folder = fs::path(::testing::TempDir()) / "saved-plan-files";
    // The folder must start empty, because its emptiness is what the checks below rely on.
    fs::remove_all(folder);
    fs::create_directories(folder);
    toolkit_.QueueSaveFileAnswer(std::nullopt);
    script.Click(kButtonSavePlan);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(toolkit_.Messages().empty());

    // The parent folder is never created, so the file cannot be opened for writing.
    const fs::path nowhere = folder / "no such folder" / "plan.json";
    toolkit_.QueueSaveFileAnswer(nowhere.string());
    script.Click(kButtonSavePlan);
    // The list was empty after the cancelled save, so this one message comes from the second
    // click.
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Error);
    EXPECT_NE(toolkit_.Messages()[0].text.find(nowhere.string()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder));
}

// The generator names the cases after the rows, for example
// Methods/SavedPlanTest.BatchOfTheSavedPlanWritesWhatTheDialogWrote/HistogramWholeLog, where gtest
// would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Methods, SavedPlanTest, ::testing::ValuesIn(kWorked),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dialogtest
