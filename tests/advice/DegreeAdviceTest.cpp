/*
 * Checks the choice of a trend surface's degree on synthetic wells whose true surface is known.
 * Field makes the wells from a formula plus seeded noise, so a run can be repeated exactly. The
 * tests compare the leave-one-out residuals with real refits, the recommendation with the
 * generating degree, and the results for too few or collinear wells with the empty answers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "advice/DegreeAdvice.h"
#include "Noise.h"
#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// Wells on a jittered 4 km grid in map units, valued by the surface plus noise.
template <class Surface>
std::vector<TrendPoint> Field(int wells, double noise, std::uint64_t seed, Surface surface)
{
    Noise random(seed);
    std::vector<TrendPoint> points;
    // The grid is as square as the count allows: 23 wells give 5 columns and a last row of 3.
    const int columns = static_cast<int>(std::ceil(std::sqrt(wells)));
    for (int i = 0; i < wells; ++i) {
        // The jitter stays within 1200 m either way, so wells in adjacent columns keep at least
        // 1600 m between them and no two coincide.
        const double x = 480000.0 + 4000.0 * (i % columns) + 2400.0 * (random.Uniform() - 0.5);
        const double y = 3985000.0 + 4000.0 * (i / columns) + 2400.0 * (random.Uniform() - 0.5);
        // Surfaces are written in kilometres from the field's corner.
        points.push_back({x, y, surface((x - 480000.0) / 1000.0, (y - 3985000.0) / 1000.0) + noise * random.Normal()});
    }
    return points;
}

TEST(DegreeAdviceTest, LeaveOneOutResidualsEqualABruteForceRefitPerWell)
{
    const auto points = Field(23, 1.5, 7, [](double x, double y) { return 80.0 + 0.4 * x - 0.2 * y + 0.01 * x * y; });
    for (int degree : {1, 2, 3}) {
        const std::vector<double> loo = LeaveOneOutResiduals(points, degree);
        ASSERT_EQ(loo.size(), points.size()) << degree;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::vector<TrendPoint> others = points;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            // The well is left out of the fit and then predicted, so the residual is observed
            // minus predicted; the sign matters to the comparison.
            const double refit = FitAndEvaluate(others, degree, points[i].X, points[i].Y);
            EXPECT_NEAR(loo[i], points[i].Value - refit, 1e-9) << "degree " << degree << " well " << i;
        }
    }
}

TEST(DegreeAdviceTest, TheRecommendedDegreeIsTheGeneratorsOne)
{
    struct Case {
        int degree;
        double (*surface)(double, double);
    };
    const Case cases[] = {
        {1, [](double x, double y) { return 60.0 + 0.8 * x - 0.5 * y; }},
        {2, [](double x, double y) { return 60.0 + 0.8 * x - 0.5 * y + 0.06 * x * x - 0.04 * x * y + 0.05 * y * y; }},
        {3, [](double x, double y) { return 60.0 + 0.5 * x - 0.004 * x * x * x + 0.003 * y * y * y - 0.05 * y * y; }},
    };
    // The limit of 5 lies above each generating degree, so an overfitted surface is on offer and
    // has to be turned down.
    for (const Case& c : cases)
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            const DegreeAdvice advice = AdviseDegrees(Field(36, 0.5, seed, c.surface), 5);
            ASSERT_FALSE(advice.Degrees.empty());
            EXPECT_EQ(advice.Recommended, c.degree) << "seed " << seed;
            // The F-test agrees: the generator's degree is a significant step, the next is not needed.
            const DegreeFigures& chosen = advice.Degrees[static_cast<std::size_t>(c.degree - 1)];
            EXPECT_LT(chosen.PValue, 1e-3) << "seed " << seed;
            EXPECT_GT(chosen.RSquared, 0.9);
        }
}

TEST(DegreeAdviceTest, OnlyTheDegreesTheWellsCarryAreJudged)
{
    const auto flat = [](double x, double y) { return 50.0 + x + y; };
    // 7 wells: degree 1 (3 terms) can be judged, degree 2 (6 terms) too, degree 3 (10) not.
    EXPECT_EQ(AdviseDegrees(Field(7, 1.0, 4, flat), 10).Degrees.size(), 2u);
    // Three wells fit the three terms of a plane exactly and leave no residual to judge by.
    EXPECT_EQ(AdviseDegrees(Field(3, 1.0, 4, flat), 10).Degrees.size(), 0u);
    // Wells on one line cannot carry a surface.
    std::vector<TrendPoint> line;
    // Twelve wells are plenty for three terms; the fit fails because y = 2x makes two of the terms
    // dependent.
    for (int i = 0; i < 12; ++i)
        line.push_back({1000.0 * i, 2000.0 * i, 3.0 * i});
    const DegreeAdvice none = AdviseDegrees(line, 3);
    EXPECT_TRUE(none.Degrees.empty());
    EXPECT_EQ(none.Recommended, 0);
    EXPECT_TRUE(LeaveOneOutResiduals(line, 1).empty());
    EXPECT_TRUE(IsMissingValue(FitAndEvaluate(line, 1, 0.0, 0.0)));
}

} // namespace
} // namespace CurveStandardSpace
