/*
 * Gives one well of a trend surface a single feature value and a map position. Calculate takes the
 * value from the record's own samples or from the linked histogram calculator, as the value type
 * says. In peak mode PoolCalculated and TakeReference then pass the key wells' samples and the
 * reference on to that histogram, and refresh or blank the peak.
 */
#include "trend/TrendSurfaceWellCalculator.h"

#include <algorithm>

#include "engine/CurveWriter.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

using namespace host;

namespace CurveStandardSpace {

void CTrendSurfaceWellCalculator::Calculate()
{
    const CWellCurveData* record = GetRecord();
    if (record == nullptr)
        return;
    if (valueType_ != kFeatureMean) {
        // Cleared first, so that peak mode without a source reads as missing and not as the last
        // run's peak.
        peakFeature_ = kMissingValue;
        if (peakSource_ != nullptr) {
            peakSource_->Calculate();
            peakFeature_ = peakSource_->GetPeakValue();
        }
    } else {
        CalculateMean();
    }
    x_ = record->X;
    y_ = record->Y;
}

void CTrendSurfaceWellCalculator::PoolCalculated(const KeyWellSamples& keys)
{
    if (valueType_ == kFeatureMean || peakSource_ == nullptr)
        return;
    peakSource_->PoolCalculated(keys);
    peakFeature_ = peakSource_->GetPeakValue();
}

void CTrendSurfaceWellCalculator::TakeReference(const PooledReference& reference)
{
    CWellCalculator::TakeReference(reference);
    if (valueType_ == kFeatureMean || peakSource_ == nullptr)
        return;
    peakSource_->TakeReference(reference);
    if (IsLaterKeyWell())
        peakFeature_ = kMissingValue;
}

CountedSamples CTrendSurfaceWellCalculator::PooledSamples() const
{
    // Looks at the source alone, not at the value type.
    return peakSource_ != nullptr ? peakSource_->PooledSamples() : CWellCalculator::PooledSamples();
}

void CTrendSurfaceWellCalculator::CalculateMean()
{
    meanFeature_ = kMissingValue;
    const CWellCurveData* record = GetRecord();
    if (record == nullptr || record->Role < 0)
        return;
    // The shorter length bounds the loop, so k is valid in both arrays.
    const std::size_t n = std::min(record->Values.size(), record->Depths.size());
    double sum = 0.0;
    long long count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = record->Values[k];
        if (!CountsSample(record->Depths[k], v))
            continue;
        sum += v;
        ++count;
    }
    // Counted samples 2, 4 and 9 give 15 / 3 = 5; with none counted the mean stays missing and
    // nothing is divided by zero.
    if (count > 0)
        meanFeature_ = sum / static_cast<double>(count);
}

void CTrendSurfaceWellCalculator::Revise(CWellDataManager* store)
{
    ReviseThroughResultMap(*this, store);
}

ResultValueMap CTrendSurfaceWellCalculator::ResultMap() const
{
    return ShiftMap(*this);
}

std::string CTrendSurfaceWellCalculator::ResultDescription() const
{
    return MessageText(MessageId::DescriptionTrend, {PlainNumberText(Correction())});
}

} // namespace CurveStandardSpace
