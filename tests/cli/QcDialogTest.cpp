// The QC views of every dialog on a copy of the demo field, worked as the program works it:
// the statistics table shows the numbers of --json "qc" and "advice", 导出报告 writes a report the strict
// HTML5 checker accepts, and the log track follows the selected row.
#include "../dialogs/DialogFixture.h"
#include "CliRunner.h"
#include "MarkerLayerScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "charts/LogTrackDraw.h"
#include "standardize/ReportAdvice.h"
#include "standardize/QcReport.h"
#include "dialogs/QcViews.h"
#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/TextConvert.h"
#include "host/draw/RecordingDeviceContext.h"
#include "host/qt/QtPictureMaker.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

namespace dialogtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace CurveStandardSpace;

// One row per method. It pairs a dialog with the command-line options that describe the same work,
// so the numbers of the two can be compared. The options and the steps in Work have to be changed
// together.
struct QcDialog {
    const char* method;
    const char* title; // the method part of the dialog's title
    std::function<std::unique_ptr<CKeyWellLayerDlg>(DialogTest&)> open;
    std::vector<std::string> options; // what the dialog is worked with, on the command line
    bool keyWells;
};

// GoogleTest finds this through the namespace of QcDialog and names the parameter by its method in
// failure messages, instead of dumping the bytes of the struct.
void PrintTo(const QcDialog& dialog, std::ostream* out)
{
    *out << dialog.method;
}

class QcDialogTest : public DialogTest, public ::testing::WithParamInterface<QcDialog> {
public:
    // Public because the lambdas in kDialogs call it from outside the class.
    template <class Dialog>
    std::unique_ptr<CKeyWellLayerDlg> OpenDialog() { return Open<Dialog>(); }

protected:
    // The order counts: the store is installed before the dialog is opened, so the dialog finds
    // the field's wells. The store is moved away here and opened.store is empty afterwards.
    void SetUp() override
    {
        project_ = CopyDemoProject();
        ProjectOpenResult opened = OpenProjectFolder(project_);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        Install(std::move(opened.store));
        dialog_ = GetParam().open(*this);
        ASSERT_NE(dialog_, nullptr);
    }

    // GR over 标准层 + 18 m of grade 一级, key well W1 and the rest corrected (or every
    // well selected), 分析: what the command line's options say.
    CDialogScript Work()
    {
        // The script drives dialog_ and holds no dialog of its own, so a test may drop it and make
        // another with Of: the state reached here stays in the dialog.
        CDialogScript script = CDialogScript::Of(*dialog_);
        ChooseGrOverTheMarker(script);
        if (GetParam().keyWells) {
            FlagTheFirstAsKeyAndTheRestCorrected(script);
        } else {
            // The counterpart of --feature mean in the trend's options.
            script.PickRadio(kRadioValueMean);
        }
        // The same name as --result GR_QC on the command line.
        script.TypeText(kEditResultName, "GR_QC");
        script.Click(kButtonAnalyse);
        return script;
    }

    // Dialog and command line use the same copy. The command runs with --analyse-only, so it does
    // not change the logs under the open dialog.
    fs::path project_;
    std::unique_ptr<CKeyWellLayerDlg> dialog_;
};

double CellNumber(IGridCtrl& grid, int row, int column)
{
    // An empty cell or one that is not a number counts as missing, which ExpectSame matches with
    // null in the JSON.
    return TryParseDouble(grid.GetItemText(row, column)).value_or(kMissingValue);
}

