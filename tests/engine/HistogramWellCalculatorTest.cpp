/*
 * Checks how the histogram calculator derives bins from its settings, counts samples into them,
 * finds the peak and turns peak differences into corrections. Wells join the set with role 1 to be
 * corrected, 0 as key wells or -1 to be left unused, and their samples come straight from the
 * records, without a store. Bounds are set next, then Calculate builds the histograms, and Analyse
 * follows where a correction is wanted, since it compares the peaks Calculate has found. Key wells
 * share one pooled histogram, held by the first of them.
 */
#include "engine/HistogramWellCalculator.h"

#include <gtest/gtest.h>

#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace CurveStandardSpace;
using testfield::M;

namespace {

using HistogramSet = testfield::CalculatorSet<CHistogramWellCalculator>;

std::vector<double> Centres(const CHistogramWellCalculator& c)
{
    std::vector<double> centres;
    for (const HistogramBin& bin : c.Bins())
        centres.push_back(bin.Centre);
    return centres;
}

std::vector<double> Percentages(const CHistogramWellCalculator& c)
{
    std::vector<double> p;
    for (const HistogramBin& bin : c.Bins())
        p.push_back(bin.Percentage);
    return p;
}

void SetBounds(HistogramSet& set, double min, double max)
{
    // Call this after adding the wells and before giving one of them a bound of its own, as the
    // pooling test does.
    set.manager.SetMinValue(min);
    set.manager.SetMaxValue(max);
}

} // namespace

TEST(HistogramWellCalculator, StartsWithTheDocumentedSettings)
{
    CHistogramWellCalculator c;
    EXPECT_EQ(c.BinCount(), 10);
    EXPECT_EQ(c.Step(), 10.0);
    EXPECT_EQ(c.PeakIndex(), -1);
    EXPECT_EQ(c.CountMode(), 1);
    EXPECT_EQ(c.Correction(), M);
    EXPECT_EQ(c.GetPeakValue(), M);
}

