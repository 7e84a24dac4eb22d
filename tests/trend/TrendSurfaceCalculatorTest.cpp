/*
 * Checks the trend surface calculator from its term arithmetic up to whole fits with answers that
 * can be worked out by hand. The term tests call static functions; the others add wells through
 * the fixture, set a degree, call Analyse and then query the surface. SetDegree discards the last
 * fit and puts zero coefficients in its place, so Analyse has to follow it before the results mean
 * a fit. Results that can't be given are expected as kMissingValue, except the goodness of fit of
 * equal features, which is NaN.
 */
#include "trend/TrendSurfaceCalculator.h"

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TrendFixture.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

using testing::TrendWells;
using Calc = CTrendSurfaceCalculator;

TEST(TrendTerms, CountIsTriangularNumber)
{
    // Degree n has (n + 1)(n + 2) / 2 terms, for example 4 * 5 / 2 = 10 for degree 3.
    const int expected[] = {1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66};
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(Calc::GetTermCount(n), expected[n]) << "degree " << n;
    // A negative degree has no terms, and a count too large for int is held at INT_MAX instead of
    // wrapping round.
    EXPECT_EQ(Calc::GetTermCount(-1), 0);
    EXPECT_EQ(Calc::GetTermCount(1 << 30), INT_MAX);
}

TEST(TrendTerms, PowersFollowTermOrder)
{
    // A term index with the powers of x and y it must give.
    struct Case {
        int j, px, py;
    };
    // 1, x, y, x², xy, y², x³, x²y, xy², y³
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 2, 0}, {4, 1, 1},
                          {5, 0, 2}, {6, 3, 0}, {7, 2, 1}, {8, 1, 2}, {9, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Calc::GetTermPowerX(3, c.j), c.px) << "term " << c.j;
        EXPECT_EQ(Calc::GetTermPowerY(3, c.j), c.py) << "term " << c.j;
    }
    // Term 4 is xy at every degree from 2 on: raising the degree adds terms at the end and doesn't
    // renumber the earlier ones.
    for (int n = 2; n <= 10; ++n) {
        EXPECT_EQ(Calc::GetTermPowerX(n, 4), 1);
        EXPECT_EQ(Calc::GetTermPowerY(n, 4), 1);
    }
    // The last term of degree 10 is y^10; terms beyond the degree have no powers.
    EXPECT_EQ(Calc::GetTermPowerY(10, 65), 10);
    // Degree 2 ends at index 5, so index 6 is the first one past it.
    EXPECT_EQ(Calc::GetTermPowerX(2, 6), 0);
    EXPECT_EQ(Calc::GetTermPowerY(2, 6), 0);
    EXPECT_EQ(Calc::GetTermPowerX(3, -1), 0);
}

TEST(TrendTerms, ValueIsProductOfPowers)
{
    // At x = 2 and y = 3, term 0 is 1, term 4 is xy = 6 and term 7 is x²y = 12. The negative x
    // checks that an odd power keeps its sign. Degree 9 has 55 terms, so index 55 is the first
    // term of degree 10, x^10.
    EXPECT_DOUBLE_EQ(Calc::GetTermValue(2.0, 3.0, 0, 3), 1.0);
    EXPECT_DOUBLE_EQ(Calc::GetTermValue(2.0, 3.0, 4, 3), 6.0);
    EXPECT_DOUBLE_EQ(Calc::GetTermValue(2.0, 3.0, 7, 3), 12.0);
    EXPECT_DOUBLE_EQ(Calc::GetTermValue(-2.0, 3.0, 6, 3), -8.0);
    EXPECT_DOUBLE_EQ(Calc::GetTermValue(1.5, 0.5, 55, 10), std::pow(1.5, 10));
}

