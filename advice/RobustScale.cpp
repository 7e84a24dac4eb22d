/*
 * Expresses how far a value lies from the middle of its group in units of the group's spread,
 * leaving missing values out of both. RobustCentreOf builds the centre once, and RobustDeviation
 * then measures any number of values against it, including values that were not in the group.
 */
#include "advice/RobustScale.h"

#include <algorithm>
#include <cmath>

#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr double kMadToSigma = 1.4826;
constexpr double kMeanDeviationToSigma = 1.2533; // sqrt(pi / 2)

std::vector<double> Present(const std::vector<double>& values)
{
    std::vector<double> present;
    present.reserve(values.size());
    for (double v : values)
        if (!IsMissingValue(v))
            present.push_back(v);
    return present;
}

} // namespace

double MedianOf(std::vector<double> values)
{
    values = Present(values);
    if (values.empty())
        return kMissingValue;
    const std::size_t half = values.size() / 2;
    // A partial sort is enough: the upper middle value lands at half with nothing larger before
    // it, so the lower middle value is the largest of the front part.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half), values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half));
    // The values 4, 1, 3, 2 give lower 2 and upper 3, hence 2.5.
    return lower + (upper - lower) / 2.0;
}

RobustCentre RobustCentreOf(const std::vector<double>& values)
{
    const std::vector<double> present = Present(values);
    if (present.empty())
        return {kMissingValue, kMissingValue};
    const double median = MedianOf(present);
    std::vector<double> distances;
    distances.reserve(present.size());
    double sum = 0.0;
    for (double v : present) {
        distances.push_back(std::fabs(v - median));
        sum += distances.back();
    }
    const double mad = MedianOf(distances);
    // The values 5, 5, 5, 9 lie 0, 0, 0, 4 from their median; the MAD is 0, so the scale becomes
    // 1.2533 * 4 / 4 = 1.2533.
    if (mad > 0.0)
        return {median, kMadToSigma * mad};
    return {median, kMeanDeviationToSigma * sum / static_cast<double>(present.size())};
}

double RobustDeviation(double value, const RobustCentre& centre)
{
    if (IsMissingValue(value) || IsMissingValue(centre.Median) || IsMissingValue(centre.Scale))
        return kMissingValue;
    if (!(centre.Scale > 0.0))
        return value == centre.Median ? 0.0 : kMissingValue; // no spread to measure against
    return (value - centre.Median) / centre.Scale;
}

} // namespace CurveStandardSpace
