/*
 * Follows the two-point method through its facade in one pass: percentiles in the window,
 * histograms for the chart, and a mapping set per well before the revision. The low and high come
 * from the analysis, but the reference reaches a well only through SetMapping, so a well without
 * one is not written.
 */
#include "engine/facade/StandardTwoPoint.h"

#include <gtest/gtest.h>

#include "tests/engine/FieldFixture.h"
#include "tests/engine/facade/FacadeFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

TEST(StandardTwoPoint, PercentilesOfTheWindowAndTheMappingReachTheWellsCalculators)
{
    auto store = std::make_unique<CWellDataManager>();
    testfield::AddWell(*store, "K1", {testfield::GR({0, 10, 20, 30, 40, 999})});
    testfield::AddWell(*store, "C1", {testfield::GR({1, 2, 3, 4, 5})});
    testfield::AddWell(*store, "U1", {testfield::GR({1, 2})});
    ScopedWellDataManager scope(std::move(store));
    CStandardTwoPoint facade;
    testfield::FillTable(facade, {{"K1", 0}, {"C1", 1}, {"U1", -1}}, 1, 5); // 999 lies outside the window
    facade.SetPercentiles(25, 75);
    testfield::Refresh(facade, 10);
    facade.Analyse();
    // Over the five samples in the window, percentiles 25 and 75 fall on ranks 1 and 3 and need no
    // interpolation.
    EXPECT_EQ(facade.GetLow(0), 10);
    EXPECT_EQ(facade.GetHigh(0), 30);
    EXPECT_EQ(facade.GetLow(1), 2);
    EXPECT_EQ(facade.GetHigh(1), 4);
    EXPECT_EQ(facade.GetLow(2), M);
    // Index 3 is one past the last well, so the answer is missing.
    EXPECT_EQ(facade.GetHigh(3), M);
    const auto& histogram = static_cast<const CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(1));
    EXPECT_FALSE(histogram.Bins().empty()) << "the chart's histograms";

    // The slope is (30 - 10) / (4 - 2) = 10, so 1 becomes 10 - 10 = 0 and 5 becomes 10 + 30 = 40.
    facade.SetMapping(1, {2, 4, 10, 30});
    facade.SetResultName("GR_TP");
    facade.Revise();
    const CWellLogColumn* c1 = (*scope).GetWellLog("C1")->GetColumn("GR_TP");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(std::vector<double>(c1->GetDataBuf(), c1->GetDataBuf() + 5), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(facade.GetWriteOutcome(1).Status, WriteStatus::Written);
    EXPECT_EQ(facade.GetWriteOutcome(0).Status, WriteStatus::NotWritten) << "the key well has no reference set";
}

} // namespace
