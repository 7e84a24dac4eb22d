/*
 * Counts values into equal bins and measures how clearly the highest bin stands out from the next
 * highest.
 */
#include "advice/PeakShape.h"

#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {

std::vector<double> BinCounts(const std::vector<double>& values, const BinLayout& layout)
{
    if (layout.Count <= 0 || !(layout.Step > 0.0) || IsMissingValue(layout.Min))
        return {};
    std::vector<double> counts(static_cast<std::size_t>(layout.Count), 0.0);
    const double limit = static_cast<double>(layout.Count);
    for (double v : values) {
        // Both bounds are inclusive; a NaN fails the comparison and is skipped.
        if (!(layout.Lower <= v && v <= layout.Upper))
            continue;
        // With Min 0 and Step 10, a value of -4 has position -0.4 and lands in bin 0, while with 5
        // bins a value of 50 has position 5 and is dropped.
        const double position = (v - layout.Min) / layout.Step;
        if (position > -1.0 && position < limit)
            counts[static_cast<std::size_t>(position)] += 1.0;
    }
    return counts;
}

PeakShape PeakShapeOf(const std::vector<double>& counts, const BinLayout& layout)
{
    PeakShape shape;
    double highest = 0.0;
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k] > highest) {
            highest = counts[k];
            shape.Peak = static_cast<int>(k);
        }
    // Reached without a peak when every bin is empty, which also keeps the division by highest
    // away from zero.
    if (shape.Peak < 0)
        return shape;
    double second = 0.0;
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (static_cast<int>(k) != shape.Peak && counts[k] > second)
            second = counts[k];
    // Counts of 4, 10 and 10 give peak 1, a tie and a ratio of 1.
    shape.Tied = second == highest;
    shape.SecondRatio = second / highest;
    shape.PeakValue = layout.Min + layout.Step / 2 + shape.Peak * layout.Step;
    return shape;
}

} // namespace CurveStandardSpace
