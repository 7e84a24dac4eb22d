/*
 * Selects a well's values by depth and reduces a list of values to its count, mean, standard
 * deviation and percentiles. WindowValues does the selecting and optional mapping, StatisticsOf
 * the reducing, and PopulationStdDev reuses StatisticsOf after dropping missing entries.
 */
#include "engine/WellStatistics.h"

#include <algorithm>
#include <cmath>

#include "engine/TwoPointWellCalculator.h"
#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {

SampleStatistics StatisticsOf(std::vector<double> values)
{
    SampleStatistics s;
    if (values.empty())
        return s;
    // PercentileOfSorted needs ascending values; the check costs one linear pass and saves the
    // sort for callers that ordered them already.
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
    s.N = static_cast<long long>(values.size());
    double sum = 0.0;
    for (double v : values)
        sum += v;
    s.Mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values)
        squares += (v - s.Mean) * (v - s.Mean);
    // Divides by n, not n - 1: the values 2 and 4 give 1, and a single value gives 0.
    s.Std = std::sqrt(squares / static_cast<double>(values.size()));
    s.P10 = PercentileOfSorted(values, 10.0);
    s.P50 = PercentileOfSorted(values, 50.0);
    s.P90 = PercentileOfSorted(values, 90.0);
    return s;
}

double PopulationStdDev(const std::vector<double>& values)
{
    std::vector<double> present;
    for (double v : values)
        if (!IsMissingValue(v))
            present.push_back(v);
    return present.empty() ? kMissingValue : StatisticsOf(std::move(present)).Std;
}

std::vector<double> WindowValues(const double* depths, const double* values, std::size_t count, double top,
                                 double bottom, const ResultValueMap& map)
{
    std::vector<double> window;
    // A null array ends the loop before anything is read, which leaves the window empty.
    for (std::size_t i = 0; depths != nullptr && values != nullptr && i < count; ++i) {
        const double d = depths[i];
        if (IsMissingValue(values[i]) || IsMissingValue(d) || !(top <= d && d <= bottom))
            continue;
        window.push_back(map ? RoundToSignificantDigits(map(values[i])) : values[i]);
    }
    return window;
}

} // namespace CurveStandardSpace
