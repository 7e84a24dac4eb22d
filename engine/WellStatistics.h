#pragma once
// Whether a standardization made the field more consistent: per used well, the statistics
// of its window before and after correction, and across the wells the spread of their
// medians. A well's window is its present samples with depth inside [top, bottom]; value
// bounds play no part.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

struct SampleStatistics {
    long long N = 0;
    // Missing without samples. Std is the population standard deviation; the percentiles
    // interpolate linearly between order statistics.
    double Mean = host::kMissingValue;
    double Std = host::kMissingValue;
    double P10 = host::kMissingValue;
    double P50 = host::kMissingValue;
    double P90 = host::kMissingValue;
};

// Sorts the values it is given, unless they come sorted.
SampleStatistics StatisticsOf(std::vector<double> values);

// The population standard deviation of the values that are not missing; missing for none.
double PopulationStdDev(const std::vector<double>& values);

struct WellQc {
    std::string Name;
    SampleStatistics Before;
    SampleStatistics After; // the result curve's; Before for a well that gets no curve
};

struct FieldQc {
    std::vector<WellQc> Wells; // the used wells in table order
    double SpreadBefore = host::kMissingValue; // of the wells' P50 before
    double SpreadAfter = host::kMissingValue;
};

// The window's values of one well, each through map (rounded as the file stores it) when
// there is one.
std::vector<double> WindowValues(const double* depths, const double* values, std::size_t count, double top,
                                 double bottom, const ResultValueMap& map);

} // namespace CurveStandardSpace