// A new calculator has its six zero coefficients in place, yet no extent to scale a position or
// value with, so Evaluate has nothing to give.
TEST(TrendSurface, NewCalculatorHasDegreeTwoAndZeroCoefficients)
{
    Calc calc;
    EXPECT_EQ(calc.GetDegree(), 2);
    ASSERT_EQ(calc.GetCoefficients().GetNumRows(), 6);
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(calc.GetCoefficients().GetElement(j, 0), 0.0);
    EXPECT_EQ(calc.GetMinX(), kMissingValue);
    EXPECT_EQ(calc.GetWellCount(), 0);
    EXPECT_EQ(calc.GetGoodnessOfFit(), kMissingValue);
    EXPECT_TRUE(IsMissingValue(calc.Evaluate(0.0, 0.0))) << "no usable value before the first fit";
}

TEST(TrendSurface, DegreeZeroFitIsTheMean)
{
    // The mean of 1, 2 and 6 is 3, and it holds far outside the wells too. Well 2 is left with 6 -
    // 3 = 3. The spread about the mean is 4 + 1 + 9 = 14 and the error is the same, so the fit is
    // the square root of 14 / 28.
    TrendWells wells;
    wells.Add(0, 0, 1.0);
    wells.Add(10, 0, 2.0);
    wells.Add(0, 10, 6.0);
    wells.calculator.SetDegree(0);
    wells.calculator.Analyse();
    ASSERT_TRUE(wells.calculator.HasCoefficients());
    EXPECT_NEAR(wells.calculator.Evaluate(5, 5), 3.0, 1e-12);
    EXPECT_NEAR(wells.calculator.Evaluate(-100, 40), 3.0, 1e-12);
    EXPECT_NEAR(wells.calculator.GetResidual(2), 3.0, 1e-12);
    EXPECT_NEAR(wells.calculator.GetGoodnessOfFit(), std::sqrt(0.5), 1e-12);
}

TEST(TrendSurface, AsManyWellsAsTermsInterpolates)
{
    TrendWells wells;
    // Six wells for the six terms of degree 2. They must not lie on one conic, or the system would
    // be singular; the corners of a square with these two inner points don't.
    const double pts[6][3] = {{0, 0, 3}, {100, 0, 5}, {0, 100, -2}, {100, 100, 7}, {50, 20, 1}, {20, 70, 4}};
    // The large offsets put small distances on top of map coordinates, where unscaled powers would
    // lose the digits that matter.
    for (const auto& p : pts)
        wells.Add(500000 + p[0], 4000000 + p[1], p[2]);
    wells.calculator.SetDegree(2);
    wells.calculator.Analyse();
    ASSERT_TRUE(wells.calculator.HasCoefficients());
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(wells.calculator.GetResidual(i), 0.0, 1e-9) << "well " << i;
    EXPECT_NEAR(wells.calculator.GetGoodnessOfFit(), 1.0, 1e-12);
}

TEST(TrendSurface, PlaneIsReproducedAtEveryDegree)
{
    // Degrees up to 10 are evaluated by code made per degree, higher ones term by term.
    TrendWells wells;
    // A hundred wells, enough for the 78 terms of degree 11.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k) {
            // The small shifts break up the grid. With only ten distinct values of x, the column
            // x^10 would depend on the lower powers and the high degrees would have no unique
            // solution.
            const double dx = i * 3.0 + (k * 7 % 5) * 0.4;
            const double dy = k * 7.0 + (i * 3 % 4) * 0.9;
            wells.Add(300000.0 + dx, 4000000.0 + dy, 2.0 + 0.5 * dx - 0.25 * dy);
        }
    for (int degree : {1, 4, 10, 11}) {
        wells.calculator.SetDegree(degree);
        wells.calculator.Analyse();
        ASSERT_TRUE(wells.calculator.HasCoefficients()) << "degree " << degree;
        // The first well, one from the middle and the last.
        for (int i : {0, 37, 99})
            EXPECT_NEAR(wells.calculator.GetResidual(i), 0.0, 1e-6) << "degree " << degree << " well " << i;
        // A point between wells, where the plane gives 2 + 6.25 - 7.875 = 0.375, so false waves
        // between the wells would show.
        EXPECT_NEAR(wells.calculator.Evaluate(300012.5, 4000031.5), 2.0 + 0.5 * 12.5 - 0.25 * 31.5, 1e-6)
            << "degree " << degree;
    }
}

