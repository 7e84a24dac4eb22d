// 校正后 shows what 标准化 then writes: on a copy of the demo field, every corrected well's
// previewed histogram has the bins and counts of its written result curve read back from
// its file, for each key-well method, with a correction edited by hand.
#include "DialogFixture.h"

#include <filesystem>
#include <random>

#include "charts/ResultHistogramChart.h"
#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/draw/RecordingDeviceContext.h"
#include "host/wells/ProjectFolder.h"

using namespace dialogtest;
using namespace CurveStandardSpace;
namespace fs = std::filesystem;

namespace {

constexpr const char* kResult = "GR_QC";

template <class Dialog>
class ResultPreview : public DialogTest {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("curvestd-preview-" + std::to_string(std::random_device{}()));
        fs::copy(fs::path(CURVESTD_SOURCE_DIR) / "demo" / "field", folder_, fs::copy_options::recursive);
        ProjectOpenResult opened = OpenProjectFolder(folder_);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        Install(std::move(opened.store));
        dialog_ = this->template Open<Dialog>();
    }
    void TearDown() override
    {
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
        for (int row = 3; row < grid.GetRowCount(); ++row)
            Flag(script, row, 3);
        script.TypeText(kEditResultName, kResult);
        script.Click(kButtonAnalyse);
    }

    // The written result curve of each corrected well, read back from its file and binned
    // with the bins of that well's chart.
    void ExpectPreviewIsWhatIsWritten()
    {
        dialog_->PreviewCorrections();
        CStandardFacade& facade = *dialog_->Facade();
        std::vector<BinnedSamples> previews;
        for (int i = 0; i < facade.WellCount; ++i)
            previews.push_back(facade.ResultHistogram(i));

        CDialogScript::Of(*dialog_).Click(kButtonRevise);
        ProjectOpenResult reread = OpenProjectFolder(folder_);
        ASSERT_NE(reread.store, nullptr) << reread.error;
        int compared = 0;
        int moved = 0;
        for (int i = 0; i < facade.WellCount; ++i) {
            const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
            if (record.Role != kRoleCorrected)
                continue;
            CWellLog* log = reread.store->GetWellLog(record.WellName);
            const CWellLogColumn* written = log != nullptr ? log->GetColumn(kResult) : nullptr;
            if (written == nullptr) {
                EXPECT_EQ(previews[i].Total, 0) << record.WellName << " gets no curve, so no preview";
                continue;
            }
            const auto& layout = static_cast<const CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(i));
            const BinnedSamples read = BinMappedSamples(layout, written->GetDepthBuf(), written->GetDataBuf(),
                                                        static_cast<std::size_t>(written->GetCount()), {});
            EXPECT_EQ(previews[i].Centres, read.Centres) << record.WellName;
            EXPECT_EQ(previews[i].Counts, read.Counts) << record.WellName;
            compared += read.Total > 0;
            std::vector<long long> before;
            for (const HistogramBin& bin : layout.Bins)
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
TYPED_TEST_SUITE(ResultPreview, Dialogs);

TYPED_TEST(ResultPreview, AfterCorrectionIsTheHistogramOfTheWrittenCurve)
{
    this->Choose();
    // A correction changed by hand previews too.
    auto script = CDialogScript::Of(*this->dialog_);
    script.EditCell(kGridWell, 4, CHistogramChartDlg::kResultColumn, "7.25");
    this->ExpectPreviewIsWhatIsWritten();
}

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
        thickBlack += op.pen == SolidPen{kReferencePenWidth, kBlack};
        wells += op.pen.width == kResultWellPenWidth;
    }
    EXPECT_EQ(thickBlack, 1);
    EXPECT_GE(wells, 8);
}

} // namespace
