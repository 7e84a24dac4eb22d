/*
 * Exercises the two-point standardization from the arithmetic up to the written curve. Percentiles
 * of sorted samples give each well a low and a high, a linear mapping carries that pair onto a
 * reference pair, and the mapped samples become a new column. The fixture keeps two views of every
 * well, the full curve in the store and the present samples in a calculator. A test adds wells,
 * analyses once, sets the mappings and only then revises, since the mappings are built from the
 * analysed pairs.
 */
#include "engine/TwoPointWellCalculator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

TEST(Percentile, InterpolatesLinearlyBetweenOrderStatistics)
{
    // The rank is h = (n - 1) * p / 100, and the result lies between the samples at floor(h) and
    // the next one. For 1 2 3 4 5 at p 95, h = 4 * 0.95 = 3.8, so the value is 4 + 0.8 * (5 - 4) =
    // 4.8. At p 100, h is the last index and there is no next sample to read.
    const struct {
        std::vector<double> sorted;
        double p;
        double expected;
    } cases[] = {
        {{7}, 0, 7},           {{7}, 50, 7},          {{7}, 100, 7},        // n = 1
        {{10, 20}, 0, 10},     {{10, 20}, 5, 10.5},   {{10, 20}, 25, 12.5}, // n = 2
        {{10, 20}, 100, 20},   {{1, 2, 3, 4, 5}, 95, 4.8},                  // h = 3.8
        {{1, 2, 2, 2, 9}, 25, 2}, {{1, 2, 2, 2, 9}, 50, 2},                 // ties
        {{1, 2, 2, 2, 9}, 90, 6.2},                                         // h = 3.6, past the ties
        {{-3, 0, 4}, 0, -3},   {{-3, 0, 4}, 100, 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PercentileOfSorted(c.sorted, c.p), c.expected) << c.sorted.size() << " values, p " << c.p;
    // Nothing to take, or no percentile.
    for (double p : {-0.5, 100.5, std::nan("")})
        EXPECT_EQ(PercentileOfSorted({1, 2}, p), M) << p;
    // An empty list has no order statistic, so the missing value comes back instead of a number.
    EXPECT_EQ(PercentileOfSorted({}, 50), M);
}

TEST(Percentile, PairsAreOrderedWithinZeroToHundred)
{
    // A pair needs low strictly below high and both ends within 0 to 100. Both limits are allowed,
    // equal percentiles are not, and a NaN fails.
    const struct {
        double low, high;
        bool pair;
    } cases[] = {
        {5, 95, true},   {0, 100, true},     {0, 0.001, true}, {50, 50, false}, {95, 5, false},
        {-1, 50, false}, {50, 100.1, false}, {std::nan(""), 95, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPercentilePair(c.low, c.high), c.pair) << c.low << " " << c.high;
}

TEST(TwoPointMapping, IsUsableWithAllFourNumbersAndAnOwnPairApart)
{
    // The four numbers are own low, own high, reference low, reference high, in that order.
    EXPECT_TRUE((TwoPointMapping{2, 5, 10, 30}).IsUsable());
    EXPECT_TRUE((TwoPointMapping{5, 2, 10, 30}).IsUsable()) << "an edited, reversed pair still maps";
    // Equal own values leave a zero divisor in the slope, so this pair cannot map anything.
    EXPECT_FALSE((TwoPointMapping{7, 7, 10, 30}).IsUsable());
    EXPECT_FALSE((TwoPointMapping{2, 5, M, 30}).IsUsable());
    EXPECT_FALSE((TwoPointMapping{M, 5, 10, 30}).IsUsable());
    // The slope is (30 - 10) / (5 - 2) = 20/3, and the own pair lands exactly on the reference
    // pair.
    EXPECT_EQ((TwoPointMapping{2, 5, 10, 30}).Apply(2), 10);
    EXPECT_EQ((TwoPointMapping{2, 5, 10, 30}).Apply(5), 30);
}

TEST(TwoPointDescription, NamesTheMethodThePercentilesAndBothPairsWithoutAColon)
{
    // The text puts the reference pair before the own pair, the reverse of the order in the
    // mapping.
    const std::string text = TwoPointDescription(5, 95, {10.5, 90, 20, 80.25});
    EXPECT_EQ(text, "两点法标准化 5%/95% 参考 20/80.25 本井 10.5/90");
    EXPECT_EQ(text.find(':'), std::string::npos);
}

// Wells W1, W2, ... in the store (curve GR) and as calculators over their present samples,
// at percentiles 25 and 75 so that the numbers are order statistics.
class TwoPointTest : public ::testing::Test {
protected:
    CTwoPointWellCalculator& Add(int role, std::vector<double> values)
    {
        // The name comes from the record count before set.Add, so the first well is W1 and set[i]
        // belongs to W(i + 1).
        testfield::AddWell(*store_, "W" + std::to_string(set.records.size() + 1), {testfield::GR(values)});
        // Missing samples are dropped only after the store has its curve. The stored column keeps
        // its gaps, while the calculator sees present values only.
        std::erase_if(values, [](double v) { return IsMissingValue(v); });
        CTwoPointWellCalculator& c = set.Add(role, values);
        c.SetResultName("GR_TP");
        c.SetPercentiles(25, 75);
        return c;
    }

    void Analyse()
    {
        // The store moves into the scope here, so all wells must be added before this call, and it
        // can run only once per test.
        scope_ = std::make_unique<ScopedWellDataManager>(std::move(store_));
        set.manager.SetStore(&**scope_);
        // Samples outside these bounds take no part in the percentiles.
        set.manager.SetMinValue(-1000);
        set.manager.SetMaxValue(1000);
        set.manager.Analyse();
    }

    // What the dialog does: the first key well's pair is the reference of every well.
    void ReviseWithTheAnalysedPairs()
    {
        // The reference is read from index 0, so a test must add a key well first. A later key
        // well has a missing low, which makes its own mapping unusable.
        const CTwoPointWellCalculator& key = set[0];
        for (int i = 0; i < set.manager.GetWellCount(); ++i)
            set[i].SetMapping({set[i].Low(), set[i].High(), key.Low(), key.High()});
        set.manager.Revise();
    }

    const CWellLogColumn* Result(const std::string& well) { return (*scope_)->GetWellLog(well)->GetColumn("GR_TP"); }
    std::vector<double> ResultValues(const std::string& well)
    {
        // A well without a result column yields an empty vector, so a size check fails before any
        // element is read.
        const CWellLogColumn* c = Result(well);
        return c == nullptr ? std::vector<double>{} : std::vector<double>(c->GetDataBuf(), c->GetDataBuf() + c->GetCount());
    }

    testfield::CalculatorSet<CTwoPointWellCalculator> set;

private:
    // Holds the wells while a test adds them; after Analyse it is empty and scope_ owns the store.
    std::unique_ptr<CWellDataManager> store_ = std::make_unique<CWellDataManager>();
    std::unique_ptr<ScopedWellDataManager> scope_;
};

TEST_F(TwoPointTest, CorrectedCurveIsMappedOntoTheKeyWellsPooledPair)
{
    Add(0, {0, 10, 20});
    Add(0, {40, 30});            // pooled with W1: 0 10 20 30 40, quartiles 10 and 30
    // The gap is not counted: over 1 2 3 5 9, h is 1 and 3, which gives 2 and 5.
    Add(1, {1, 2, M, 3, 5, 9}); // quartiles 2 and 5
    Analyse();
    EXPECT_EQ(set[0].Low(), 10);
    EXPECT_EQ(set[0].High(), 30);
    EXPECT_EQ(set[1].Low(), M) << "a later key well's samples are in the first one's";
    EXPECT_EQ(set[2].Low(), 2);
    EXPECT_EQ(set[2].High(), 5);

    ReviseWithTheAnalysedPairs();
    const std::vector<double> mapped = ResultValues("W3");
    // Each sample becomes 10 + (v - 2) * 20/3: 1 falls below the reference low, 9 rises above the
    // reference high, and nothing is clipped. The gap stays at its place.
    const std::vector<double> expected = {10 - 20.0 / 3, 10, M, 10 + 20.0 / 3, 30, 10 + 7 * 20.0 / 3};
    ASSERT_EQ(mapped.size(), expected.size());
    // The slope of 20/3 has no exact binary form, hence a tolerance instead of equality.
    for (std::size_t i = 0; i < mapped.size(); ++i)
        EXPECT_NEAR(mapped[i], expected[i], 1e-12) << i;
    EXPECT_EQ(ResultValues("W1"), (std::vector<double>{0, 10, 20})) << "the first key well: an unchanged copy";
    // W2 only contributes samples to the pool and has no pair of its own, so no column is made for
    // it.
    EXPECT_EQ(Result("W2"), nullptr);
    EXPECT_EQ(Result("W3")->GetDescription(), "GR 两点法标准化 25%/75% 参考 10/30 本井 2/5");
    EXPECT_EQ(Result("W1")->GetDescription(), "GR 两点法标准化 25%/75% 参考 10/30 本井 10/30");
}

TEST_F(TwoPointTest, WellsWithoutSpreadOrSamplesOrReferenceGetNoCurve)
{
    Add(0, {0, 10, 20});
    Add(1, {7, 7, 7});    // low = high
    Add(1, {5000, 6000}); // beyond the bounds: no samples
    Add(1, {1, 2, 3});
    Analyse();
    // The pair is still reported when it has no spread; it is the mapping that refuses it.
    EXPECT_EQ(set[1].Low(), 7);
    EXPECT_EQ(set[1].High(), 7);
    EXPECT_EQ(set[2].Low(), M);
    ReviseWithTheAnalysedPairs();
    EXPECT_EQ(Result("W2"), nullptr);
    EXPECT_EQ(Result("W3"), nullptr);
    EXPECT_NE(Result("W4"), nullptr);

    // Without the reference neither the corrected well nor the key well's copy is written.
    set[3].SetResultName("GR_NOREF");
    // The first revision has already written both wells, so the checks below also show that
    // LastWrite describes the latest revision and not an earlier success.
    set[0].SetResultName("GR_NOREF");
    for (int i : {0, 3})
        set[i].SetMapping({set[i].Low(), set[i].High(), M, set[0].High()});
    set.manager.Revise();
    EXPECT_EQ(set[0].LastWrite().Status, WriteStatus::NotWritten);
    EXPECT_EQ(set[3].LastWrite().Status, WriteStatus::NotWritten);
}

} // namespace
