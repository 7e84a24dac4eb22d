/*
 * Takes a low and a high percentile from counted samples and builds the straight-line map a
 * corrected well is written through. Analyse does this for the well's own samples, and
 * PoolAnalysed repeats it over the key wells' samples, overwriting the same pair. FillReference
 * copies the pair into the shared reference, and TakeReference clears it on later key wells. The
 * mapping does not follow from the pair by itself: SetMapping has to supply it before Revise or
 * ResultMap gives anything.
 */
#include "engine/TwoPointWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

using namespace host;

namespace CurveStandardSpace {

bool IsPercentilePair(double low, double high)
{
    // A NaN on either side fails a comparison and gives false; 5 and 95 pass, 50 and 50 do not.
    return 0.0 <= low && low < high && high <= 100.0;
}

double PercentileOfSorted(const std::vector<double>& sorted, double p)
{
    if (sorted.empty() || !(0.0 <= p && p <= 100.0))
        return kMissingValue;
    // With five values and p = 95, h is 3.8, so the result lies 0.8 of the way from sorted[3] to
    // sorted[4].
    const double h = static_cast<double>(sorted.size() - 1) * p / 100.0;
    const std::size_t last = sorted.size() - 1;
    const std::size_t below = std::min(static_cast<std::size_t>(std::floor(h)), last);
    const std::size_t above = std::min(static_cast<std::size_t>(std::ceil(h)), last);
    const double fraction = h - std::floor(h);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

bool TwoPointMapping::IsUsable() const
{
    // Apply divides by FromHigh - FromLow, so an equal own pair must not pass.
    return HasReference() && !IsMissingValue(FromLow) && !IsMissingValue(FromHigh) && FromHigh != FromLow;
}

std::string TwoPointDescription(double lowPercent, double highPercent, const TwoPointMapping& mapping)
{
    const auto pair = [](double low, double high) { return AfxFloatToString(low) + "/" + AfxFloatToString(high); };
    return MessageText(MessageId::DescriptionTwoPoint,
                       {AfxFloatToString(lowPercent), AfxFloatToString(highPercent), pair(mapping.ToLow, mapping.ToHigh),
                        pair(mapping.FromLow, mapping.FromHigh)});
}

void CTwoPointWellCalculator::Analyse()
{
    TakePercentiles({PooledSamples()});
}

void CTwoPointWellCalculator::PoolAnalysed(const KeyWellSamples& keys)
{
    TakePercentiles(keys);
}

void CTwoPointWellCalculator::TakePercentiles(const KeyWellSamples& group)
{
    // Cleared first, so that each early return leaves missing values and not the pair of an
    // earlier run.
    low_ = kMissingValue;
    high_ = kMissingValue;
    if (!CanTakeSamples())
        return;
    std::size_t count = 0;
    ForEachCountedValue(group, [&](double) { ++count; });
    if (count == 0)
        return;
    std::vector<double> samples;
    samples.reserve(count);
    ForEachCountedValue(group, [&](double v) { samples.push_back(v); });
    std::sort(samples.begin(), samples.end());
    low_ = PercentileOfSorted(samples, lowPercent_);
    high_ = PercentileOfSorted(samples, highPercent_);
}

void CTwoPointWellCalculator::FillReference(PooledReference& reference) const
{
    reference.Low = low_;
    reference.High = high_;
}

void CTwoPointWellCalculator::TakeReference(const PooledReference& reference)
{
    CWellCalculator::TakeReference(reference);
    if (IsLaterKeyWell()) {
        low_ = kMissingValue;
        high_ = kMissingValue;
    }
}

void CTwoPointWellCalculator::Revise(CWellDataManager* store)
{
    ReviseThroughResultMap(*this, store);
}

ResultValueMap CTwoPointWellCalculator::ResultMap() const
{
    // The mapping is captured by copy, so a map handed out earlier keeps its numbers after the
    // next SetMapping.
    if (GetRole() == kRoleCorrected && mapping_.IsUsable())
        return [mapping = mapping_](double v) { return mapping.Apply(v); };
    // The identity, not an empty map: an empty one would mean that the well gets no curve.
    if (IsReferenceWell() && mapping_.HasReference())
        return [](double v) { return v; };
    return {};
}

std::string CTwoPointWellCalculator::ResultDescription() const
{
    return TwoPointDescription(lowPercent_, highPercent_, mapping_);
}

} // namespace CurveStandardSpace
