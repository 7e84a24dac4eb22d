/*
 * Checks the mean and spread the calculator finds and the curves it writes as key mean + (value -
 * mean) * key spread / spread. Statistics come from the records in the set, while the values
 * rewritten come from the curve in the store, so the two can differ. Add fills both, Install moves
 * the store to the scope and the manager, and Run sets wide bounds before Analyse and then Revise,
 * which needs the statistics Analyse leaves.
 */
#include "engine/MeanVarianceWellCalculator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

// Wells W1, W2, ... both in the store (curve GR) and as calculators over the same samples.
class MeanVarianceTest : public ::testing::Test {
protected:
    CMeanVarianceWellCalculator& Add(int role, std::vector<double> values)
    {
        const std::string name = "W" + std::to_string(set.records.size() + 1);
        testfield::AddWell(*store, name, {testfield::GR(values)});
        // The record gets only the present values, while the store's curve keeps its markers so
        // that a test can follow them into the result.
        std::vector<double> present;
        for (double v : values)
            if (!IsMissingValue(v))
                present.push_back(v);
        CMeanVarianceWellCalculator& c = set.Add(role, present);
        c.SetResultName("GR_STD");
        return c;
    }

    void Run()
    {
        // Bounds have to be set before Analyse, because a calculator with unset bounds yields no
        // statistics.
        set.manager.SetMinValue(-1000);
        set.manager.SetMaxValue(1000);
        set.manager.Analyse();
        set.manager.Revise();
    }

    const CWellLogColumn* Result(const std::string& well)
    {
        return (*scope)->GetWellLog(well)->GetColumn("GR_STD");
    }

    std::vector<double> ResultValues(const std::string& well)
    {
        const CWellLogColumn* c = Result(well);
        return c == nullptr ? std::vector<double>{} : std::vector<double>(c->GetDataBuf(), c->GetDataBuf() + c->GetCount());
    }

    std::unique_ptr<CWellDataManager> store = std::make_unique<CWellDataManager>();
    std::unique_ptr<ScopedWellDataManager> scope;
    testfield::CalculatorSet<CMeanVarianceWellCalculator> set;

    void Install()
    {
        scope = std::make_unique<ScopedWellDataManager>(std::move(store));
        set.manager.SetStore(&**scope);
    }
};

} // namespace

TEST_F(MeanVarianceTest, CorrectedWellTakesTheKeyMeanAndSpread)
{
    Add(0, {80, 120});
    Add(1, {40, 60, M, 50, 60});
    // Statistics from the first two only: mean 50, spread 10.
    set.records[1]->Values = {40, 60};
    // Depths must stay as long as Values, as they describe the same samples.
    set.records[1]->Depths = {1, 2};
    Install();
    Run();
    EXPECT_EQ(set[0].Mean(), 100);
    // The spread divides by the number of samples: 80 and 120 each lie 20 from the mean, giving
    // 20, where dividing by one less would give about 28.3.
    EXPECT_EQ(set[0].StdDev(), 20);
    EXPECT_EQ(set[1].Mean(), 50);
    EXPECT_EQ(set[1].StdDev(), 10);
    EXPECT_EQ(set[1].KeyMean(), 100);
    EXPECT_EQ(set[1].KeyStdDev(), 20);
    // 40 becomes 100 + (40 - 50) * 20 / 10 = 80. The samples left out of the statistics are
    // rewritten too, and the missing one stays missing.
    EXPECT_EQ(ResultValues("W2"), (std::vector<double>{80, 120, M, 100, 120}));
    // The key well gets an unchanged copy.
    EXPECT_EQ(ResultValues("W1"), (std::vector<double>{80, 120}));
}

TEST_F(MeanVarianceTest, OnlyTheFirstKeyWellHoldsThePooledStatistics)
{
    Add(1, {0, 10});
    Add(0, {90});
    Add(0, {100});
    Add(0, {110});
    Install();
    // Run is not used here, because the fourth well's own bound has to be set between the common
    // bounds and Analyse.
    set.manager.SetMinValue(-1000);
    set.manager.SetMaxValue(1000);
    set[3].SetMaxValue(50); // its value is left out of the pool
    set.manager.Analyse();
    EXPECT_EQ(set[1].Mean(), 95);
    EXPECT_EQ(set[1].StdDev(), 5);
    EXPECT_EQ(set[2].Mean(), M);
    EXPECT_EQ(set[3].StdDev(), M);
    set.manager.Revise();
    EXPECT_EQ(ResultValues("W2"), (std::vector<double>{90}));
    EXPECT_EQ(Result("W3"), nullptr);
    EXPECT_EQ(Result("W4"), nullptr);
    // This well has mean 5 and spread 5, so 0 becomes 95 - 5 = 90 and 10 becomes 100.
    EXPECT_EQ(ResultValues("W1"), (std::vector<double>{90, 100}));
}

TEST_F(MeanVarianceTest, CorrectedWellWithoutSpreadGetsNoCurve)
{
    Add(0, {80, 120});
    // A single sample has spread 0, just like identical ones, and the formula divides by the
    // corrected well's spread.
    Add(1, {42});
    Add(1, {7, 7, 7});
    Install();
    Run();
    EXPECT_EQ(set[1].StdDev(), 0);
    EXPECT_EQ(Result("W2"), nullptr);
    EXPECT_EQ(Result("W3"), nullptr);
    EXPECT_NE(Result("W1"), nullptr);
}

TEST_F(MeanVarianceTest, KeyWellsWithoutSpreadFlattenTheCorrectedWells)
{
    // A key spread of 0 is only a factor, so it is allowed: both values of the other well collapse
    // onto the key mean, 5.
    Add(0, {5, 5});
    Add(1, {1, 3});
    Install();
    Run();
    EXPECT_EQ(ResultValues("W2"), (std::vector<double>{5, 5}));
}

TEST_F(MeanVarianceTest, WellsWithoutCountedValuesKeepTheMarkers)
{
    Add(0, {80, 120});
    Add(1, {5000, 6000}); // beyond the bounds
    Add(1, {10, 20});
    Install();
    Run();
    EXPECT_EQ(set[1].Mean(), M);
    EXPECT_EQ(set[1].StdDev(), M);
    EXPECT_EQ(Result("W2"), nullptr);
    EXPECT_NE(Result("W3"), nullptr);
}

TEST_F(MeanVarianceTest, WithoutKeyStatisticsNothingIsWritten)
{
    Add(0, {});
    Add(1, {10, 20});
    Install();
    Run();
    // The well's own statistics do not depend on the key wells; only the target is missing.
    EXPECT_EQ(set[1].Mean(), 15);
    EXPECT_EQ(set[1].KeyMean(), M);
    EXPECT_EQ(Result("W2"), nullptr);
}

TEST(MeanVarianceWellCalculator, UnsetBoundsOrUnusedWellsGiveNoStatistics)
{
    testfield::CalculatorSet<CMeanVarianceWellCalculator> set;
    set.Add(1, {1, 2});
    set.Add(-1, {1, 2});
    set[0].Analyse(); // bounds unset
    EXPECT_EQ(set[0].Mean(), M);
    // This well has bounds, so its role of -1 alone accounts for the missing mean.
    set[1].SetMinValue(0);
    set[1].SetMaxValue(10);
    set[1].Analyse();
    EXPECT_EQ(set[1].Mean(), M);
}
