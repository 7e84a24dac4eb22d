// 保存为Xls of every dialog: the workbooks are read back with xlrd by the checker of
// the xls writer's tests (log warnings count as failures), against tables the test derives
// from the dialogs' well tables on its own.
#include "TrendFieldFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"

using namespace host;

using namespace dialogtest;

namespace {

namespace fs = std::filesystem;
using D = CStandardTrendSurfaceDlg;

// How a grid cell's text becomes the cell expected in the workbook: Text is taken as it stands,
// Flag turns into a tick or an empty text, Number into a number or an empty cell.
enum class Kind { Text, Flag, Number };

// One sheet column: its heading, the grid column its values come from and the reading of their
// text. The order within the vector is the order in the sheet, so the grid index may skip.
struct Expected {
    const char* name;
    int column;
    Kind kind;
};

const std::vector<Expected> kTrendColumns = {
    {"井名", 0, Kind::Text},       {"选择", 1, Kind::Flag},       {"标准层", 2, Kind::Text},
    {"起始深度", 3, Kind::Number}, {"终止深度", 4, Kind::Number}, {"特征值", 5, Kind::Number},
    {"校正值", 6, Kind::Number},
};

// The six columns shared by the key well methods, then one number column for each result. Grid
// column 1 has no place in the sheet. Results are counted on from grid column 7: {"低值", "高值"}
// become grid columns 7 and 8.
std::vector<Expected> KeyWellColumns(std::vector<const char*> results)
{
    std::vector<Expected> columns = {
        {"井名", 0, Kind::Text},       {"关键井", 2, Kind::Flag},     {"被校正井", 3, Kind::Flag},
        {"标准层", 4, Kind::Text},     {"起始深度", 5, Kind::Number}, {"终止深度", 6, Kind::Number},
    };
    int column = 7;
    for (const char* result : results)
        columns.push_back({result, column++, Kind::Number});
    return columns;
}

// What the checker expects of one cell: the empty cell is NULL, numbers as the C library
// reads the text.
nlohmann::json ExpectedCell(const std::string& text, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return {{"text", text}};
    case Kind::Flag:
        // An unset flag is a text cell holding the empty string, not the NULL that an empty number
        // gives.
        return {{"text", text == "TRUE" ? "√" : ""}};
    case Kind::Number:
        break;
    }
    // Needed before the conversion, as strtod turns "" into 0 and the test would then ask for a
    // zero where the sheet has no value.
    if (text.empty())
        return nullptr;
    return {{"number", std::strtod(text.c_str(), nullptr)}};
}

// Reads the grid as it is at the time of the call, so call it after the last edit or analysis that
// the export should show. minStats only travels with the table here; WithQcSheet moves it to the
// outer level.
nlohmann::json ExpectedTable(IGridCtrl& grid, const std::vector<Expected>& columns, const nlohmann::json& minStats)
{
    nlohmann::json names = nlohmann::json::array();
    for (const Expected& column : columns)
        names.push_back(column.name);
    nlohmann::json rows = nlohmann::json::array();
    // Row 0 holds the headings.
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        nlohmann::json cells = nlohmann::json::array();
        for (const Expected& column : columns)
            cells.push_back(ExpectedCell(grid.GetItemText(row, column.column), column.kind));
        rows.push_back(std::move(cells));
    }
    return {{"name", "KeyWellStandardLayer"}, {"columns", names}, {"rows", rows}, {"min_stats", minStats}};
}

