#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "advice/FDistribution.h"
#include "advice/Neighbours.h"
#include "advice/PeakShape.h"
#include "advice/RobustScale.h"
#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

TEST(RobustScaleTest, MedianAndScaleIgnoreMissingValuesAndFarOffWells)
{
    EXPECT_EQ(MedianOf({3.0, 1.0, 2.0}), 2.0);
    EXPECT_EQ(MedianOf({4.0, 1.0, kMissingValue, 3.0, 2.0}), 2.5);
    EXPECT_TRUE(IsMissingValue(MedianOf({kMissingValue})));

    // Deviations from 10: 0, 1, 1, 2, 90 -> MAD 1.
    const RobustCentre centre = RobustCentreOf({10.0, 9.0, 11.0, 12.0, 100.0});
    EXPECT_EQ(centre.Median, 11.0);
    EXPECT_NEAR(centre.Scale, 1.4826, 1e-12);
    EXPECT_NEAR(RobustDeviation(100.0, centre), 89.0 / 1.4826, 1e-9);
}

TEST(RobustScaleTest, AFieldOfEqualWellsStillShowsTheOneThatDiffers)
{
    // MAD 0: the mean absolute deviation takes over.
    const RobustCentre centre = RobustCentreOf({5.0, 5.0, 5.0, 5.0, 9.0});
    EXPECT_EQ(centre.Median, 5.0);
    EXPECT_NEAR(centre.Scale, 1.2533 * 4.0 / 5.0, 1e-12);
    EXPECT_GT(RobustDeviation(9.0, centre), 3.0);

    const RobustCentre flat = RobustCentreOf({2.0, 2.0});
    EXPECT_EQ(flat.Scale, 0.0);
    EXPECT_EQ(RobustDeviation(2.0, flat), 0.0);
    EXPECT_TRUE(IsMissingValue(RobustDeviation(3.0, flat)));
    EXPECT_TRUE(IsMissingValue(RobustDeviation(kMissingValue, centre)));
}

TEST(NeighboursTest, NearestWellsOnTheMapSkipWellsWithoutPosition)
{
    const std::vector<MapPoint> points = {
        {0, 0}, {1, 0}, {kMissingValue, 5}, {3, 0}, {10, 0}, {2, 0},
    };
    const auto near = NearestNeighbours(points, 2);
    EXPECT_EQ(near[0], (std::vector<int>{1, 5}));
    EXPECT_EQ(near[3], (std::vector<int>{5, 1}));
    EXPECT_TRUE(near[2].empty());
    EXPECT_EQ(near[4], (std::vector<int>{3, 5}));
    // The sweep finds what comparing every pair finds, on a field with ties and clusters.
    std::vector<MapPoint> field;
    for (int i = 0; i < 400; ++i)
        field.push_back({static_cast<double>((i * 37) % 23), static_cast<double>((i * 11) % 17) + (i % 3) * 0.5});
    const auto swept = NearestNeighbours(field, 5);
    for (std::size_t i = 0; i < field.size(); ++i) {
        std::vector<std::pair<double, int>> all;
        for (std::size_t j = 0; j < field.size(); ++j)
            if (j != i) {
                const double dx = field[j].X - field[i].X;
                const double dy = field[j].Y - field[i].Y;
                all.emplace_back(dx * dx + dy * dy, static_cast<int>(j));
            }
        std::sort(all.begin(), all.end());
        std::vector<int> expected;
        for (int n = 0; n < 5; ++n)
            expected.push_back(all[static_cast<std::size_t>(n)].second);
        ASSERT_EQ(swept[i], expected) << i;
    }
    // Fewer positioned wells than k + 1: no comparison at all.
    for (const auto& list : NearestNeighbours(points, 5))
        EXPECT_TRUE(list.empty());
}

TEST(PeakShapeTest, TiesAndNearTiesAreDoubtfulAndOnlyOneClearPeakServesAKeyWell)
{
    const BinLayout layout{0.0, 10.0, 4, -1e9, 1e9};
    struct Case {
        std::vector<double> counts;
        int peak;
        bool doubtful;
        bool clear;
    };
    const Case cases[] = {
        {{5, 20, 5, 20}, 1, true, false},  // tied: the lowest wins, and is not to be trusted
        {{0, 20, 0, 18}, 1, true, false},  // the second holds 90 %
        {{0, 20, 0, 16}, 1, false, false}, // 80 %: not unclear, not clear either
        {{2, 20, 14, 1}, 1, false, true},  // 70 %: clear
        {{0, 0, 0, 0}, -1, false, false},
    };
    for (const Case& c : cases) {
        const PeakShape shape = PeakShapeOf(c.counts, layout);
        EXPECT_EQ(shape.Peak, c.peak);
        EXPECT_EQ(IsDoubtfulPeak(shape), c.doubtful) << shape.SecondRatio;
        EXPECT_EQ(IsClearPeak(shape), c.clear) << shape.SecondRatio;
    }
    EXPECT_EQ(PeakShapeOf({1, 3, 2, 0}, layout).PeakValue, 15.0);
}

TEST(PeakShapeTest, SamplesAreBinnedAsTheCalculatorsBinThem)
{
    const BinLayout layout{0.0, 10.0, 3, 0.0, 25.0};
    // -5 lies outside the bounds; 30 outside the bins; 9.99 in bin 0; 10 in bin 1.
    EXPECT_EQ(BinCounts({-5.0, 0.0, 9.99, 10.0, 20.0, 25.0, 30.0}, layout), (std::vector<double>{2, 1, 2}));
    EXPECT_TRUE(BinCounts({1.0}, {0.0, 0.0, 3, 0.0, 1.0}).empty());
}

TEST(FDistributionTest, TheUpperTailMatchesClosedForms)
{
    // With 2 numerator degrees of freedom P(F > f) = (1 + 2 f / d2)^(-d2 / 2).
    for (double f : {0.5, 1.0, 3.0, 10.0})
        for (double d2 : {3.0, 10.0, 40.0})
            EXPECT_NEAR(FUpperTail(f, 2.0, d2), std::pow(1.0 + 2.0 * f / d2, -d2 / 2.0), 1e-12) << f << " " << d2;
    // F(1, 1) is the square of a Cauchy variable: P(F > f) = 1 - 2 atan(sqrt f) / pi.
    EXPECT_NEAR(FUpperTail(3.0, 1.0, 1.0), 1.0 - 2.0 * std::atan(std::sqrt(3.0)) / M_PI, 1e-12);
    EXPECT_EQ(FUpperTail(0.0, 3.0, 7.0), 1.0);
    EXPECT_NEAR(RegularizedIncompleteBeta(0.3, 1.0, 1.0), 0.3, 1e-14);
}

} // namespace
} // namespace CurveStandardSpace