void ExpectSame(double shown, const json& number, const std::string& where)
{
    if (number.is_null()) {
        EXPECT_TRUE(IsMissingValue(shown)) << where;
        return;
    }
    // The tolerance is relative above 1 and absolute below it: 1.2e-10 for 120, and 1e-12 for 0.5.
    // The cells therefore have to hold nearly all digits of the number, not a rounded form.
    const double expected = number.get<double>();
    EXPECT_NEAR(shown, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << where;
}

TEST_P(QcDialogTest, TheStatisticsTableShowsTheNumbersOfTheJson)
{
    std::vector<std::string> arguments = {GetParam().method, project_.string(), "--curve", "GR", "--grade", "1",
                                          "--result", "GR_QC", "--json", "--analyse-only"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const json qc = json::parse(result.out)["qc"];

    CDialogScript script = Work();
    // The statistics are hidden until their view is chosen, and then take the place of the
    // picture.
    EXPECT_FALSE(script.IsVisible(kGridStatistics));
    script.PickRadio(kRadioViewStatistics);
    EXPECT_TRUE(script.IsVisible(kGridStatistics));
    EXPECT_FALSE(script.IsVisible(kPictureArea));
    IGridCtrl& table = script.Grid(kGridStatistics);
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(qc["wells"].size()) + 2) << "headings, wells, spread";
    // In the order of the columns: 1 to 6 hold the values before and 7 to 12 those after. p50 is
    // at index 4, so it stands in columns 5 and 11, where the last row shows its spread.
    const char* keys[] = {"n", "mean", "std", "p10", "p50", "p90"};
    for (std::size_t w = 0; w < qc["wells"].size(); ++w) {
        const json& well = qc["wells"][w];
        const int row = static_cast<int>(w) + 1;
        EXPECT_EQ(table.GetItemText(row, 0), well["name"].get<std::string>());
        for (int k = 0; k < 6; ++k) {
            ExpectSame(CellNumber(table, row, 1 + k), well["before"][keys[k]], well["name"].get<std::string>() + " before " + keys[k]);
            ExpectSame(CellNumber(table, row, 7 + k), well["after"][keys[k]], well["name"].get<std::string>() + " after " + keys[k]);
        }
    }
    const int spread = table.GetRowCount() - 1;
    EXPECT_EQ(table.GetItemText(spread, 0), "P50离散度");
    ExpectSame(CellNumber(table, spread, 5), qc["spread"]["before"], "spread before");
    ExpectSame(CellNumber(table, spread, 11), qc["spread"]["after"], "spread after");

    // A correction typed into the table reaches the statistics at once.
    if (std::string(GetParam().method) == "histogram") {
        const std::string before = table.GetItemText(3, 11);
        // Only the histogram case types a correction. Row 3 is read before and after the edit,
        // with no new click on 分析 between them.
        script.EditCell(kGridWell, 3, CHistogramChartDlg::kResultColumn, "5");
        EXPECT_NE(script.Grid(kGridStatistics).GetItemText(3, 11), before);
    }
}

// The decision aids: the view's columns are --json's "advice", the report prints them.
std::string DeviationCell(const json& value)
{
    // Null becomes the missing value and goes through DeviationText, so the expected cell is
    // formatted by shared code and not by a copy of its rules.
    return DeviationText(value.is_null() ? kMissingValue : value.get<double>());
}

TEST_P(QcDialogTest, TheStatisticsViewTheJsonAndTheReportShowTheSameAdvice)
{
    std::vector<std::string> arguments = {GetParam().method, project_.string(), "--curve", "GR", "--grade", "1",
                                          "--result", "GR_QC", "--json", "--analyse-only"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const CliResult result = RunCliUnderLang("", arguments); // the notes in the dialog's language
    ASSERT_EQ(result.status, 0) << result.err;
    const json advice = json::parse(result.out)["advice"];

    CDialogScript script = Work();
    script.PickRadio(kRadioViewStatistics);
    IGridCtrl& table = script.Grid(kGridStatistics);
    // The advice columns follow the statistics, so their position comes from the number of
    // headings and moves along when a statistic is added.
    const int first = static_cast<int>(StatisticsHeadings().size());
    ASSERT_EQ(table.GetColumnCount(), first + static_cast<int>(AdviceHeadings().size()));
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(advice["wells"].size()) + 2);
    for (std::size_t w = 0; w < advice["wells"].size(); ++w) {
        const json& well = advice["wells"][w];
        const int row = static_cast<int>(w) + 1;
        SCOPED_TRACE(well["name"].get<std::string>());
        EXPECT_EQ(table.GetItemText(row, 0), well["name"]);
        EXPECT_EQ(table.GetItemText(row, first), DeviationCell(well["deviation"]));
        EXPECT_EQ(table.GetItemText(row, first + 1), DeviationCell(well["neighbour_deviation"]));
        EXPECT_EQ(table.GetItemText(row, first + 2), (well["verdict"].is_null() ? std::string() : well["verdict"].get<std::string>()));
        EXPECT_EQ(table.GetItemText(row, first + 3), DeviationCell(well["after_deviation"]));
        EXPECT_EQ(table.GetItemText(row, first + 4), (well["after_verdict"].is_null() ? std::string() : well["after_verdict"].get<std::string>()));
        // A well that is no candidate shows 否, otherwise its rank comes first in the cell.
        const std::string rank = well["key_candidate_rank"].is_null() ? std::string("否")
                                                                      : std::to_string(well["key_candidate_rank"].get<int>());
        if (GetParam().keyWells) {
            // rfind from position 0 can only match at the start, so this tests a prefix: the cell
            // may go on after the rank.
            EXPECT_EQ(table.GetItemText(row, first + 5).rfind(rank, 0), 0u);
        } else {
            EXPECT_EQ(table.GetItemText(row, first + 5), "") << "the trend has no key wells";
        }
        EXPECT_EQ(table.GetItemText(row, first + 6).find("峰值不唯一") != std::string::npos,
                  well["peak_not_unique"].get<bool>());
    }
    std::string notes;
    // The notes stand in one cell of the last row, joined by a full-width semicolon; in the report
    // each is a list item of its own.
    for (const json& note : advice["notes"])
        notes += (notes.empty() ? "" : "；") + note.get<std::string>();
    EXPECT_EQ(table.GetItemText(table.GetRowCount() - 1, first + 6), notes);

    // The report prints the view's cells, rounded for reading, and the notes.
    CQtPictureMaker pictures;
    // The toolkit is given the address of a local object, so it is set back to null after the
    // report is written and before pictures goes out of scope.
    toolkit_.SetPictureMaker(&pictures);
    const fs::path report = project_.parent_path() / (std::string(GetParam().method) + "-advice.html");
    // Queued before the click, because the button asks for the file name at once.
    toolkit_.QueueSaveFileAnswer(report.string());
    script.Click(kButtonReport);
    toolkit_.SetPictureMaker(nullptr);
    const std::string html = ReadFile(report);
    ASSERT_FALSE(html.empty());
    // Leaves out the headings and the last row, which holds the spread and not a well.
    for (int row = 1; row + 1 < table.GetRowCount(); ++row) {
        std::string cells = "<tr><td>" + table.GetItemText(row, 0) + "</td>";
        for (int column = first; column < table.GetColumnCount(); ++column)
            cells += "<td>" + ReportCellText(table.GetItemText(row, column)) + "</td>";
        // The closing tag is part of the search, so the advice cells have to be the whole row, in
        // order.
        EXPECT_NE(html.find(cells + "</tr>"), std::string::npos) << cells;
    }
    for (const json& note : advice["notes"])
        EXPECT_NE(html.find("<li>" + note.get<std::string>() + "</li>"), std::string::npos) << note;
}

TEST_P(QcDialogTest, TheReportButtonWritesAReportTheStrictCheckerAccepts)
{
    CQtPictureMaker pictures;
    toolkit_.SetPictureMaker(&pictures);
    Work();
    const fs::path report = project_.parent_path() / (std::string(GetParam().method) + "-button.html");
    toolkit_.QueueSaveFileAnswer(report.string());
    CDialogScript::Of(*dialog_).Click(kButtonReport);
    toolkit_.SetPictureMaker(nullptr);
    ASSERT_FALSE(toolkit_.FileDialogs().empty());
    // The proposed file lies in the project folder and is named after the result and the method,
    // such as GR_QC_直方图法.html.
    EXPECT_EQ(toolkit_.FileDialogs().back().options.proposedName,
              (project_ / (std::string("GR_QC_") + GetParam().title + ".html")).string());
    ASSERT_TRUE(fs::is_regular_file(report)) << ::testing::PrintToString(MessageTexts());
    EXPECT_EQ(MessageTexts().back(), "报告已保存到 " + report.string());
    const std::string command = "/usr/bin/python3 '" +
                                (fs::path(CURVESTD_SOURCE_DIR) / "tests/cli/check_report.py").string() + "' '" +
                                report.string() + "' 曲线类型 结果名称 界限点+厚度 标准化";
    // system returns 0 only when the checker could be started and ended with success, so a missing
    // Python also fails here.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string html = ReadFile(report);
    EXPECT_NE(html.find("<figure class=\"track\">"), std::string::npos) << "a track per corrected well";
    EXPECT_NE(html.find(std::string("曲线标准化 ") + GetParam().title), std::string::npos);
}

// The report shows the field: the row the user stands on is not drawn on top of it.
TEST_P(QcDialogTest, TheReportsChartsDoNotDependOnTheSelectedRow)
{
    CQtPictureMaker pictures;
    toolkit_.SetPictureMaker(&pictures);
    CDialogScript script = Work();
    // Writes a report and cuts out the text from the first figure to the end of its section, so
    // differences elsewhere in the page do not count. A report without a figure gives an empty
    // string.
    const auto charts = [&](const char* name) {
        const fs::path report = project_.parent_path() / name;
        toolkit_.QueueSaveFileAnswer(report.string());
        script.Click(kButtonReport);
        const std::string html = ReadFile(report);
        const std::size_t start = html.find("<figure>");
        return start == std::string::npos ? std::string() : html.substr(start, html.find("</section>", start) - start);
    };
    const std::string unselected = charts("unselected.html");
    // The control: two reports with nothing changed between them must agree, or the comparison
    // with a selected row would say nothing about the selection.
    EXPECT_TRUE(charts("again.html") == unselected) << "the same dialog draws the same report";
    script.SelectRow(kGridWell, 3);
    const std::string selected = charts("selected.html");
    toolkit_.SetPictureMaker(nullptr);
    // Two empty strings would be equal as well, so the cut-out has to hold something.
    ASSERT_FALSE(unselected.empty());
    EXPECT_TRUE(unselected == selected) << "the charts differ with row 3 selected";
}

TEST_P(QcDialogTest, WithoutPicturesTheReportIsRefusedWithTheReason)
{
    // No picture maker is set in this test, which is what makes the report fail.
    Work();
    const fs::path report = project_.parent_path() / "refused.html";
    toolkit_.QueueSaveFileAnswer(report.string());
    CDialogScript::Of(*dialog_).Click(kButtonReport);
    // The refusal leaves no file behind, not even a partial one.
    EXPECT_FALSE(fs::exists(report));
    ASSERT_FALSE(toolkit_.Messages().empty());
    EXPECT_EQ(toolkit_.Messages().back().icon, MessageIcon::Error);
    EXPECT_EQ(MessageTexts().back(), "报告未能保存：" + report.string() + "\n此程序不能绘图");
}

std::vector<std::string> DrawnTexts(const CRecordingDeviceContext& dc)
{
    std::vector<std::string> texts;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        texts.push_back(op.text);
    return texts;
}

bool DrewWithPen(const CRecordingDeviceContext& dc, RgbColour colour)
{
    // Looks at the pens that were selected, so a colour counts as soon as a pen of that colour is
    // taken up.
    const auto pens = dc.OpsOfKind(DrawOpKind::SelectPen);
    return std::any_of(pens.begin(), pens.end(), [&](const DrawOp& op) { return op.pen.colour == colour; });
}

TEST_P(QcDialogTest, TheTrackShowsTheSelectedRowsWellAndAnotherRowRedrawsIt)
{
    CDialogScript script = Work();
    script.PickRadio(kRadioViewTrack);
    IGridCtrl& grid = script.Grid(kGridWell);
    const std::string third = grid.GetItemText(3, 0);
    const std::string fifth = grid.GetItemText(5, 0);

    // Only the difference matters, since opening the dialog and changing the view may have asked
    // for repaints already.
    const int repaints = script.DialogRepaintRequests();
    script.SelectRow(kGridWell, 3);
    EXPECT_GT(script.DialogRepaintRequests(), repaints);
    // Each painting gets a recorder of its own, so the texts of one row cannot be found in the
    // drawing of the next.
    CRecordingDeviceContext dc(400, 500);
    script.Paint(kPictureArea, dc);
    std::vector<std::string> texts = DrawnTexts(dc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), third), texts.end());
    EXPECT_TRUE(DrewWithPen(dc, kTrackSourceColour));
    EXPECT_TRUE(DrewWithPen(dc, kTrackResultColour)) << "the corrected well's result";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "标准层"), texts.end()) << "its picks are named";

    script.SelectRow(kGridWell, 5);
    CRecordingDeviceContext again(400, 500);
    script.Paint(kPictureArea, again);
    texts = DrawnTexts(again);
    EXPECT_NE(std::find(texts.begin(), texts.end(), fifth), texts.end());
    // The first well's name has to be gone: the track shows the selected well alone.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), third), texts.end());

    // The chart view draws the chart again, not the track.
    script.PickRadio(kRadioViewChart);
    CRecordingDeviceContext chart(400, 500);
    script.Paint(kPictureArea, chart);
    // The result's pen appears in the track and not in the chart, so its absence tells the two
    // views apart.
    EXPECT_FALSE(DrewWithPen(chart, kTrackResultColour));
}