// The second sheet as the statistics give it: every used well's before and after, then the
// spread of the medians under the two P50 columns.
nlohmann::json ExpectedQcSheet(const CurveStandardSpace::FieldQc& qc)
{
    // The braces make an array of one string, to which the two loops add 2 × 6 names: 13 columns,
    // with the before values at 1 to 6 and the after values at 7 to 12.
    nlohmann::json columns = {"井名"};
    for (const char* when : {"校正前", "校正后"})
        for (const char* what : {"样点数", "均值", "标准差", "P10", "P50", "P90"})
            columns.push_back(std::string(when) + what);
    const auto number = [](double v) { return IsMissingValue(v) ? nlohmann::json(nullptr) : nlohmann::json{{"number", v}}; };
    const auto add = [&](nlohmann::json& row, const CurveStandardSpace::SampleStatistics& s) {
        // The order must match the six names above. N is cast because the braced list needs a
        // single type.
        for (double v : {static_cast<double>(s.N), s.Mean, s.Std, s.P10, s.P50, s.P90})
            row.push_back(number(v));
    };
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& well : qc.Wells) {
        // Three levels of braces: a pair, the object made of it, and the array holding that
        // object. One level less would give an object, to which no further cells can be pushed.
        nlohmann::json row = {{{"text", well.Name}}};
        add(row, well.Before);
        add(row, well.After);
        rows.push_back(std::move(row));
    }
    // Parentheses matter: this is an array of 13 nulls, while braces would give the two elements
    // 13 and null.
    nlohmann::json spread(columns.size(), nullptr);
    spread[0] = {{"text", "P50离散度"}};
    // P50 is the fifth of the six statistics, so it is column 5 before and 6 + 5 = 11 after. The
    // other cells of this row stay empty.
    spread[5] = number(qc.SpreadBefore);
    spread[11] = number(qc.SpreadAfter);
    rows.push_back(std::move(spread));
    return {{"name", "QC"}, {"columns", columns}, {"rows", rows}};
}

// The well table's sheet, then the statistics of the dialog's facade.
template <class Dialog>
nlohmann::json WithQcSheet(nlohmann::json table, Dialog& dialog)
{
    // Taken out before the erase, since the minimums concern the whole workbook and not one sheet.
    // Statistics() is asked for at this point too, so the dialog must still be in the state it was
    // exported in.
    nlohmann::json minStats = table["min_stats"];
    table.erase("min_stats");
    return {{"sheets", {table, ExpectedQcSheet(dialog.Facade()->Statistics())}}, {"min_stats", minStats}};
}

// A file that cannot be opened reads as the empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a folder of its own, drives the export through the scripted file dialog and
// hands the workbook to the Python checker together with the expected tables as JSON.
class ExcelExport : public TrendDialogTest {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir_ = fs::temp_directory_path() / ("curvestd-dlg-xls-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an interrupted run is emptied
        // first. Removing a path that does not exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Presses 保存为Xls with the file dialog answered by name (in the test's folder).
    fs::path Export(CDialog& dialog, const std::string& name)
    {
        // The answer has to be queued before the click, because the file dialog is answered while
        // the click is being handled. The path returned is that of the last file opened, as a test
        // may export several times; it is empty when none was opened.
        toolkit_.QueueSaveFileAnswer((dir_ / name).string());
        CDialogScript::Of(dialog).Click(kButtonSaveToExcel);
        return toolkit_.OpenedFiles().empty() ? fs::path() : fs::path(toolkit_.OpenedFiles().back());
    }

    ::testing::AssertionResult ReadsBackAs(const fs::path& xls, const nlohmann::json& expected)
    {
        const fs::path expectedFile = dir_ / "expected.json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // checker started below finds the complete file.
        std::ofstream(expectedFile) << expected.dump();
        const fs::path report = dir_ / "report.txt";
        const fs::path checker = fs::path(CURVESTD_SOURCE_DIR) / "tests/host/xls/check_xls.py";
        const auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
        // Output and errors both go to the report, which becomes the failure text when the command
        // ends with anything but 0.
        const std::string command = "/usr/bin/python3 " + quoted(checker) + " " + quoted(xls) + " " +
                                    quoted(expectedFile) + " > " + quoted(report) + " 2>&1";
        if (std::system(command.c_str()) != 0)
            return ::testing::AssertionFailure() << ReadFile(report);
        return ::testing::AssertionSuccess();
    }

    fs::path dir_;
};

TEST_F(ExcelExport, TrendTableHasThreeTextAndFourNumberColumns)
{
    std::vector<PlacedWell> wells = SixWells();
    // An apostrophe and a Chinese character in one name must both come back unchanged.
    wells[1].name = "O'Brien-1井";
    OpenOn(wells);
    SelectLayerAndMean();
    auto script = Script();
    script.Click(kButtonAnalyse);
    script.ClickCheckCell(kGridWell, 3, D::kSelectColumn); // C not selected: its flag is empty
    script.Click(kButtonAnalyse);
    // Row 4 loses its start depth and must give an empty number cell; row 5 gets a depth with five
    // decimals. The analysis is run again afterwards, so grid and statistics both belong to the
    // edited table.
    script.EditCell(kGridWell, 4, D::kStartColumn, "");
    script.EditCell(kGridWell, 5, D::kStartColumn, "0.12345");
    script.Click(kButtonAnalyse);
    IGridCtrl& grid = script.Grid(kGridWell);
    // Together with the next check this makes sure that the table really holds an unset flag and a
    // calculated number before it is compared.
    ASSERT_EQ(grid.GetItemText(3, D::kSelectColumn), "FALSE");
    ASSERT_FALSE(grid.GetItemText(1, D::kCorrectionColumn).empty());

    const fs::path opened = Export(*dialog_, "trend.XLS");
    EXPECT_EQ(opened, dir_ / "trend.XLS") << "an extension in any case is kept";
    ASSERT_EQ(toolkit_.FileDialogs().size(), 1u);
    const SaveFileOptions& options = toolkit_.FileDialogs()[0].options;
    EXPECT_EQ(options.filter, "Microsoft Office Excel 工作簿(*.xls)|*.xls||");
    EXPECT_EQ(options.defaultExtension, "xls");
    // A store built in code has no project folder: the bare suggested name.
    EXPECT_EQ(options.proposedName, dialog_->GetResultName() + "_趋势面法.xls");
    EXPECT_TRUE(options.promptOverwrite);
    EXPECT_TRUE(ReadsBackAs(opened, WithQcSheet(ExpectedTable(grid, kTrendColumns, nlohmann::json::object()), *dialog_)));
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    EXPECT_EQ(toolkit_.Messages()[0].text, "井表已保存到 " + opened.string()) << "the file written is named";
    EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Information);
}

