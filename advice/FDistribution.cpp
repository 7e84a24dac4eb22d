/*
 * Gets the tail of the F distribution from the regularized incomplete beta function, evaluated as
 * a front factor times a continued fraction.
 */
#include "advice/FDistribution.h"

#include <cmath>

namespace CurveStandardSpace {
namespace {

// Lentz's continued fraction of the incomplete beta function, good for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double x, double a, double b)
{
    constexpr int kIterations = 300;
    constexpr double kEpsilon = 1e-15;
    constexpr double kTiny = 1e-300;
    // The recurrence divides by these values, so one that vanishes is replaced by a tiny number.
    const auto awayFromZero = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
    double c = 1.0;
    double d = 1.0 / awayFromZero(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    // One term of the fraction: its factor multiplies h.
    const auto step = [&](double term) {
        d = 1.0 / awayFromZero(1.0 + term * d);
        c = awayFromZero(1.0 + term / c);
        h *= d * c;
        return d * c;
    };
    for (int m = 1; m <= kIterations; ++m) {
        const double m2 = 2.0 * m;
        step(m * (b - m) * x / ((a - 1.0 + m2) * (a + m2)));
        // Each pass applies two terms of the fraction and ends once the second no longer changes h
        // noticeably.
        if (std::fabs(step(-(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2))) - 1.0) < kEpsilon)
            break;
    }
    return h;
}

} // namespace

double RegularizedIncompleteBeta(double x, double a, double b)
{
    if (!(x > 0.0))
        return 0.0;
    if (!(x < 1.0))
        return 1.0;
    // Summed as logarithms because the gamma functions themselves overflow for large degrees of
    // freedom.
    const double logFront = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    const double front = std::exp(logFront);
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * BetaContinuedFraction(x, a, b) / a;
    // Uses I_x(a, b) = 1 - I_(1-x)(b, a) to move the argument to where the fraction converges
    // quickly.
    return 1.0 - front * BetaContinuedFraction(1.0 - x, b, a) / b;
}

double FUpperTail(double f, double d1, double d2)
{
    // A NaN f also ends here and yields 1.
    if (!(f > 0.0))
        return 1.0;
    if (std::isinf(f))
        return 0.0;
    return RegularizedIncompleteBeta(d2 / (d2 + d1 * f), d2 / 2.0, d1 / 2.0);
}

} // namespace CurveStandardSpace
