#pragma once
// Robust location and scale of a handful of per-well figures: the median and 1.4826 × the
// median absolute deviation, which estimates the standard deviation of normal noise while
// a few far-off wells leave it alone.
#include <vector>

namespace CurveStandardSpace {

struct RobustCentre {
    double Median;
    double Scale; // 0 when every value equals the median
};

// The median of the values that are not missing; missing for none.
double MedianOf(std::vector<double> values);

// Over the values that are not missing. When more than half of them equal the median the
// MAD is 0; the scale then falls back to 1.2533 × the mean absolute deviation, so a single
// differing well still stands out. Both missing without values.
RobustCentre RobustCentreOf(const std::vector<double>& values);

// (value - median) / scale; without spread 0 at the median and missing elsewhere; missing
// for a missing value or centre.
double RobustDeviation(double value, const RobustCentre& centre);

} // namespace CurveStandardSpace