// A failed fit must leave no usable surface but keep what doesn't depend on it.
TEST(TrendSurface, NoSurfaceWithoutEnoughDistinctWells)
{
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> wells;
        int degree;
    };
    // Five wells can't fix six terms. Wells on one X or one Y are enough in number for a plane,
    // but the extent in that direction is zero and the slope across it is undetermined.
    const Case cases[] = {
        {"fewer wells than terms", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 2, 5}}, 2},
        {"all wells on one X", {{5, 0, 1}, {5, 1, 2}, {5, 2, 3}, {5, 3, 9}}, 1},
        {"all wells on one Y", {{0, 5, 1}, {1, 5, 2}, {2, 5, 3}, {3, 5, 9}}, 1},
    };
    for (const Case& c : cases) {
        TrendWells wells;
        for (const auto& w : c.wells)
            wells.Add(w[0], w[1], w[2]);
        wells.calculator.SetDegree(c.degree);
        wells.calculator.Analyse();
        EXPECT_FALSE(wells.calculator.HasCoefficients()) << c.name;
        // No rows at all after a failure, unlike the zero-filled matrix SetDegree makes; this is
        // how the two states differ.
        EXPECT_EQ(wells.calculator.GetCoefficients().GetNumRows(), 0) << c.name;
        EXPECT_EQ(wells.calculator.Evaluate(0, 0), kMissingValue) << c.name;
        EXPECT_EQ(wells.calculator.GetTrendValue(0), kMissingValue) << c.name;
        EXPECT_EQ(wells.calculator.GetResidual(0), kMissingValue) << c.name;
        EXPECT_EQ(wells.calculator.GetGoodnessOfFit(), kMissingValue) << c.name;
        // The feature stays readable and the extent is still the wells'.
        EXPECT_EQ(wells.calculator.GetFeatureValue(0), c.wells[0][2]) << c.name;
        // Works because the first well of each case has the smallest X; keep that when adding a
        // case.
        EXPECT_EQ(wells.calculator.GetMinX(), c.wells[0][0]) << c.name;
    }
}

TEST(TrendSurface, EqualFeaturesGiveFlatSurfaceAndUndefinedFit)
{
    TrendWells wells;
    // The second coordinate runs 0, 20, 40, 10, 30, so the wells don't lie on one line and the
    // plane is determined.
    for (int i = 0; i < 5; ++i)
        wells.Add(i * 10.0, (i * 7) % 5 * 10.0, 42.0);
    wells.calculator.SetDegree(1);
    wells.calculator.Analyse();
    ASSERT_TRUE(wells.calculator.HasCoefficients());
    // Compared exactly: with a value range of zero the surface has to return the common value
    // without rounding.
    EXPECT_EQ(wells.calculator.Evaluate(13, 27), 42.0);
    EXPECT_EQ(wells.calculator.GetResidual(3), 0.0);
    // Spread and error are both zero, which leaves 0 / 0. NaN keeps this apart from kMissingValue,
    // the answer when there is no surface.
    EXPECT_TRUE(std::isnan(wells.calculator.GetGoodnessOfFit()));
}

TEST(TrendSurface, UnusedWellsWidenTheMapButStayOutOfTheFit)
{
    TrendWells wells;
    wells.Add(0, 0, 1.0);
    wells.Add(10, 0, 2.0);
    wells.Add(0, 10, 3.0);
    // Each of these three stays out of the fit for its own reason: its role, no feature, no X. The
    // first two still have a full position and so widen the extent.
    wells.Add(-50, 80, 1000.0, kRoleUnused);
    wells.Add(90, -30, kMissingValue);
    wells.Add(kMissingValue, 500, 7.0);
    wells.calculator.SetDegree(1);
    wells.calculator.Analyse();
    EXPECT_EQ(wells.calculator.GetFittedWells().size(), 3u);
    EXPECT_EQ(wells.calculator.GetMinX(), -50.0);
    EXPECT_EQ(wells.calculator.GetMaxX(), 90.0);
    EXPECT_EQ(wells.calculator.GetMinY(), -30.0);
    // Not 500: a well that lacks X doesn't widen the extent in Y either.
    EXPECT_EQ(wells.calculator.GetMaxY(), 80.0);
    // Three wells, three terms: the plane through them.
    EXPECT_NEAR(wells.calculator.Evaluate(10, 10), 4.0, 1e-12);
    // The unused well has a residual but does not count in the fit.
    EXPECT_NEAR(wells.calculator.GetResidual(3), 1000.0 - (1.0 - 5.0 + 16.0), 1e-9);
    // Without a feature there is no residual, and without a full position no trend.
    EXPECT_EQ(wells.calculator.GetResidual(4), kMissingValue);
    EXPECT_EQ(wells.calculator.GetTrendValue(5), kMissingValue);
    EXPECT_NEAR(wells.calculator.GetGoodnessOfFit(), 1.0, 1e-12);
}

