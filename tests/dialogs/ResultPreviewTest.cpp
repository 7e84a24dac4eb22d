// 校正后 shows what 标准化 then writes: on a copy of the demo field, every corrected well's
// previewed histogram has the bins and counts of its written result curve read back from
// its file, for each key-well method, with a correction edited by hand.
#include "DialogFixture.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "charts/ResultHistogramChart.h"
#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/draw/RecordingDeviceContext.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;
namespace fs = std::filesystem;

namespace {

constexpr const char* kResult = "GR_QC";

// Runs the same checks for each key-well dialog on a throwaway copy of the demo field, because 标准化
// writes into the well files. Choose() sets up and analyses the run;
// ExpectPreviewIsWhatIsWritten() then takes the previews, writes the curves and compares the two.
template <class Dialog>
class ResultPreview : public DialogTest {
protected:
    void SetUp() override
    {
        // The random number keeps runs apart that go on at the same time. Each test gets its own
        // copy, so curves written by one dialog are not found by the next.
        folder_ = fs::temp_directory_path() / ("curvestd-preview-" + std::to_string(std::random_device{}()));
        fs::copy(fs::path(CURVESTD_SOURCE_DIR) / "demo" / "field", folder_, fs::copy_options::recursive);
        ProjectOpenResult opened = OpenProjectFolder(folder_);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        Install(std::move(opened.store));
        dialog_ = this->template Open<Dialog>();
    }
    void TearDown() override
    {
        // The dialog goes first, so that it no longer exists when the folder behind its wells is
        // removed.
        dialog_.reset();
        fs::remove_all(folder_);
    }

    // GR over 标准层 of grade 一级, the first two wells as key wells, the others corrected.
    void Choose()
    {
        auto script = CDialogScript::Of(*dialog_);
        script.SelectEntry(kComboCurve, "GR");
        script.SelectEntry(kComboLayerGrade, "一级");
        script.EditCell(kGridWell, 1, 4, "标准层");
        Flag(script, 1, 2);
        Flag(script, 2, 2);
        IGridCtrl& grid = script.Grid(kGridWell);
        // The row count includes the header, so the last well has the row GetRowCount() - 1. Rows
        // 1 and 2 are the key wells, hence the start at 3.
        for (int row = 3; row < grid.GetRowCount(); ++row)
            Flag(script, row, 3);
        script.TypeText(kEditResultName, kResult);
        script.Click(kButtonAnalyse);
    }

    // The written result curve of each corrected well, read back from its file and binned
    // with the bins of that well's chart.
    void ExpectPreviewIsWhatIsWritten()
    {
        // The previews are computed and stored before 标准化 is clicked. Taken after the click they
        // could no longer show that the preview foretells what is written.
        dialog_->PreviewCorrections();
        CStandardFacade& facade = *dialog_->Facade();
        std::vector<BinnedSamples> previews;
        for (int i = 0; i < facade.WellCount; ++i)
            previews.push_back(facade.ResultHistogram(i));

        CDialogScript::Of(*dialog_).Click(kButtonRevise);
        // The folder is opened a second time into a store of its own, so the values compared come
        // from the files and not from the dialog's wells in memory.
        ProjectOpenResult reread = OpenProjectFolder(folder_);
        ASSERT_NE(reread.store, nullptr) << reread.error;
        // Both counts guard against a test that passes without having looked at anything: compared
        // counts wells whose written curve has samples in the bins, moved those whose histogram
        // differs from the one before the correction.
        int compared = 0;
        int moved = 0;
        for (int i = 0; i < facade.WellCount; ++i) {
            const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
            if (record.Role != kRoleCorrected)
                continue;
            CWellLog* log = reread.store->GetWellLog(record.WellName);
            const CWellLogColumn* written = log != nullptr ? log->GetColumn(kResult) : nullptr;
            // A corrected well may end up without a result curve. Its preview must then be empty
            // as well, and there is nothing further to compare.
            if (written == nullptr) {
                EXPECT_EQ(previews[i].Total, 0) << record.WellName << " gets no curve, so no preview";
                continue;
            }
            // The written curve is sorted into the bins of the well's own chart. With other bin
            // limits the centres and counts could differ although the values agree. The values
            // read are already corrected, so the last argument stays empty.
            const auto& layout = static_cast<const CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(i));
            const BinnedSamples read = BinMappedSamples(layout, written->GetDepthBuf(), written->GetDataBuf(),
                                                        static_cast<std::size_t>(written->GetCount()), {});
            EXPECT_EQ(previews[i].Centres, read.Centres) << record.WellName;
            EXPECT_EQ(previews[i].Counts, read.Counts) << record.WellName;
            compared += read.Total > 0;
            // Percentages are compared as whole millionths, which keeps rounding noise in the last
            // digits from counting as a change: 12.3456789 becomes 12345678.
            std::vector<long long> before;
            for (const HistogramBin& bin : layout.Bins())
                before.push_back(static_cast<long long>(bin.Percentage * 1e6));
            std::vector<long long> after;
            for (const HistogramBin& bin : previews[i].Percentages())
                after.push_back(static_cast<long long>(bin.Percentage * 1e6));
            moved += before != after;
        }
        EXPECT_GE(compared, 8);
        EXPECT_GT(moved, 0) << "the correction changed some histogram";
    }

