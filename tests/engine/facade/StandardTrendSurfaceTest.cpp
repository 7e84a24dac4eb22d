/*
 * Tests the facade that fits a trend surface through one feature per well and shifts every curve
 * onto it. The feature is either the mean in the window or the histogram peak, so each trend
 * calculator is linked to the histogram calculator of the same well. Data is read and bounded,
 * features are computed, the surface is fitted, and the residuals with their sign turned become
 * the corrections for the revision. The five wells have means that can be worked out by hand.
 */
#include "engine/facade/StandardTrendSurface.h"

#include <gtest/gtest.h>

#include "host/draw/RecordingDeviceContext.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

// Five wells on a 100 x 100 field, each with a GR curve of four samples; the mean over
// depths 1..3 is the well's base value, the fourth sample lies outside the window.
struct FieldWell {
    const char* name;
    double x, y, base;
};
// The corners do not lie on one plane: 10, 20 and 30 would call for 40 at D, not 44. The fit
// therefore leaves residuals to correct.
constexpr FieldWell kField[] = {
    {"A", 0, 0, 10}, {"B", 100, 0, 20}, {"C", 0, 100, 30}, {"D", 100, 100, 44}, {"E", 50, 50, 23}};
// Must equal the number of entries in kField, because the store is filled from the array and the
// table by this count.
constexpr int kWells = 5;

class StandardTrendSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<CWellDataManager>();
        // The samples base - 1, base and base + 1 average to base. The coordinates are handed to
        // the store only; the table rows do not carry them.
        for (const FieldWell& w : kField)
            testfield::AddWell(*store, w.name, {testfield::GR({w.base - 1, w.base, w.base + 1, 500})}, 0.0, 1000.0,
                               w.x, w.y);
        scope = std::make_unique<ScopedWellDataManager>(std::move(store));

        facade.SetWellCount(kWells);
        for (int i = 0; i < kWells; ++i) {
            CWellCurveData& r = *facade.Records[static_cast<std::size_t>(i)];
            r.WellName = kField[i].name;
            r.StratumName = "L1";
            r.CurveName = "GR";
            // There is no key well in this table: the trend itself takes the place of a reference,
            // so every well is corrected.
            facade.SetWellRole(i, kRoleCorrected);
            facade.SetTopDepth(i, 1);
            facade.SetBottomDepth(i, 3);
        }
    }

    // The dialog's refresh: read, common bounds, features.
    void Refresh(int valueType)
    {
        facade.ReadData();
        facade.CalculateRange();
        // The range must be computed first. Over the window it runs from 9, A's lowest sample, to
        // 45, D's highest.
        facade.SetMinValue(facade.GetMinValue());
        facade.SetMaxValue(facade.GetMaxValue());
        // The feature type has to be chosen before Calculate, which works out the features.
        facade.MethodManager->SetValueType(valueType);
        if (valueType == kFeaturePeak) {
            // Only the peak needs bins, so the mean feature goes without these settings.
            facade.SetCountMode(1);
            facade.SetBinCount(3);
        }
        facade.Calculate();
    }

    CTrendSurfaceWellCalculator& Well(int i) { return *facade.MethodManager->GetWell(i); }

    std::unique_ptr<ScopedWellDataManager> scope;
    CStandardTrendSurface facade;
};

} // namespace

TEST_F(StandardTrendSurfaceTest, WiresATrendCalculatorPerWellOverItsHistogram)
{
    ASSERT_EQ(facade.MethodManager->GetWellCount(), kWells);
    for (int i = 0; i < kWells; ++i) {
        EXPECT_EQ(Well(i).GetRecord(), facade.Records[static_cast<std::size_t>(i)].get());
        // The peak is taken from this histogram, so a link to another index would give a well its
        // neighbour's peak.
        EXPECT_EQ(Well(i).PeakSource(), facade.HistogramManager->GetCalculator(i));
        EXPECT_EQ(Well(i).Index(), i);
    }
    ASSERT_NE(facade.TrendDraw(), nullptr);
    EXPECT_EQ(facade.TrendDraw()->CalculatorManager, facade.MethodManager.get());
    EXPECT_EQ(facade.Degree, 1);
    // No surface until the first fit.
    EXPECT_TRUE(IsMissingValue(facade.MethodManager->Evaluate(50, 50)));
    EXPECT_EQ(facade.MethodManager->GetGoodnessOfFit(), M);
}

