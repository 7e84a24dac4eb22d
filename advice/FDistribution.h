#pragma once
// The upper tail of Fisher's F distribution, for testing one trend degree against the one
// below it.
namespace CurveStandardSpace {

// The regularized incomplete beta function I_x(a, b) for a, b > 0 and 0 <= x <= 1.
double RegularizedIncompleteBeta(double x, double a, double b);

// P(F > f) for F with d1 and d2 degrees of freedom (both > 0); 1 for f <= 0.
double FUpperTail(double f, double d1, double d2);

} // namespace CurveStandardSpace
