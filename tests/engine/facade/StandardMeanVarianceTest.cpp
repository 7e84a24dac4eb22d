/*
 * Checks the facade that standardizes by mean and spread while keeping histograms for the chart.
 * Each well has two calculators over one shared record, one for the histogram and one for the
 * method, so window and bounds must reach both. The method's figures drive the mapping of the
 * corrected curve, and the result name goes to the method side alone.
 */
#include "engine/facade/StandardMeanVariance.h"

#include <gtest/gtest.h>

#include "tests/engine/FieldFixture.h"
#include "tests/engine/facade/FacadeFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

class StandardMeanVarianceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<CWellDataManager>();
        testfield::AddWell(*store, "K1", {testfield::GR({80, 120, 999})});
        testfield::AddWell(*store, "C1", {testfield::GR({40, 60, 60, 50})});
        testfield::AddWell(*store, "U1", {testfield::GR({1, 2})});
        scope = std::make_unique<ScopedWellDataManager>(std::move(store));

        // The window takes two samples per well, 80 and 120 for K1 and 40 and 60 for C1. A mean
        // that included 999 would be far from 100.
        testfield::FillTable(facade, {{"K1", 0}, {"C1", 1}, {"U1", -1}}, 1, 2);
    }

    // Valid only for an existing index, and only because this facade fills MethodManager with
    // mean-variance calculators.
    CMeanVarianceWellCalculator& Method(int i)
    {
        return static_cast<CMeanVarianceWellCalculator&>(*facade.MethodManager->GetCalculator(i));
    }

    std::unique_ptr<ScopedWellDataManager> scope;
    CStandardMeanVariance facade;
};

} // namespace

TEST_F(StandardMeanVarianceTest, WiresAMeanVarianceCalculatorPerWellSharingTheRecord)
{
    ASSERT_EQ(facade.MethodManager->GetWellCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // With one record behind both calculators, the chart and the statistics work on the same
        // samples.
        EXPECT_EQ(Method(i).GetRecord(), facade.Records[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(Method(i).Index(), i);
        EXPECT_EQ(Method(i).StdDev(), M);
        EXPECT_EQ(facade.GetMean(i), M);
    }
    // Indices outside the table give the missing value, just like a well that has not been
    // analysed.
    EXPECT_EQ(facade.GetMean(-1), M);
    EXPECT_EQ(facade.GetMean(3), M);
    EXPECT_EQ(facade.DrawManager->GetWellDrawCount(), 3);
}

TEST_F(StandardMeanVarianceTest, WindowAndBoundsReachBothCalculatorsOfTheWell)
{
    facade.SetTopDepth(1, 7);
    facade.SetBottomDepth(1, 9);
    facade.SetMinValue(-3);
    facade.SetMaxValue(300);
    facade.SetResultName("R");
    // If the two windows could differ, the chart would show other samples than those behind the
    // mean.
    const CWellCalculator& histogram = *facade.HistogramManager->GetCalculator(1);
    EXPECT_EQ(histogram.TopDepth(), 7);
    EXPECT_EQ(histogram.BottomDepth(), 9);
    EXPECT_EQ(Method(1).TopDepth(), 7);
    EXPECT_EQ(Method(1).BottomDepth(), 9);
    EXPECT_EQ(histogram.MinValue(), -3);
    EXPECT_EQ(Method(1).MaxValue(), 300);
    EXPECT_EQ(facade.MethodManager->MaxValue, 300);
    EXPECT_EQ(Method(2).MinValue(), M); // unused well
    // Bounds skip the unused well, but the result name is given to it as well.
    EXPECT_EQ(Method(2).ResultName(), "R");
    EXPECT_TRUE(histogram.ResultName().empty()); // only the revising manager gets the name
}

TEST_F(StandardMeanVarianceTest, StandardizationMapsTheCorrectedCurve)
{
    testfield::Refresh(facade, 10);
    facade.Analyse();
    // (80 + 120) / 2 = 100 and (40 + 60) / 2 = 50; the unused well has no mean.
    EXPECT_EQ(facade.GetMean(0), 100);
    EXPECT_EQ(facade.GetMean(1), 50);
    EXPECT_EQ(facade.GetMean(2), M);
    const auto& histogram = static_cast<const CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(0));
    EXPECT_FALSE(histogram.Bins().empty());
    facade.SetResultName("GR_STD");
    facade.Revise();
    const CWellLogColumn* c1 = (*scope)->GetWellLog("C1")->GetColumn("GR_STD");
    ASSERT_NE(c1, nullptr);
    // K1 deviates by 20 from its mean and C1 by 10, so the scale is 2 and each sample becomes 100
    // + (v - 50) * 2: 40 gives 80 and 60 gives 120. The last two samples lie outside the window
    // but are mapped too.
    EXPECT_EQ(std::vector<double>(c1->GetDataBuf(), c1->GetDataBuf() + 4), (std::vector<double>{80, 120, 120, 100}));
    EXPECT_EQ((*scope)->GetWellLog("U1")->GetColumn("GR_STD"), nullptr);
    EXPECT_EQ(facade.GetWriteOutcome(0).Status, WriteStatus::Written);
}