TEST_F(StandardTrendSurfaceTest, CountModeIsAlwaysCount)
{
    // The calculators are put into the other mode directly, so the check shows that the facade
    // actively sets 1 and does not merely ignore the 0 it is passed.
    for (int i = 0; i < kWells; ++i)
        static_cast<CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(i)).SetCountMode(0);
    facade.SetCountMode(0);
    for (int i = 0; i < kWells; ++i)
        EXPECT_EQ(static_cast<CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(i)).CountMode(), 1);
}

TEST_F(StandardTrendSurfaceTest, WindowAndBoundsReachBothCalculators)
{
    facade.SetTopDepth(2, 7);
    facade.SetBottomDepth(2, 9);
    facade.SetMinValue(-3);
    facade.SetResultName("R");
    EXPECT_EQ(facade.HistogramManager->GetCalculator(2)->TopDepth(), 7);
    EXPECT_EQ(Well(2).TopDepth(), 7);
    EXPECT_EQ(Well(2).BottomDepth(), 9);
    EXPECT_EQ(Well(2).MinValue(), -3);
    EXPECT_EQ(Well(2).ResultName(), "R");
    // Only the trend calculators write curves, so the histogram side never receives the name.
    EXPECT_TRUE(facade.HistogramManager->GetCalculator(2)->ResultName().empty());
    // One index before the table and one past its end, both ignored.
    facade.SetCorrection(-1, 5.0);
    facade.SetCorrection(kWells, 5.0);
    facade.SetCorrection(1, 5.0);
    EXPECT_EQ(Well(1).Correction(), 5.0);
}

TEST_F(StandardTrendSurfaceTest, FitsTheMeansAndShiftsEveryWellOntoTheTrend)
{
    Refresh(kFeatureMean);
    for (int i = 0; i < kWells; ++i)
        EXPECT_DOUBLE_EQ(facade.MethodManager->GetFeatureValue(i), kField[i].base);
    // Set ahead of Analyse, since the fit uses the degree in force at that moment.
    facade.MethodManager->SetDegree(1);
    facade.Analyse();
    // A least-squares plane passes through the centroid of the wells, which is E.
    const double atE = facade.MethodManager->GetTrendValue(4);
    EXPECT_NEAR(atE, (10 + 20 + 30 + 44 + 23) / 5.0, 1e-9);

    facade.SetResultName("GR_STD");
    // The residual is the well's feature minus the trend, so its negative moves the well onto the
    // surface. For E it is 23 - 25.4 = -2.4, which gives a shift of +2.4.
    for (int i = 0; i < kWells; ++i)
        facade.SetCorrection(i, -facade.MethodManager->GetResidual(i));
    facade.Revise();
    for (int i = 0; i < kWells; ++i) {
        EXPECT_EQ(facade.GetWriteOutcome(i).Status, WriteStatus::Written) << kField[i].name;
        CWellLogColumn* written = (*scope)->GetWellLog(kField[i].name)->GetColumn("GR_STD");
        ASSERT_NE(written, nullptr);
        ASSERT_EQ(written->GetCount(), 4);
        const double shift = facade.MethodManager->GetTrendValue(i) - kField[i].base;
        // The second sample equals the base value, so after the shift it holds the trend value
        // itself.
        EXPECT_NEAR(written->GetDataBuf()[1], kField[i].base + shift, 1e-9);
        EXPECT_NEAR(written->GetDataBuf()[3], 500 + shift, 1e-9); // the whole curve moves
    }
}

TEST_F(StandardTrendSurfaceTest, PeakFeatureComesFromTheHistogramOfTheWell)
{
    Refresh(kFeatureMean);
    // Kept for the end of the test, where it must be unchanged by the switch to peaks.
    const double mean = Well(0).MeanFeature();
    Refresh(kFeaturePeak);
    // Common bounds 9..45 in three bins of 12, centred on 15, 27 and 39.
    const double peaks[kWells] = {15, 15, 27, 39, 27};
    for (int i = 0; i < kWells; ++i)
        EXPECT_DOUBLE_EQ(facade.MethodManager->GetFeatureValue(i), peaks[i]) << kField[i].name;
    EXPECT_EQ(Well(0).MeanFeature(), mean);
}

TEST_F(StandardTrendSurfaceTest, DrawsTheMapThroughTheFacade)
{
    Refresh(kFeatureMean);
    facade.MethodManager->SetDegree(1);
    facade.Analyse();
    CRecordingDeviceContext dc(400, 300);
    const CRect rect{0, 0, 400, 300};
    facade.Draw(&dc, &rect);
    // One ellipse per well; the five are the fixture's wells.
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::Ellipse).size(), 5u);
    // A null device context must be accepted without drawing.
    facade.Draw(nullptr, &rect);
}
