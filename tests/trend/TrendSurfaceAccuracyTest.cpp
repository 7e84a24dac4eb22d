// The fit against Eigen's least-squares solution on a field in map coordinates
// (eastings around 500 km, northings around 4 000 km, wells spread over tens of km).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include "TrendFixture.h"

namespace CurveStandardSpace {
namespace {

using testing::TrendWells;

// More than the 66 terms of degree 10, so the system stays overdetermined at every degree tested.
constexpr int kWellCount = 80;

// Fills the field with a smooth surface plus noise at random map positions.
void AddUtmField(TrendWells& wells)
{
    // A fixed seed makes the field repeatable with a given standard library. The distributions may
    // draw differently in another library, so expected values are computed from the field and not
    // written down.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> east(487000.0, 523000.0);
    std::uniform_real_distribution<double> north(3981000.0, 4009000.0);
    std::normal_distribution<double> noise(0.0, 1.5);
    for (int i = 0; i < kWellCount; ++i) {
        const double x = east(random);
        const double y = north(random);
        // Scales the position to -1 to 1 over the field: 487000 gives -1, 505000 gives 0 and
        // 523000 gives 1. The northing is treated likewise.
        const double u = (x - 505000.0) / 18000.0;
        const double v = (y - 3995000.0) / 14000.0;
        // The sine and the noise are not polynomials, so an error remains at each degree and the
        // goodness of fit is tested away from 1.
        const double feature = 60.0 + 8.0 * u - 5.0 * v + 6.0 * u * v - 4.0 * u * u * u + 3.0 * std::sin(2.0 * v) +
                               noise(random);
        wells.Add(x, y, feature);
    }
}

// The trend is in feature units, one value per well in the calculator's order; fit is comparable
// with GetGoodnessOfFit.
struct Reference {
    std::vector<double> trend;
    double fit = 0.0;
};

// Least squares by column-pivoting QR on the same centred design matrix.
Reference EigenReference(const CTrendSurfaceCalculator& calc, int degree)
{
    const int n = calc.GetWellCount();
    const int t = CTrendSurfaceCalculator::GetTermCount(degree);
    // Starts beyond any coordinate or feature here, so the first well sets both ends of each
    // range.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minF = 1e300, maxF = -1e300;
    for (int i = 0; i < n; ++i) {
        const CTrendSurfaceWellCalculator& w = *calc.GetWell(i);
        minX = std::min(minX, w.X()), maxX = std::max(maxX, w.X());
        minY = std::min(minY, w.Y()), maxY = std::max(maxY, w.Y());
        minF = std::min(minF, w.MeanFeature()), maxF = std::max(maxF, w.MeanFeature());
    }
    // Maps lo to -1 and hi to 1, so high powers of map coordinates stay within 1 in size. It
    // divides by half the range, so hi must be greater than lo.
    const auto centre = [](double q, double lo, double hi) { return (q - lo) / ((hi - lo) / 2) - 1.0; };
    Eigen::MatrixXd a(n, t);
    Eigen::VectorXd b(n);
    for (int i = 0; i < n; ++i) {
        const CTrendSurfaceWellCalculator& w = *calc.GetWell(i);
        const double u = centre(w.X(), minX, maxX);
        const double v = centre(w.Y(), minY, maxY);
        // One column per term in the calculator's own term order. A power of 0 gives 1 even where
        // u or v is 0, so the constant column holds.
        for (int j = 0; j < t; ++j)
            a(i, j) = std::pow(u, CTrendSurfaceCalculator::GetTermPowerX(degree, j)) *
                      std::pow(v, CTrendSurfaceCalculator::GetTermPowerY(degree, j));
        b(i) = centre(w.MeanFeature(), minF, maxF);
    }
    // The QR works on the matrix itself and not on the normal equations, which would square its
    // condition number; that matters at the high degrees.
    const Eigen::VectorXd c = a.colPivHouseholderQr().solve(b);
    const Eigen::VectorXd fitted = a * c;
    Reference ref;
    double mean = 0.0;
    for (int i = 0; i < n; ++i) {
        // Undoes the centring of the feature: -1 returns minF, 0 the middle of the range and 1
        // maxF.
        ref.trend.push_back((fitted(i) + 1.0) * (maxF - minF) / 2 + minF);
        mean += calc.GetWell(i)->MeanFeature();
    }
    mean /= n;
    double spread = 0.0, error = 0.0;
    for (int i = 0; i < n; ++i) {
        const double f = calc.GetWell(i)->MeanFeature();
        spread += (f - mean) * (f - mean);
        error += (f - ref.trend[static_cast<std::size_t>(i)]) * (f - ref.trend[static_cast<std::size_t>(i)]);
    }
    // Gives 1 when the error is 0 and falls as the error grows; an error equal to the spread gives
    // the square root of 0.5.
    ref.fit = std::sqrt(spread / (spread + error));
    return ref;
}

// Refits one set of wells at each degree from 1 to 10, so a state left over from the previous
// degree would show as well.
TEST(TrendSurfaceAccuracy, AgreesWithEigenLeastSquaresInMapCoordinates)
{
    TrendWells wells;
    AddUtmField(wells);
    CTrendSurfaceCalculator& calc = wells.calculator;
    for (int degree = 1; degree <= 10; ++degree) {
        calc.SetDegree(degree);
        calc.Analyse();
        ASSERT_TRUE(calc.HasCoefficients()) << "degree " << degree;
        const Reference ref = EigenReference(calc, degree);
        // The largest trend in size makes the tolerance relative: with a largest value of 80, a
        // well may differ by 8e-5.
        double scale = 0.0;
        for (double t : ref.trend)
            scale = std::max(scale, std::fabs(t));
        double worstTrend = 0.0;
        for (int i = 0; i < kWellCount; ++i) {
            const double expected = ref.trend[static_cast<std::size_t>(i)];
            // Taken from the feature minus the reference trend, which also fixes the sign of the
            // residual.
            const double expectedResidual = calc.GetFeatureValue(i) - expected;
            EXPECT_NEAR(calc.GetTrendValue(i), expected, 1e-6 * scale) << "degree " << degree << " well " << i;
            EXPECT_NEAR(calc.GetResidual(i), expectedResidual, 1e-6 * scale) << "degree " << degree << " well " << i;
            worstTrend = std::max(worstTrend, std::fabs(calc.GetTrendValue(i) - expected) / scale);
        }
        EXPECT_NEAR(calc.GetGoodnessOfFit(), ref.fit, 1e-9) << "degree " << degree;
        // Records the worst error as a test property, so a slow loss of accuracy can be seen while
        // the checks still pass.
        char text[32];
        std::snprintf(text, sizeof text, "%.3e", worstTrend);
        RecordProperty("worst_relative_trend_error_degree_" + std::to_string(degree), text);
    }
}

} // namespace
} // namespace CurveStandardSpace
