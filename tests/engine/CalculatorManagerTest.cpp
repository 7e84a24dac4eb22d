/*
 * Runs the calculator manager over probe wells that only count calls and hand back preset numbers,
 * so the results show what the manager itself does. A pass walks the list in order, skips wells of
 * role -1 and gathers the minimum and maximum of the wells it ran. Missing limits are stored as
 * the pair M and -M, an inverted range that any real value narrows. Range and frequency limits are
 * gathered separately: CalculateRange fills the first pair, Calculate the second.
 */
#include "engine/CalculatorManager.h"

#include <gtest/gtest.h>

#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace CurveStandardSpace;
using testfield::M;

namespace {

// Counts the passes that reach it and reports fixed statistics.
class ProbeCalculator : public CWellCalculator {
public:
    // Stands in for a histogram count: the frequency limits are copied from the preset fields,
    // which a test changes before the pass.
    void Calculate() override
    {
        ++calculated;
        MinFrequency = frequencyMin;
        MaxFrequency = frequencyMax;
    }
    void Analyse() override { ++analysed; }
    void CalculateRange() override
    {
        ++ranged;
        MinValue = rangeMin;
        MaxValue = rangeMax;
    }
    void Revise() override { ++revised; }

    int calculated = 0, analysed = 0, ranged = 0, revised = 0;
    double rangeMin = 0, rangeMax = 10;
    double frequencyMin = 2, frequencyMax = 40;
};

} // namespace

// After the passes the limits read M and -M, the start values of a search that met no well. Before
// them MaxFrequency was still M.
TEST(CalculatorManager, EmptyManagerPassesDoNothing)
{
    CCalculatorManager manager;
    EXPECT_EQ(manager.MinValue, M);
    EXPECT_EQ(manager.MaxFrequency, M);
    manager.Calculate();
    manager.Analyse();
    manager.Revise();
    manager.CalculateRange();
    EXPECT_EQ(manager.GetWellCount(), 0);
    EXPECT_EQ(manager.MinValue, M);
    EXPECT_EQ(manager.MaxValue, -M);
    EXPECT_EQ(manager.MinFrequency, M);
    EXPECT_EQ(manager.MaxFrequency, -M);
    EXPECT_EQ(manager.GetCalculator(0), nullptr);
}

TEST(CalculatorManager, PassesSkipUnusedWellsAndGatherTheRanges)
{
    testfield::CalculatorSet<ProbeCalculator> set;
    ProbeCalculator& unused = set.Add(-1, {});
    ProbeCalculator& key = set.Add(0, {});
    ProbeCalculator& corrected = set.Add(1, {});
    ProbeCalculator& noData = set.Add(1, {});
    key.rangeMin = -5;
    corrected.rangeMax = 70;
    noData.rangeMin = M;
    // An inverted range must not disturb the gathering: the minimum comes from -5, 0 and M, the
    // maximum from 10, 70 and -M.
    noData.rangeMax = -M;
    unused.rangeMin = -100;
    unused.Index = 42;

    set.manager.CalculateRange();
    EXPECT_EQ(set.manager.MinValue, -5);
    EXPECT_EQ(set.manager.MaxValue, 70);

    set.manager.Calculate();
    set.manager.Analyse();
    set.manager.Revise();
    EXPECT_EQ(unused.calculated + unused.analysed + unused.ranged + unused.revised, 0);
    EXPECT_EQ(unused.Index, 42); // the pass does not even renumber it
    for (ProbeCalculator* c : {&key, &corrected, &noData})
        EXPECT_EQ(c->calculated + c->analysed + c->ranged + c->revised, 4);
    // Index is the position in the whole list, so the skipped well at 0 still counts.
    EXPECT_EQ(noData.Index, 3);
    EXPECT_EQ(set.manager.MinFrequency, 2);
    EXPECT_EQ(set.manager.MaxFrequency, 40);
}

TEST(CalculatorManager, WellWithoutDataIsLeftOutOfTheFrequencyRange)
{
    testfield::CalculatorSet<ProbeCalculator> set;
    ProbeCalculator& withData = set.Add(1, {});
    ProbeCalculator& withoutData = set.Add(1, {});
    withData.MinValue = 0;
    withData.MaxValue = 10;
    // One bound at the marker is enough to keep -7 and 500 out of the gathered frequencies,
    // although the well is still calculated.
    withoutData.MaxValue = 10; // MinValue stays at the marker
    withoutData.frequencyMin = -7;
    withoutData.frequencyMax = 500;
    set.manager.Calculate();
    EXPECT_EQ(withoutData.calculated, 1);
    EXPECT_EQ(set.manager.MinFrequency, 2);
    EXPECT_EQ(set.manager.MaxFrequency, 40);
}

TEST(CalculatorManager, BoundsReachUsedWellsAndResultNamesReachAll)
{
    testfield::CalculatorSet<ProbeCalculator> set;
    ProbeCalculator& unused = set.Add(-1, {});
    ProbeCalculator& used = set.Add(0, {});
    set.manager.SetMinValue(3);
    set.manager.SetMaxValue(9);
    set.manager.SetResultName("GR_标准化");
    EXPECT_EQ(set.manager.MinValue, 3);
    EXPECT_EQ(set.manager.MaxValue, 9);
    EXPECT_EQ(used.MinValue, 3);
    EXPECT_EQ(used.MaxValue, 9);
    EXPECT_EQ(unused.MinValue, M);
    EXPECT_EQ(unused.MaxValue, -M);
    EXPECT_EQ(unused.ResultName, "GR_标准化");
    EXPECT_EQ(used.ResultName, "GR_标准化");
    EXPECT_EQ(used.Siblings, &set.manager.Calculators);
    EXPECT_EQ(used.Index, 1);
}
