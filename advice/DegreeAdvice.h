#pragma once
// Which trend degree the wells support: for each degree their leave-one-out prediction
// error (each well's value minus the surface fitted without it), the goodness of fit, R² and
// the F-test against the degree below. The lowest degree within one standard error of the
// best leave-one-out error is recommended: a higher one fits the noise.
#include <vector>

#include "host/MissingValue.h"

namespace CurveStandardSpace {

struct TrendPoint {
    double X = host::kMissingValue;
    double Y = host::kMissingValue;
    double Value = host::kMissingValue;
};

struct DegreeFigures {
    int Degree = 0;
    int Terms = 0;
    double LeaveOneOut = host::kMissingValue;      // RMS of the leave-one-out residuals
    double LeaveOneOutError = host::kMissingValue; // its standard error
    double Fit = host::kMissingValue;              // sqrt(SF / (SF + SE)), as the trend table shows it
    double RSquared = host::kMissingValue;         // missing when the values do not spread
    double PValue = host::kMissingValue;           // of the F-test against degree - 1 (a constant below 1); missing without freedom
};

struct DegreeAdvice {
    std::vector<DegreeFigures> Degrees; // 1..the highest the wells carry, in order
    int Recommended = 0;                // 0: no degree can be judged
};

// Degrees 1..maxDegree, as far as the points carry them: more points than terms and a
// well-posed fit with every point left out.
DegreeAdvice AdviseDegrees(const std::vector<TrendPoint>& points, int maxDegree);

// Each point's value minus the degree's least-squares surface fitted to the other points;
// empty when the degree cannot be fitted so.
std::vector<double> LeaveOneOutResiduals(const std::vector<TrendPoint>& points, int degree);

// The degree's least-squares surface over the points, evaluated at (x, y); missing when the
// fit is singular or has fewer points than terms.
double FitAndEvaluate(const std::vector<TrendPoint>& points, int degree, double x, double y);

} // namespace CurveStandardSpace