// The casts hold because SetUp passes its own object, which is a QcDialogTest. The trend has no
// key wells, so its options name a feature instead of --key.
const QcDialog kDialogs[] = {
    {"histogram", "直方图法", [](DialogTest& t) { return static_cast<QcDialogTest&>(t).OpenDialog<CStandardHistogramDlg>(); },
     {"--thick", "标准层", "18", "--key", "W1"}, true},
    {"meanvar", "均值方差法", [](DialogTest& t) { return static_cast<QcDialogTest&>(t).OpenDialog<CStandardMeanVarianceDlg>(); },
     {"--thick", "标准层", "18", "--key", "W1"}, true},
    {"twopoint", "两点法", [](DialogTest& t) { return static_cast<QcDialogTest&>(t).OpenDialog<CStandardTwoPointDlg>(); },
     {"--thick", "标准层", "18", "--key", "W1"}, true},
    {"trend", "趋势面法", [](DialogTest& t) { return static_cast<QcDialogTest&>(t).OpenDialog<CStandardTrendSurfaceDlg>(); },
     {"--thick", "标准层", "18", "--feature", "mean"}, false},
};

// The method becomes the last part of each test's name, which may hold only letters, digits and
// underscores; the Chinese titles would not do.
INSTANTIATE_TEST_SUITE_P(Dialogs, QcDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.method); });

} // namespace
} // namespace dialogtest
