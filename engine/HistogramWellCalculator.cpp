#include "engine/HistogramWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

namespace CurveStandardSpace {

namespace {
constexpr double kNoSamples = 1e-6;
}

void CHistogramWellCalculator::CalculateRange()
{
    MinValue = kMissingValue;
    MaxValue = -kMissingValue;
    const CWellCurveData* record = GetRecord();
    if (record == nullptr)
        return;
    const std::size_t n = std::min(record->Values.size(), record->Depths.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double d = record->Depths[i];
        const double v = record->Values[i];
        if (!(TopDepth <= d && d <= BottomDepth) || IsMissingValue(v))
            continue;
        if (v < MinValue)
            MinValue = v;
        if (v > MaxValue)
            MaxValue = v;
    }
}

void CHistogramWellCalculator::Calculate()
{
    if (GetRecord() == nullptr || GetRole() < 0) {
        Bins.clear();
        MinFrequency = kMissingValue;
        MaxFrequency = -kMissingValue;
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
    Bins.clear();
    MinFrequency = kMissingValue;
    MaxFrequency = -kMissingValue;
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
    Bins.clear();
    MinFrequency = kMissingValue;
    MaxFrequency = -kMissingValue;
    MinValue = kMissingValue;
    MaxValue = -kMissingValue;
}

void CHistogramWellCalculator::BuildBins()
{
    if (countMode_ != kCountModeWidth) {
        if (BinCount > 0)
            step_ = (MaxValue - MinValue) / BinCount;
    } else {
        // An unset range or a tiny step gives a quotient no int holds: no bins then.
        const double quotient = std::trunc((MaxValue - MinValue) / step_);
        BinCount = quotient >= 0.0 && quotient <= kMaxBinCount ? static_cast<int>(quotient) : 0;
    }
    if (BinCount <= 0 || BinCount > kMaxBinCount)
        return;
    Bins.resize(static_cast<std::size_t>(BinCount));
    for (int k = 0; k < BinCount; ++k)
        Bins[static_cast<std::size_t>(k)] = {MinValue + step_ / 2 + k * step_, 0.0};
}

void CHistogramWellCalculator::CountSamples(const CountedSamples& source)
{
    const CWellCurveData* record = source.Record;
    if (record == nullptr || record->Role < 0 || Bins.empty())
        return;
    const std::size_t n = std::min(record->Values.size(), record->Depths.size());
    const double binLimit = static_cast<double>(Bins.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double v = record->Values[i];
        if (!source.Counts(record->Depths[i], v))
            continue;
        // Truncation toward zero: anything above -1 lands in bin 0.
        const double position = (v - MinValue) / step_;
        if (position > -1.0 && position < binLimit)
            Bins[static_cast<std::size_t>(position)].Percentage += 1.0;
    }
}

void CHistogramWellCalculator::ToPercentages()
{
    double total = 0.0;
    for (const HistogramBin& bin : Bins)
        total += bin.Percentage;
    if (std::fabs(total) < kNoSamples) {
        Bins.clear();
        return;
    }
    MinFrequency = kMissingValue;
    MaxFrequency = -kMissingValue;
    for (std::size_t j = 0; j < Bins.size(); ++j) {
        HistogramBin& bin = Bins[j];
        bin.Percentage = bin.Percentage / total * 100;
        // Strictly greater: among equal heights the lowest index stays the peak.
        if (bin.Percentage > MaxFrequency)
            peakIndex_ = static_cast<int>(j);
        if (bin.Percentage < MinFrequency)
            MinFrequency = bin.Percentage;
        if (bin.Percentage > MaxFrequency)
            MaxFrequency = bin.Percentage;
    }
    MinFrequency = 0;
}

void CHistogramWellCalculator::CalculateCorrection()
{
    Correction = kMissingValue;
    const double own = GetPeakValue();
    const double keyPeak = Reference().Peak;
    if (IsMissingValue(own) || IsMissingValue(keyPeak))
        return;
    Correction = keyPeak - own;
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
    return MessageText(MessageId::DescriptionHistogram, {PlainNumberText(Correction)});
}

double CHistogramWellCalculator::GetPeakValue() const
{
    if (peakIndex_ < 0 || peakIndex_ >= static_cast<int>(Bins.size()))
        return kMissingValue;
    return Bins[static_cast<std::size_t>(peakIndex_)].Centre;
}

} // namespace CurveStandardSpace
