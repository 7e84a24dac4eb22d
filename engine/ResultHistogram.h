#pragma once
// The histogram a well's result curve will have, before anything is written: the source
// samples taken through the map 标准化 writes them with, rounded as the file stores them,
// and binned exactly as the well's chart bins its source (same window, bounds and bins).
#include <cstddef>
#include <vector>

#include "engine/HistogramWellCalculator.h"

namespace CurveStandardSpace {

struct BinnedSamples {
    std::vector<double> Centres;
    std::vector<long long> Counts; // one per centre
    long long Total = 0;

    // Each bin's share in percent; no bins without a sample, as the chart shows them.
    std::vector<HistogramBin> Percentages() const;
};

// Bins the samples (depths[k], map(values[k])) whose depth lies in the layout's window and
// whose mapped value lies in its bounds, into the layout's bins. Missing values and depths
// are skipped; an empty map bins the values as they are. No bins when the layout has none.
BinnedSamples BinMappedSamples(const CHistogramWellCalculator& layout, const double* depths, const double* values,
                               std::size_t count, const ResultValueMap& map);

} // namespace CurveStandardSpace