TEST_F(ExcelExport, TwoThousandWellsSpanTheStringTableOverContinueRecords)
{
    std::vector<PlacedWell> wells;
    for (int i = 0; i < 2000; ++i)
        wells.push_back({"红山井区-" + std::to_string(i) + "号", i * 10.0, (i % 37) * 10.0, {1.0 * i, 2.0 * i}});
    OpenOn(wells);
    auto script = Script();
    script.EditCell(kGridWell, 1, D::kLayerColumn, "S1");
    const fs::path opened = Export(*dialog_, "many");
    // A name typed without an extension gets the default one.
    EXPECT_EQ(opened, dir_ / "many.xls");
    // The minimums keep the test from passing on a string table that fits into one record.
    EXPECT_TRUE(ReadsBackAs(opened, WithQcSheet(ExpectedTable(script.Grid(kGridWell), kTrendColumns,
                                                              {{"sst_records", 2}, {"spanning", 1}}),
                                                *dialog_)));
}

TEST_F(ExcelExport, KeyWellTablesHaveFourTextColumnsAndTheirNumberColumns)
{
    const std::vector<Pick> layer = {{"L1", 0, 1000}};
    // Install takes the store over, so each of the three dialogs needs a newly built one.
    const auto field = [&] {
        return MakeField({{"K", {10, 20, 30}, layer}, {"A'1", {1, 2, 3.123456}, layer}, {"U", {5}, layer}}, {"L1"});
    };
    // K in row 1 is the key well, A'1 in row 2 is corrected, and U in row 3 has neither flag. U's
    // emptied start depth gives the table an empty number cell.
    const auto work = [&](CDialog& dialog) {
        auto script = CDialogScript::Of(dialog);
        script.EditCell(kGridWell, 1, 4, "L1");
        Flag(script, 1, 2);
        Flag(script, 2, 3);
        script.EditCell(kGridWell, 3, 5, "");
        script.Click(kButtonAnalyse);
    };

    Install(field());
    auto histogram = Open<CStandardHistogramDlg>();
    work(*histogram);
    const fs::path histogramFile = Export(*histogram, "histogram");
    EXPECT_TRUE(ReadsBackAs(histogramFile, WithQcSheet(ExpectedTable(CDialogScript::Of(*histogram).Grid(kGridWell),
                                                                     KeyWellColumns({"校正量"}), nlohmann::json::object()),
                                                       *histogram)));
    // A'1 is corrected: its window's samples 1, 2, 3.123456 before, shifted after.
    const auto qc = histogram->Facade()->Statistics();
    // K and A'1 only: U is in the well table but, being unflagged, not in the statistics.
    ASSERT_EQ(qc.Wells.size(), 2u);
    EXPECT_EQ(qc.Wells[1].Before.N, 3);
    EXPECT_DOUBLE_EQ(qc.Wells[1].Before.P50, 2.0);
    EXPECT_NE(qc.Wells[1].After.P50, qc.Wells[1].Before.P50);

    Install(field());
    auto meanVariance = Open<CStandardMeanVarianceDlg>();
    work(*meanVariance);
    IGridCtrl& grid = CDialogScript::Of(*meanVariance).Grid(kGridWell);
    ASSERT_FALSE(grid.GetItemText(2, 7).empty()) << "the mean is exported";
    const fs::path meanFile = Export(*meanVariance, "meanvar");
    EXPECT_TRUE(ReadsBackAs(meanFile, WithQcSheet(ExpectedTable(grid, KeyWellColumns({"均值"}), nlohmann::json::object()),
                                                  *meanVariance)));
    ASSERT_FALSE(toolkit_.Messages().empty());
    EXPECT_EQ(toolkit_.Messages().back().text, "井表已保存到 " + meanFile.string());

    Install(field());
    auto twoPoint = Open<CStandardTwoPointDlg>();
    work(*twoPoint);
    IGridCtrl& twoPointGrid = CDialogScript::Of(*twoPoint).Grid(kGridWell);
    // 2 + 0.9 · 1.123456 = 3.0111104, shown in the grid as 3.01111. The expected number is read
    // from that text.
    ASSERT_EQ(twoPointGrid.GetItemText(2, 8), "3.01111") << "A'1's high value 2 + 0.9 · 1.123456, past four decimals";
    const fs::path twoPointFile = Export(*twoPoint, "twopoint");
    EXPECT_TRUE(ReadsBackAs(twoPointFile,
                            WithQcSheet(ExpectedTable(twoPointGrid, KeyWellColumns({"低值", "高值"}),
                                                      nlohmann::json::object()),
                                        *twoPoint)));
    EXPECT_EQ(toolkit_.Messages().back().text, "井表已保存到 " + twoPointFile.string());
}