    fs::path folder_;
    std::unique_ptr<Dialog> dialog_;
};

using Dialogs = ::testing::Types<CStandardHistogramDlg, CStandardMeanVarianceDlg, CStandardTwoPointDlg>;
// Each typed test below is built and run once per dialog in the list, so two tests make six runs.
TYPED_TEST_SUITE(ResultPreview, Dialogs);

TYPED_TEST(ResultPreview, AfterCorrectionIsTheHistogramOfTheWrittenCurve)
{
    // The fixture is a base class that depends on the type parameter, so its members are reached
    // through this->. A bare Choose() would not be found.
    this->Choose();
    // A correction changed by hand previews too.
    auto script = CDialogScript::Of(*this->dialog_);
    // Edited after Choose(), whose analysis fills the correction column. Row 4 is the second
    // corrected well, since the corrected wells start at row 3.
    script.EditCell(kGridWell, 4, CHistogramChartDlg::kResultColumn, "7.25");
    this->ExpectPreviewIsWhatIsWritten();
}

// The dialog opens in the view before correction, so the radio button has to be picked before
// painting. The recorded pens then tell the curves apart: exactly one thick black pen for the
// reference, and the result pen width for the corrected wells.
TYPED_TEST(ResultPreview, TheAfterViewDrawsTheCorrectedWellsAndAThickReference)
{
    this->Choose();
    auto script = CDialogScript::Of(*this->dialog_);
    EXPECT_TRUE(script.IsChecked(kRadioBeforeCorrection));
    script.PickRadio(kRadioAfterCorrection);
    CRecordingDeviceContext dc(600, 500);
    script.Paint(kPictureArea, dc);
    int thickBlack = 0;
    int wells = 0;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::SelectPen)) {
        // The comparison yields 0 or 1 and is added as a number, so the two sums count the
        // matching pen selections.
        thickBlack += op.pen == SolidPen{kReferencePenWidth, kBlack};
        wells += op.pen.width == kResultWellPenWidth;
    }
    EXPECT_EQ(thickBlack, 1);
    EXPECT_GE(wells, 8);
    // 文10-3 has no window, gets no curve and so is not named.
    std::vector<std::string> names;
    const auto chart = this->dialog_->ResultChart();
    for (const LegendEntry& entry : chart->Legend)
        names.push_back(entry.Name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "文10-3"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "W2"), 1);
    EXPECT_EQ(names.back(), "关键井");
}

} // namespace

namespace {

class ChartDecoration : public DialogTest {};

std::vector<std::string> LegendTexts(const CDrawManager& chart)
{
    std::vector<std::string> names;
    for (const LegendEntry& entry : chart.Legend)
        names.push_back(entry.Name);
    return names;
}

// Twenty wells taking part is the last number at which the legend names them all; with the
// twenty-first it falls back to the key wells. The same field is used for both sides of the limit
// by flagging one more row.
TEST_F(ChartDecoration, AxisTitlesAndALegendThatKeepsToTheKeyWellsBeyondTwentyWells)
{
    std::vector<std::pair<std::string, std::vector<double>>> others;
    // Nineteen wells C0 to C18 follow K1 to K3, so the grid has 22 wells. C0 is in row 4, C16 in
    // row 20 and C17 in row 21.
    for (int i = 0; i < 19; ++i)
        others.push_back({"C" + std::to_string(i), {1.0 + i, 2.0 + i}});
    Install(KeyWellField(others));
    // The unit is set before the dialog opens; the axis title joins it to the curve name as GR
    // (API).
    CWellDataManager::Instance()->GetWellLog("K1")->GetColumn("GR")->SetUnit("API");
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, 4, "L1");
    Flag(script, 1, 2);
    Flag(script, 2, 2);
    for (int row = 3; row <= 20; ++row) // K3 and 17 more: 20 wells with the key wells
        Flag(script, row, 3);
    script.Click(kButtonAnalyse);

    CDrawManager& before = *dialog->Facade()->DrawManager;
    dialog->DecorateChart(before, false);
    EXPECT_EQ(before.HorizontalTitle, "GR (API)");
    EXPECT_EQ(before.VerticalTitle, "频率(%)");
    EXPECT_EQ(before.Legend.size(), 20u);
    // A legend entry has the colour of its well's cell in the grid, so chart and table can be
    // matched by eye.
    EXPECT_EQ(before.Legend[0].Colour, script.Grid(kGridWell).GetItemBkColour(1, 1));
    EXPECT_EQ(LegendTexts(*dialog->ResultChart()).back(), "关键井");

