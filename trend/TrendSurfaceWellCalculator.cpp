#include "trend/TrendSurfaceWellCalculator.h"

#include <algorithm>

#include "engine/CurveWriter.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

namespace CurveStandardSpace {

void CTrendSurfaceWellCalculator::Calculate()
{
    const CWellCurveData* record = GetRecord();
    if (record == nullptr)
        return;
    if (ValueType != kFeatureMean) {
        PeakFeature = kMissingValue;
        if (PeakSource != nullptr) {
            PeakSource->Calculate();
            PeakFeature = PeakSource->GetPeakValue();
        }
    } else {
        CalculateMean();
    }
    X = record->X;
    Y = record->Y;
}

void CTrendSurfaceWellCalculator::PoolCalculated(const KeyWellSamples& keys)
{
    if (ValueType == kFeatureMean || PeakSource == nullptr)
        return;
    PeakSource->PoolCalculated(keys);
    PeakFeature = PeakSource->GetPeakValue();
}

void CTrendSurfaceWellCalculator::TakeReference(const PooledReference& reference)
{
    CWellCalculator::TakeReference(reference);
    if (ValueType == kFeatureMean || PeakSource == nullptr)
        return;
    PeakSource->TakeReference(reference);
    if (IsLaterKeyWell())
        PeakFeature = kMissingValue;
}

CountedSamples CTrendSurfaceWellCalculator::PooledSamples() const
{
    return PeakSource != nullptr ? PeakSource->PooledSamples() : CWellCalculator::PooledSamples();
}

void CTrendSurfaceWellCalculator::CalculateMean()
{
    MeanFeature = kMissingValue;
    const CWellCurveData* record = GetRecord();
    if (record == nullptr || record->Role < 0)
        return;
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
    if (count > 0)
        MeanFeature = sum / static_cast<double>(count);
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
    return MessageText(MessageId::DescriptionTrend, {PlainNumberText(Correction)});
}

} // namespace CurveStandardSpace