TEST_F(ExcelExport, AFailedExportTellsTheFileAndTheReasonAndOpensNothing)
{
    OpenOn(SixWells());
    const fs::path target = dir_ / "no-such-folder" / "table.xls";
    Export(*dialog_, "no-such-folder/table");
    EXPECT_TRUE(toolkit_.OpenedFiles().empty());
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    const std::string& text = toolkit_.Messages()[0].text;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("Excel文件未能保存：", 0), 0u) << text;
    EXPECT_NE(text.find(target.string()), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;

    // A cancelled file dialog does nothing.
    toolkit_.ClearMessages();
    // The one queued answer was used up by the export above; without another the file dialog comes
    // back cancelled.
    CDialogScript::Of(*dialog_).Click(kButtonSaveToExcel);
    EXPECT_TRUE(toolkit_.Messages().empty());
    // Neither attempt left a file behind, and the missing folder was not created.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST(CoverToSqlNum, ReadsTheLongestLeadingDecimalNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that does not fit: "  -3.5e2x" skips the blanks, drops
    // the x and gives -3.5 · 100 = -350. An exponent without digits is ignored, so "1e+" is 1.
    // Unlike strtod, "0x10" and "inf" count as 0. Too large a number becomes infinity, too small a
    // one 0. Text without a number is 0, even a single blank; only the empty text, checked below,
    // gives no number.
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"12.5", 12.5},   {"  -3.5e2x", -350}, {"1e", 1},      {"1e+", 1},   {".5", 0.5},     {"5.", 5},
        {"+4", 4},        {"abc", 0},          {"-", 0},       {".", 0},     {" ", 0},        {"0x10", 0},
        {"inf", 0},       {"1e999", inf},      {"-1e999", -inf}, {"1e-999", 0}, {"1000.12345", 1000.12345},
    };
    // The member each dialog has.
    for (const auto cover : {&D::CoverToSqlNum, &CStandardHistogramDlg::CoverToSqlNum,
                             &CStandardMeanVarianceDlg::CoverToSqlNum, &CStandardTwoPointDlg::CoverToSqlNum}) {
        for (const auto& c : cases) {
            XlsCell cell;
            cover(c.text, cell);
            ASSERT_TRUE(std::holds_alternative<double>(cell)) << c.text;
            EXPECT_EQ(std::get<double>(cell), c.number) << c.text;
        }
        // Starts out as a number, so the call has to clear the cell and cannot pass by leaving it
        // alone.
        XlsCell empty = 1.0;
        cover("", empty);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(empty));
    }
}

} // namespace
