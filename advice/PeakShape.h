#pragma once
// Whether a histogram's peak is one the histogram method can trust: a tie or a second bin
// nearly as high makes the peak, and so the correction, jump between far-apart values.
#include <vector>

#include "host/MissingValue.h"

namespace CurveStandardSpace {

// Bins as the histogram calculators lay them out: bin k spans Min + k Step .. Min + (k+1) Step.
struct BinLayout {
    double Min = 0.0;
    double Step = 0.0;
    int Count = 0; // 0: no histogram
    double Lower = 0.0; // the value bounds a sample must lie within to count
    double Upper = 0.0;
};

// Sample counts per bin, each value placed as the calculators place it (truncation toward
// zero, so anything above -1 bin lands in bin 0). Empty without a usable layout.
std::vector<double> BinCounts(const std::vector<double>& values, const BinLayout& layout);

struct PeakShape {
    int Peak = -1;            // the lowest highest bin; -1 without samples
    double PeakValue = host::kMissingValue; // its centre, missing without one
    double SecondRatio = 0.0; // the second highest bin over the highest
    bool Tied = false;        // another bin as high as the peak
};

PeakShape PeakShapeOf(const std::vector<double>& counts, const BinLayout& layout);

inline constexpr double kClearPeakRatio = 0.7;    // a key well's second bin at most this
inline constexpr double kDoubtfulPeakRatio = 0.9; // a peak with a second bin this high is not unique

inline bool IsClearPeak(const PeakShape& shape)
{
    return shape.Peak >= 0 && shape.SecondRatio <= kClearPeakRatio;
}
inline bool IsDoubtfulPeak(const PeakShape& shape)
{
    return shape.Peak >= 0 && (shape.Tied || shape.SecondRatio >= kDoubtfulPeakRatio);
}

} // namespace CurveStandardSpace
