/*
 * Sorts samples into equal-width bins, takes the centre of the highest one as the peak and turns
 * the distance to the key peak into a shift. BinSamples serves both a well's own samples in
 * Calculate and the key wells' pool in PoolCalculated; FillReference passes the pooled peak on and
 * TakeReference receives it. CalculateCorrection needs both peaks, so it has to run after that,
 * and Revise uses the correction it leaves. A missing peak leaves the correction missing, and then
 * no curve is written.
 */
#include "engine/HistogramWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

using namespace host;

namespace CurveStandardSpace {

namespace {
// Totals are whole counts held in a double, so this limit separates none from one or more.
constexpr double kNoSamples = 1e-6;
}

void CHistogramWellCalculator::CalculateRange()
{
    // The inverted start relies on kMissingValue being larger than any real sample; without
    // samples it stays and marks the range as unset.
    double low = kMissingValue;
    double high = -kMissingValue;
    if (const CWellCurveData* record = GetRecord()) {
        const std::size_t n = std::min(record->Values.size(), record->Depths.size());
        for (std::size_t i = 0; i < n; ++i) {
            const double d = record->Depths[i];
            const double v = record->Values[i];
            // Both window ends count as inside, and the negated form also drops a NaN depth.
            if (!(TopDepth() <= d && d <= BottomDepth()) || IsMissingValue(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    SetMinValue(low);
    SetMaxValue(high);
}

void CHistogramWellCalculator::Calculate()
{
    if (GetRecord() == nullptr || GetRole() < 0) {
        bins_.clear();
        minFrequency_ = kMissingValue;
        maxFrequency_ = -kMissingValue;
        return;
    }
    BinSamples({PooledSamples()});
}

void CHistogramWellCalculator::PoolCalculated(const KeyWellSamples& keys)
{
    BinSamples(keys);
}

void CHistogramWellCalculator::BinSamples(const KeyWellSamples& group)
{
    // Clearing first means an early return from BuildBins leaves no old bins, and resize then
    // starts each count at 0. Until ToPercentages runs, Percentage holds raw counts.
    bins_.clear();
    minFrequency_ = kMissingValue;
    maxFrequency_ = -kMissingValue;
    BuildBins();
    for (const CountedSamples& samples : group)
        CountSamples(samples);
    ToPercentages();
}

void CHistogramWellCalculator::FillReference(PooledReference& reference) const
{
    reference.Peak = GetPeakValue();
}

void CHistogramWellCalculator::TakeReference(const PooledReference& reference)
{
    CWellCalculator::TakeReference(reference);
    if (!IsLaterKeyWell())
        return;
    // A later key well: the first key well holds the pooled histogram.
    bins_.clear();
    minFrequency_ = kMissingValue;
    maxFrequency_ = -kMissingValue;
    SetMinValue(kMissingValue);
    SetMaxValue(-kMissingValue);
}

void CHistogramWellCalculator::BuildBins()
{
    if (countMode_ != kCountModeWidth) {
        // Bounds 0 to 100 with 10 bins give step 10 and centres 5, 15 up to 95. In width mode,
        // bounds 0 to 105 with step 10 truncate 10.5 to 10 bins, which end at 100.
        if (binCount_ > 0)
            step_ = (MaxValue() - MinValue()) / binCount_;
    } else {
        // An unset range or a tiny step gives a quotient no int holds: no bins then.
        const double quotient = std::trunc((MaxValue() - MinValue()) / step_);
        binCount_ = quotient >= 0.0 && quotient <= kMaxBinCount ? static_cast<int>(quotient) : 0;
    }
    if (binCount_ <= 0 || binCount_ > kMaxBinCount)
        return;
    bins_.resize(static_cast<std::size_t>(binCount_));
    for (int k = 0; k < binCount_; ++k)
        bins_[static_cast<std::size_t>(k)] = {MinValue() + step_ / 2 + k * step_, 0.0};
}

void CHistogramWellCalculator::CountSamples(const CountedSamples& source)
{
    const CWellCurveData* record = source.Record;
    if (record == nullptr || record->Role < 0 || bins_.empty())
        return;
    const std::size_t n = std::min(record->Values.size(), record->Depths.size());
    const double binLimit = static_cast<double>(bins_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double v = record->Values[i];
        if (!source.Counts(record->Depths[i], v))
            continue;
        // Truncation toward zero: anything above -1 lands in bin 0.
        const double position = (v - MinValue()) / step_;
        // The limits are tested before the cast because converting an infinity or NaN to an index
        // is undefined. With a step of 0 the position is one of these, so nothing is counted and
        // the histogram ends up empty.
        if (position > -1.0 && position < binLimit)
            bins_[static_cast<std::size_t>(position)].Percentage += 1.0;
    }
}

void CHistogramWellCalculator::ToPercentages()
{
    double total = 0.0;
    for (const HistogramBin& bin : bins_)
        total += bin.Percentage;
    if (std::fabs(total) < kNoSamples) {
        bins_.clear();
        return;
    }
    minFrequency_ = kMissingValue;
    maxFrequency_ = -kMissingValue;
    for (std::size_t j = 0; j < bins_.size(); ++j) {
        HistogramBin& bin = bins_[j];
        bin.Percentage = bin.Percentage / total * 100;
        // Strictly greater: among equal heights the lowest index stays the peak.
        if (bin.Percentage > maxFrequency_)
            peakIndex_ = static_cast<int>(j);
        if (bin.Percentage < minFrequency_)
            minFrequency_ = bin.Percentage;
        if (bin.Percentage > maxFrequency_)
            maxFrequency_ = bin.Percentage;
    }
    minFrequency_ = 0;
}

void CHistogramWellCalculator::CalculateCorrection()
{
    // Reset first, so that an early return cannot leave the shift of an earlier run. A key peak of
    // 85 and an own peak of 80 give +5.
    SetCorrection(kMissingValue);
    const double own = GetPeakValue();
    const double keyPeak = Reference().Peak;
    if (IsMissingValue(own) || IsMissingValue(keyPeak))
        return;
    SetCorrection(keyPeak - own);
}

void CHistogramWellCalculator::Revise(CWellDataManager* store)
{
    ReviseThroughResultMap(*this, store);
}

ResultValueMap CHistogramWellCalculator::ResultMap() const
{
    return ShiftMap(*this);
}

std::string CHistogramWellCalculator::ResultDescription() const
{
    return MessageText(MessageId::DescriptionHistogram, {PlainNumberText(Correction())});
}

double CHistogramWellCalculator::GetPeakValue() const
{
    // peakIndex_ keeps its old value when the bins are cleared, so the check against the size is
    // what makes an empty histogram report no peak.
    if (peakIndex_ < 0 || peakIndex_ >= static_cast<int>(bins_.size()))
        return kMissingValue;
    return bins_[static_cast<std::size_t>(peakIndex_)].Centre;
}

} // namespace CurveStandardSpace
