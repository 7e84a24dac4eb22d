/*
 * Counts samples, mapped or as they are, in the bins of an existing histogram so that the two can
 * be compared. BinMappedSamples takes bounds and step from the layout calculator, which must
 * therefore have them set, and Percentages turns the counts into bar heights.
 */
#include "engine/ResultHistogram.h"

#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {

std::vector<HistogramBin> BinnedSamples::Percentages() const
{
    std::vector<HistogramBin> bins;
    // Without counted samples there are no bars, which also avoids dividing by zero.
    if (Total <= 0)
        return bins;
    bins.reserve(Centres.size());
    for (std::size_t k = 0; k < Centres.size(); ++k)
        bins.push_back({Centres[k], static_cast<double>(Counts[k]) / static_cast<double>(Total) * 100});
    return bins;
}

BinnedSamples BinMappedSamples(const CHistogramWellCalculator& layout, const double* depths, const double* values,
                               std::size_t count, const ResultValueMap& map)
{
    BinnedSamples binned;
    const int bins = layout.BinCount();
    if (bins <= 0 || bins > kMaxBinCount || IsMissingValue(layout.MinValue()) || IsMissingValue(layout.Step()) ||
        !(layout.Step() > 0.0))
        return binned;
    binned.Centres.resize(static_cast<std::size_t>(bins));
    binned.Counts.assign(static_cast<std::size_t>(bins), 0);
    for (int k = 0; k < bins; ++k)
        binned.Centres[static_cast<std::size_t>(k)] = layout.MinValue() + layout.Step() / 2 + k * layout.Step();
    const double binLimit = static_cast<double>(bins);
    for (std::size_t i = 0; depths != nullptr && values != nullptr && i < count; ++i) {
        // Tested before mapping, since a shifted missing marker would no longer be recognised.
        if (IsMissingValue(values[i]))
            continue;
        // Rounding removes arithmetic noise that could push a mapped value across a bin edge. The
        // bounds below then apply to the mapped value, not the source value.
        const double v = map ? RoundToSignificantDigits(map(values[i])) : values[i];
        if (!layout.CountsSample(depths[i], v))
            continue;
        // The chart's own rule: truncation toward zero, anything above -1 lands in bin 0.
        const double position = (v - layout.MinValue()) / layout.Step();
        // With minimum 0 and step 10, a value of 37 has position 3.7 and lands in bin 3, centre
        // 35.
        if (position > -1.0 && position < binLimit) {
            ++binned.Counts[static_cast<std::size_t>(position)];
            ++binned.Total;
        }
    }
    return binned;
}

} // namespace CurveStandardSpace