TEST(TrendSurface, NoPositionsLeaveTheExtentUnset)
{
    TrendWells wells;
    wells.Add(kMissingValue, kMissingValue, 3.0);
    wells.calculator.Analyse();
    // The extent keeps its starting ends, with the maximum at the negated marker, so comparing
    // GetMaxX with kMissingValue doesn't detect this state.
    EXPECT_EQ(wells.calculator.GetMinX(), kMissingValue);
    EXPECT_EQ(wells.calculator.GetMaxX(), -kMissingValue);
    EXPECT_FALSE(wells.calculator.HasCoefficients());
}

TEST(TrendSurface, WellQueriesOutsideTheListAreMissing)
{
    TrendWells wells;
    wells.Add(0, 0, 1.0);
    // Just before the list, just past its one well, and far beyond.
    for (int i : {-1, 1, 100}) {
        EXPECT_EQ(wells.calculator.GetFeatureValue(i), kMissingValue);
        EXPECT_EQ(wells.calculator.GetTrendValue(i), kMissingValue);
        EXPECT_EQ(wells.calculator.GetResidual(i), kMissingValue);
    }
}

TEST(TrendSurface, SetDegreeResetsToTheMiddleOfTheValueExtent)
{
    TrendWells wells;
    wells.Add(0, 0, 1.0);
    wells.Add(10, 0, 2.0);
    wells.Add(0, 10, 7.0);
    wells.calculator.SetDegree(1);
    wells.calculator.Analyse();
    // The new degree gives ten zero coefficients but keeps the extents of the last fit. Zero is
    // the middle of the value range, so the surface is (1 + 7) / 2 = 4 and not the mean, 10 / 3.
    wells.calculator.SetDegree(3);
    EXPECT_EQ(wells.calculator.GetCoefficients().GetNumRows(), 10);
    EXPECT_DOUBLE_EQ(wells.calculator.Evaluate(3, 3), 4.0);
    // A failed fit stays until the next degree or fit.
    wells.calculator.Analyse();
    EXPECT_FALSE(wells.calculator.HasCoefficients());
    wells.calculator.SetDegree(1);
    // True again without a new fit, so HasCoefficients alone doesn't show that Analyse has run at
    // this degree.
    EXPECT_TRUE(wells.calculator.HasCoefficients());
}

TEST(TrendSurface, SetValueTypeReachesUsedWellsOnly)
{
    TrendWells wells;
    CTrendSurfaceWellCalculator& used = wells.Add(0, 0, 1.0);
    CTrendSurfaceWellCalculator& unused = wells.Add(1, 0, 2.0, kRoleUnused);
    // Changes the type without computing the feature, so the used well reads as missing until its
    // peak is calculated, while the unused one keeps its mean.
    wells.calculator.SetValueType(kFeaturePeak);
    EXPECT_EQ(wells.calculator.GetValueType(), kFeaturePeak);
    EXPECT_EQ(used.ValueType(), kFeaturePeak);
    EXPECT_EQ(unused.ValueType(), kFeatureMean);
    EXPECT_EQ(wells.calculator.GetFeatureValue(0), kMissingValue) << "the peak, not yet computed";
    EXPECT_EQ(wells.calculator.GetFeatureValue(1), 2.0);
}

} // namespace
} // namespace CurveStandardSpace