    Flag(script, 21, 3); // the 21st well: only the key wells are named
    // Flagging a row does not by itself renew the legend held in this chart, so it is decorated
    // again. In the chart after correction the key wells share the one entry 关键井.
    dialog->DecorateChart(before, false);
    EXPECT_EQ(LegendTexts(before), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(LegendTexts(*dialog->ResultChart()), std::vector<std::string>{"关键井"});

    // The titles and every name are drawn.
    CRecordingDeviceContext dc(600, 500);
    script.Paint(kPictureArea, dc);
    std::vector<std::string> texts;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        texts.push_back(op.text);
    for (const char* text : {"GR (API)", "频率(%)", "K1", "K2"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

} // namespace

namespace {

class SelectedRowChart : public DialogTest {};

// The wells' pens in the order the chart selected them, the frame's and the axes' left out.
std::vector<SolidPen> WellPens(const CRecordingDeviceContext& dc)
{
    std::vector<SolidPen> pens;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::SelectPen))
        if (op.pen.colour != kBlack)
            pens.push_back(op.pen);
    return pens;
}

// Checks the highlight in both views: first a paint that gives the usual pen width, then one with
// C2 selected. C1 to C3 are in rows 4 to 6 below the three key wells, of which only K1 takes part.
TEST_F(SelectedRowChart, TheSelectedRowsWellIsDrawnLastWithAWiderPenAndMarkedInTheLegend)
{
    Install(KeyWellField({{"C1", {12, 22}}, {"C2", {14, 24}}, {"C3", {16, 26}}}));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, 4, "L1");
    Flag(script, 1, 2);
    for (int row = 4; row <= 6; ++row)
        Flag(script, row, 3);
    script.Click(kButtonAnalyse);
    const RgbColour c2 = script.Grid(kGridWell).GetItemBkColour(5, 1);

    for (const int after : {kRadioBeforeCorrection, kRadioAfterCorrection}) {
        SCOPED_TRACE(after == kRadioAfterCorrection ? "after" : "before");
        script.PickRadio(after);
        CRecordingDeviceContext plain(600, 500);
        script.Paint(kPictureArea, plain);
        const std::vector<SolidPen> unselected = WellPens(plain);
        ASSERT_FALSE(unselected.empty());
        // The thinnest pen is taken, not just the first, because in the second pass C1 is still
        // selected from the end of the first and is itself drawn wider.
        const int usual = std::min_element(unselected.begin(), unselected.end(),
                                           [](const SolidPen& a, const SolidPen& b) { return a.width < b.width; })
                              ->width;

        script.SelectRow(kGridWell, 5);
        CRecordingDeviceContext dc(600, 500);
        script.Paint(kPictureArea, dc);
        const std::vector<SolidPen> pens = WellPens(dc);
        ASSERT_FALSE(pens.empty());
        EXPECT_EQ(pens.back(), (SolidPen{usual + kHighlightExtraPenWidth, c2})) << "on top, wider";
        // Exactly one pen in C2's colour: its curve is moved to the top, not drawn once at the
        // usual width and again on top of it.
        EXPECT_EQ(std::count_if(pens.begin(), pens.end(), [&](const SolidPen& pen) { return pen.colour == c2; }), 1);

        // The two views use different charts. ResultChart() returns one that already has its
        // legend, while the facade's chart is decorated here before its legend is read.
        const auto chart = after == kRadioAfterCorrection ? dialog->ResultChart() : nullptr;
        CDrawManager& shown = chart ? *chart : *dialog->Facade()->DrawManager;
        if (!chart)
            dialog->DecorateChart(shown, false);
        for (const LegendEntry& entry : shown.Legend)
            EXPECT_EQ(entry.Highlighted, entry.Name == "C2") << entry.Name;
        // Moves the selection to C1, so that the plain paint of the next pass does not show C2
        // highlighted already.
        script.SelectRow(kGridWell, 4);
    }
}

// K1 is the key well and the other 22 are corrected, so 23 wells take part and the legend is
// shortened. The selected well is still added to the key wells' entries; row 10 is C6 because C0
// starts at row 4.
TEST_F(SelectedRowChart, BeyondTwentyWellsTheLegendStillNamesTheSelectedWell)
{
    std::vector<std::pair<std::string, std::vector<double>>> others;
    for (int i = 0; i < 20; ++i)
        others.push_back({"C" + std::to_string(i), {1.0 + i, 2.0 + i}});
    Install(KeyWellField(others));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, 4, "L1");
    Flag(script, 1, 2);
    for (int row = 2; row < script.Grid(kGridWell).GetRowCount(); ++row)
        Flag(script, row, 3);
    script.Click(kButtonAnalyse);
    script.SelectRow(kGridWell, 10); // C6
    CDrawManager& before = *dialog->Facade()->DrawManager;
    dialog->DecorateChart(before, false);
    EXPECT_EQ(LegendTexts(before), (std::vector<std::string>{"K1", "C6"}));
    EXPECT_TRUE(before.Legend.back().Highlighted);
    EXPECT_EQ(LegendTexts(*dialog->ResultChart()), (std::vector<std::string>{"C6", "关键井"}));
}

} // namespace
