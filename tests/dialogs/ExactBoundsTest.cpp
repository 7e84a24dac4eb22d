// Automatic value bounds are the data's own extremes: a field whose values carry 17
// significant digits keeps its extreme samples in every method, though the bound edits
// show the bounds rounded.
#include "DialogFixture.h"
#include "TrendFieldFixture.h"

#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

// The low extreme shows as 40.7341, above it; the high one as 70, below it.
constexpr double kLow = 40.734099999999991;
constexpr double kHigh = 70.000000000000014;
const std::vector<double> kKey = {kLow, 55.5, kHigh};
const std::vector<double> kCorrected = {41.100000000000001, 50.5, 69.900000000000006};

class ExactBounds : public DialogTest {
protected:
    template <class Dialog>
    std::unique_ptr<Dialog> OpenKeyWellMethod()
    {
        const std::vector<Pick> layer = {{"L1", 0, 1000}};
        Install(MakeField({{"K", kKey, layer}, {"C", kCorrected, layer}}, {"L1"}));
        auto dialog = Open<Dialog>();
        auto script = CDialogScript::Of(*dialog);
        script.EditCell(kGridWell, 1, 4, "L1");
        Flag(script, 1, 2);
        Flag(script, 2, 3);
        return dialog;
    }
};

TEST_F(ExactBounds, TheShownBoundsAreRoundedButTheExtremesCount)
{
    auto dialog = OpenKeyWellMethod<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.Click(kButtonAnalyse);
    EXPECT_EQ(script.Text(kEditMin), "40.7341");
    EXPECT_EQ(script.Text(kEditMax), "70");
    EXPECT_EQ(dialog->Histogram().GetMinValue(), kLow);
    EXPECT_EQ(dialog->Histogram().GetMaxValue(), kHigh);
    // The low extreme is in the first bin; the high one lies on the last bin's far edge,
    // where a histogram counts no sample.
    const auto& key = static_cast<const CHistogramWellCalculator&>(*dialog->Histogram().HistogramManager->GetCalculator(0));
    ASSERT_EQ(key.Bins().size(), 10u);
    EXPECT_EQ(key.Bins()[0].Percentage, 50.0);
    EXPECT_TRUE(toolkit_.Messages().empty());

    // A typed bound is taken as typed: the rounded text now leaves the low extreme out.
    script.Check(kCheckMin, true);
    script.PressEnter();
    EXPECT_EQ(dialog->Histogram().GetMinValue(), 40.7341);
    EXPECT_EQ(key.Bins()[0].Percentage, 0.0);
}

TEST_F(ExactBounds, MeanVarianceTakesEverySample)
{
    auto dialog = OpenKeyWellMethod<CStandardMeanVarianceDlg>();
    CDialogScript::Of(*dialog).Click(kButtonAnalyse);
    EXPECT_DOUBLE_EQ(dialog->MeanVariance().GetMean(0), (kLow + 55.5 + kHigh) / 3);
    EXPECT_DOUBLE_EQ(dialog->MeanVariance().GetMean(1), (41.100000000000001 + 50.5 + 69.900000000000006) / 3);
}

TEST_F(ExactBounds, TwoPointPercentilesReachTheExtremes)
{
    auto dialog = OpenKeyWellMethod<CStandardTwoPointDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.TypeText(kEditLowPercent, "0");
    script.TypeText(kEditHighPercent, "100");
    script.Click(kButtonAnalyse);
    EXPECT_EQ(dialog->TwoPoint().GetLow(0), kLow);
    EXPECT_EQ(dialog->TwoPoint().GetHigh(0), kHigh);
}

TEST_F(ExactBounds, TrendMeansTakeEverySample)
{
    Install(MakePlacedField({{"A", 0, 0, kKey}, {"B", 100, 0, kCorrected}, {"C", 0, 100, {kLow, kHigh}}}));
    auto dialog = Open<CStandardTrendSurfaceDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, CStandardTrendSurfaceDlg::kLayerColumn, "S1");
    script.PickRadio(kRadioValueMean);
    script.Click(kButtonAnalyse);
    const CTrendSurfaceCalculator& trend = *dialog->Facade()->MethodManager;
    EXPECT_DOUBLE_EQ(trend.GetFeatureValue(0), (kLow + 55.5 + kHigh) / 3);
    EXPECT_DOUBLE_EQ(trend.GetFeatureValue(2), (kLow + kHigh) / 2);
}

} // namespace