TEST(HistogramWellCalculator, CountModeDerivesTheStep)
{
    HistogramSet set;
    set.Add(1, {0, 12, 14, 100, 99.999});
    SetBounds(set, 0, 100);
    // The default step is 10 as well, so it is overwritten with the marker to show that the 10
    // read below was derived, as (100 - 0) / 10 bins.
    set[0].SetStep(M);
    set.manager.Calculate();
    EXPECT_EQ(set[0].Step(), 10);
    EXPECT_EQ(Centres(set[0]), (std::vector<double>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    // 0 lands in bin 0; 100 computes index 10 and is dropped; percentages over the 4 counted.
    EXPECT_EQ(Percentages(set[0]), (std::vector<double>{25, 50, 0, 0, 0, 0, 0, 0, 0, 25}));
    EXPECT_EQ(set[0].PeakIndex(), 1);
    // The peak value is the centre of the peak bin, not a sample: 12 and 14 fall in bin 1, which
    // spans 10 to 20.
    EXPECT_EQ(set[0].GetPeakValue(), 15);
    EXPECT_EQ(set[0].MinFrequency(), 0);
    EXPECT_EQ(set[0].MaxFrequency(), 50);
}

TEST(HistogramWellCalculator, WidthModeDerivesTheBinCount)
{
    HistogramSet set;
    set.Add(1, {10, 50, 95, 100});
    SetBounds(set, 0, 100);
    set[0].SetCountMode(kCountModeWidth);
    // In width mode the count is an output, so this absurd value must be replaced: 100 / 30 is cut
    // down to 3 bins, which reach only to 90.
    set[0].SetBinCount(2147483647);
    set[0].SetStep(30);
    set.manager.Calculate();
    EXPECT_EQ(set[0].BinCount(), 3);
    EXPECT_EQ(Centres(set[0]), (std::vector<double>{15, 45, 75}));
    // 95 and 100 lie beyond the last bin.
    EXPECT_EQ(Percentages(set[0]), (std::vector<double>{50, 50, 0}));
}

TEST(HistogramWellCalculator, UnusableBinSettingsBuildNoBins)
{
    struct Case {
        const char* name;
        int mode;
        double step;
        int binCount;
        double min, max;
    };
    // Each case would break a plain division or allocation: a step of 1e-300 asks for about 1e302
    // bins, a zero step divides by zero, and zero over zero is not a number. The pair M, -M is the
    // unset range, with its minimum above its maximum.
    const Case cases[] = {
        {"tiny step", kCountModeWidth, 1e-300, 2147483647, 0, 100},
        {"zero step", kCountModeWidth, 0, 2147483647, 0, 100},
        {"zero step, zero range", kCountModeWidth, 0, 2147483647, 50, 50},
        {"negative step", kCountModeWidth, -10, 2147483647, 0, 100},
        {"unset range, width", kCountModeWidth, 10, 2147483647, M, -M},
        {"unset range, count", kCountModeCount, M, 10, M, -M},
        {"beyond any chart", kCountModeCount, M, 2147483647, 0, 100},
        {"no bins asked", kCountModeCount, M, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramSet set;
        set.Add(1, {10, 50, 90});
        SetBounds(set, c.min, c.max);
        set[0].SetCountMode(c.mode);
        set[0].SetStep(c.step);
        set[0].SetBinCount(c.binCount);
        set.manager.Calculate();
        EXPECT_TRUE(set[0].Bins().empty());
        EXPECT_EQ(set[0].GetPeakValue(), M);
        // With no bins the maximum keeps its unset marker, which is -M where an unset minimum is
        // M.
        EXPECT_EQ(set[0].MaxFrequency(), -M);
    }
}

TEST(HistogramWellCalculator, EqualPeaksGoToTheLowestBin)
{
    HistogramSet set;
    // Bins 3 and 7 both hold two of the five samples, 40 percent each, so only the tie rule
    // decides the peak.
    set.Add(1, {35, 36, 75, 76, 15});
    SetBounds(set, 0, 100);
    set.manager.Calculate();
    EXPECT_EQ(set[0].PeakIndex(), 3);
    EXPECT_EQ(set[0].GetPeakValue(), 35);
}

TEST(HistogramWellCalculator, FirstKeyWellPoolsAllKeyWellsEachThroughItsOwnWindow)
{
    HistogramSet set;
    set.Add(1, {55, 55, 55});
    set.Add(0, {5, 15, 95}, {1, 2, 3});
    set.Add(0, {15, 25, 25}, {10, 20, 30});
    set.Add(0, {15, 15, 15});
    SetBounds(set, 0, 100);
    set[2].SetTopDepth(20); // its sample at depth 10 is outside its own window
    set[2].SetBottomDepth(30);
    set[3].SetMaxValue(10); // and this one's values are beyond its own bounds
    set.manager.Calculate();
    // Well 1 holds the pool: 5, 15, 95 from itself, 25, 25 from well 2, nothing from well 3.
    EXPECT_EQ(Percentages(set[1]), (std::vector<double>{20, 20, 40, 0, 0, 0, 0, 0, 0, 20}));
    EXPECT_TRUE(set[2].Bins().empty());
    EXPECT_TRUE(set[3].Bins().empty());
    // The bounds 0 and 100 set above are gone: a key well that only feeds the pool ends up with
    // the unset range.
    EXPECT_EQ(set[2].MinValue(), M);
    EXPECT_EQ(set[2].MaxValue(), -M);

    set.manager.Analyse();
    // The correction is the key peak minus the well's own peak. The pool peaks in bin 2, centre
    // 25, and this well at 55, so it is shifted by -30.
    EXPECT_EQ(set[0].Correction(), 25 - 55);
    // The holder of the pool is measured against its own peak, which gives 0 and not the marker.
    EXPECT_EQ(set[1].Correction(), 0);
    EXPECT_EQ(set[2].Correction(), M);
    EXPECT_EQ(set[3].Correction(), M);
}

TEST(HistogramWellCalculator, WindowAndBoundsAreInclusive)
{
    HistogramSet set;
    set.Add(1, {10, 20, 30, 40, 50}, {100, 110, 120, 130, M});
    set[0].SetTopDepth(110);
    set[0].SetBottomDepth(130);
    SetBounds(set, 20, 40);
    // Two bins over 20 to 40 make the step 10, which puts the upper bound exactly on the edge
    // after the last bin.
    set[0].SetBinCount(2);
    set.manager.Calculate();
    // 20 in bin 0, 30 in bin 1, 40 at the upper bound computes index 2 and is dropped; 50 has no depth.
    EXPECT_EQ(Percentages(set[0]), (std::vector<double>{50, 50}));
}

TEST(HistogramWellCalculator, NoSamplesInTheWindowMeansNoCorrection)
{
    HistogramSet set;
    set.Add(0, {10, 20});
    set.Add(1, {10, 20});
    set.Add(1, {});
    SetBounds(set, 0, 100);
    // The well has samples, but none at a depth from 50 to 60, so it must end up like the well
    // without samples.
    set[1].SetTopDepth(50);
    set[1].SetBottomDepth(60);
    set.manager.Calculate();
    set.manager.Analyse();
    EXPECT_TRUE(set[1].Bins().empty());
    EXPECT_EQ(set[1].Correction(), M);
    EXPECT_EQ(set[2].Correction(), M);
    EXPECT_EQ(set[0].Correction(), 0);
}

TEST(HistogramWellCalculator, WithoutKeyWellsNoWellGetsACorrection)
{
    HistogramSet set;
    set.Add(1, {10, 20});
    set.Add(-1, {10, 20});
    SetBounds(set, 0, 100);
    set.manager.Calculate();
    set.manager.Analyse();
    EXPECT_EQ(set[0].Correction(), M);
    // The histogram needs no key well; only the correction does.
    EXPECT_FALSE(set[0].Bins().empty());
}

TEST(HistogramWellCalculator, CalculateRangeLooksOnlyInsideTheWindow)
{
    HistogramSet set;
    set.Add(1, {-5, 10, 40, 99}, {1, 2, 3, 4});
    // A well with nothing but missing values keeps the unset pair, and that pair must not leak
    // into the manager's overall range.
    set.Add(1, {M, M});
    set[0].SetTopDepth(2);
    set[0].SetBottomDepth(3);
    set.manager.CalculateRange();
    // The window from 2 to 3 cuts off -5 and 99, which would otherwise be the extremes.
    EXPECT_EQ(set[0].MinValue(), 10);
    EXPECT_EQ(set[0].MaxValue(), 40);
    EXPECT_EQ(set[1].MinValue(), M);
    EXPECT_EQ(set[1].MaxValue(), -M);
    EXPECT_EQ(set.manager.MinValue, 10);
    EXPECT_EQ(set.manager.MaxValue, 40);
}
