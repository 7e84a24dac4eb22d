/*
 * Checks how the manager drives its calculators, using probes that count calls and report fixed
 * numbers in place of real statistics. One group of tests runs the passes and compares the ranges
 * the manager gathers from the wells. Another sets bounds and names on the manager and looks at
 * which wells they reach. The last follows the pooled step of Analyse, where the first key well
 * combines the key wells' samples and the result is handed to every used well. A record's role
 * decides the part it plays: -1 is unused, 0 a key well and 1 a corrected well.
 */
#include "engine/CalculatorManager.h"

#include <gtest/gtest.h>

#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

// Counts the passes that reach it and reports fixed statistics.
class ProbeCalculator : public CWellCalculator {
public:
    void Calculate() override
    {
        ++calculated;
        // The percentages are published only here, so the frequency range a test sees comes from
        // wells that Calculate has reached.
        percentages_ = {frequencyMin, frequencyMax};
    }
    PercentRange Percentages() const override { return percentages_; }
    void Analyse() override { ++analysed; }
    void CalculateRange() override
    {
        ++ranged;
        // The range goes into the calculator's own bounds, which is where the manager's gathered
        // minimum and maximum come from.
        SetMinValue(rangeMin);
        SetMaxValue(rangeMax);
    }
    void Revise(CWellDataManager*) override { ++revised; }

    int calculated = 0, analysed = 0, ranged = 0, revised = 0;
    double rangeMin = 0, rangeMax = 10;
    double frequencyMin = 2, frequencyMax = 40;

private:
    PercentRange percentages_;
};

} // namespace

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
    // M as minimum with -M as maximum is the empty range. MaxFrequency started at M, so the passes
    // reset the ranges even when there is no well to visit.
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
    // The used wells span -5 to 10 and 0 to 70, which gather to -5 to 70. The empty range of
    // noData must not disturb that, and the unused well's -100 would show as the minimum if it
    // were visited.
    key.rangeMin = -5;
    corrected.rangeMax = 70;
    noData.rangeMin = M;
    noData.rangeMax = -M;
    unused.rangeMin = -100;
    unused.SetIndex(42);

    // This pass goes first because Calculate leaves out of the frequency range a well whose
    // minimum is still at the marker.
    set.manager.CalculateRange();
    EXPECT_EQ(set.manager.MinValue, -5);
    EXPECT_EQ(set.manager.MaxValue, 70);

    set.manager.Calculate();
    set.manager.Analyse();
    set.manager.Revise();
    EXPECT_EQ(unused.calculated + unused.analysed + unused.ranged + unused.revised, 0);
    EXPECT_EQ(unused.Index(), 42); // the pass does not even renumber it
    for (ProbeCalculator* c : {&key, &corrected, &noData})
        EXPECT_EQ(c->calculated + c->analysed + c->ranged + c->revised, 4);
    // The index is the position among all calculators, counted from 0, so the unused well at 0
    // still takes up a place.
    EXPECT_EQ(noData.Index(), 3);
    EXPECT_EQ(set.manager.MinFrequency, 2);
    EXPECT_EQ(set.manager.MaxFrequency, 40);
}

TEST(CalculatorManager, WellWithoutDataIsLeftOutOfTheFrequencyRange)
{
    testfield::CalculatorSet<ProbeCalculator> set;
    ProbeCalculator& withData = set.Add(1, {});
    ProbeCalculator& withoutData = set.Add(1, {});
    withData.SetMinValue(0);
    withData.SetMaxValue(10);
    // One bound left at its marker is enough to count as having no data. The well is still
    // calculated, but its -7 and 500 must not widen the range of 2 to 40.
    withoutData.SetMaxValue(10); // MinValue stays at the marker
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
    // Bounds stop at the used wells, so the unused one keeps its initial M and -M, whereas the
    // result name is given to both.
    set.manager.SetMinValue(3);
    set.manager.SetMaxValue(9);
    set.manager.SetResultName("GR_标准化");
    EXPECT_EQ(set.manager.MinValue, 3);
    EXPECT_EQ(set.manager.MaxValue, 9);
    EXPECT_EQ(used.MinValue(), 3);
    EXPECT_EQ(used.MaxValue(), 9);
    EXPECT_EQ(unused.MinValue(), M);
    EXPECT_EQ(unused.MaxValue(), -M);
    EXPECT_EQ(unused.ResultName(), "GR_标准化");
    EXPECT_EQ(used.ResultName(), "GR_标准化");
    EXPECT_EQ(used.Index(), 1);
}

namespace {

// Notes what the pooled step hands it and what it pools.
class PoolProbe : public CWellCalculator {
public:
    // The counter is shared by all probes and owned by the test, so it must outlive them.
    explicit PoolProbe(int* analysedSoFar) : analysedSoFar_(analysedSoFar) {}
    void Calculate() override {}
    void Analyse() override { ++*analysedSoFar_; }
    void PoolAnalysed(const KeyWellSamples& keys) override
    {
        ++pooled;
        pooledWells = static_cast<int>(keys.size());
        // A snapshot of the shared counter shows how many wells had been analysed at the moment of
        // pooling.
        analysedBeforePool = *analysedSoFar_;
        // Not an average: it sums the key wells' sample counts, so the result tells exactly which
        // wells were pooled.
        Mean = 0;
        for (const CountedSamples& k : keys)
            Mean += k.Record->Values.size();
    }
    void FillReference(PooledReference& reference) const override { reference.Mean = Mean; }

    int pooled = 0, pooledWells = 0, analysedBeforePool = 0;
    double Mean = M;

private:
    int* analysedSoFar_;
};

} // namespace

TEST(CalculatorManager, TheFirstKeyWellPoolsAfterThePassAndEveryWellGetsWhatItFound)
{
    int analysed = 0;
    CCalculatorManager manager;
    std::vector<std::unique_ptr<CWellCurveData>> records;
    const auto add = [&](int role, std::size_t samples) -> PoolProbe& {
        records.push_back(std::make_unique<CWellCurveData>());
        records.back()->Role = role;
        records.back()->Values.assign(samples, 1.0);
        auto probe = std::make_unique<PoolProbe>(&analysed);
        probe->SetRecord(records.back().get());
        return static_cast<PoolProbe&>(*manager.Add(std::move(probe)));
    };
    // A corrected well comes first so that the reference index, 2, differs from 0 and must be
    // found by role. The unused well's 100 samples would make the sum of 5 unmistakably wrong if
    // they were pooled.
    PoolProbe& corrected = add(1, 7);
    PoolProbe& unused = add(-1, 100);
    PoolProbe& first = add(0, 2);
    PoolProbe& later = add(0, 3);
    manager.Analyse();
    EXPECT_EQ(first.pooled, 1);
    EXPECT_EQ(corrected.pooled + later.pooled + unused.pooled, 0);
    EXPECT_EQ(first.analysedBeforePool, 3) << "every used well is analysed before the pool";
    EXPECT_EQ(first.pooledWells, 2);
    // The corrected well stands before the key wells yet receives the pooled result, so it has to
    // be handed out after the pooling, not during the pass.
    for (const PoolProbe* c : {&corrected, &first, &later}) {
        EXPECT_EQ(c->Reference().ReferenceWell, 2);
        EXPECT_EQ(c->Reference().Mean, 5) << "the key wells' 2 + 3 samples";
    }
    EXPECT_TRUE(first.IsReferenceWell());
    EXPECT_TRUE(later.IsLaterKeyWell());
    EXPECT_FALSE(corrected.IsLaterKeyWell());
    EXPECT_EQ(unused.Reference().ReferenceWell, -1) << "a well that takes no part gets nothing";
}
