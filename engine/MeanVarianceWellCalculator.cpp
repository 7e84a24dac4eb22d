#include "engine/MeanVarianceWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"
#include "host/text/Messages.h"

namespace CurveStandardSpace {

void CMeanVarianceWellCalculator::Analyse()
{
    Mean = kMissingValue;
    StdDev = kMissingValue;
    if (!CanTakeSamples())
        return;
    const std::vector<const CWellCalculator*> group = PooledGroup();
    // Two passes over the samples instead of a list of the counted values: the same
    // sums in the same order, without allocating per sample.
    double sum = 0.0;
    long long count = 0;
    ForEachCountedValue(group, [&](double v) {
        sum += v;
        ++count;
    });
    if (count == 0)
        return;
    const double mean = sum / static_cast<double>(count);
    double squares = 0.0;
    ForEachCountedValue(group, [&](double v) { squares += (v - mean) * (v - mean); });
    Mean = mean;
    StdDev = std::sqrt(squares / static_cast<double>(count));
}

const CMeanVarianceWellCalculator* CMeanVarianceWellCalculator::KeyStatisticsWell() const
{
    if (Siblings == nullptr)
        return nullptr;
    for (const auto& sibling : *Siblings) {
        const auto* c = dynamic_cast<const CMeanVarianceWellCalculator*>(sibling.get());
        if (c != nullptr && c->GetRole() == kRoleKeyWell && c->HasStatistics())
            return c;
    }
    return nullptr;
}

void CMeanVarianceWellCalculator::FindKeyStatistics()
{
    const CMeanVarianceWellCalculator* key = KeyStatisticsWell();
    KeyMean = key != nullptr ? key->Mean : kMissingValue;
    KeyStdDev = key != nullptr ? key->StdDev : kMissingValue;
}

bool CMeanVarianceWellCalculator::CanRevise() const
{
    if (!HasStatistics() || KeyStatisticsWell() == nullptr)
        return false;
    return GetRole() != kRoleCorrected || StdDev > 0.0;
}

void CMeanVarianceWellCalculator::Revise()
{
    FindKeyStatistics();
    ReviseThroughResultMap(*this);
}

ResultValueMap CMeanVarianceWellCalculator::ResultMap() const
{
    if (!HasStatistics())
        return {};
    // The key wells' statistics as they are now, not as the last Revise found them.
    const CMeanVarianceWellCalculator* key = KeyStatisticsWell();
    if (key == nullptr)
        return {};
    const double keyMean = key->Mean;
    const double keyStdDev = key->StdDev;
    if (GetRole() != kRoleCorrected)
        return [](double v) { return v; };
    if (!(StdDev > 0.0))
        return {};
    const double a = keyStdDev / StdDev;
    if (!std::isfinite(a))
        return {};
    const double b = keyMean - a * Mean;
    return [a, b](double v) { return b + a * v; };
}

std::string CMeanVarianceWellCalculator::ResultDescription() const
{
    return MessageText(MessageId::DescriptionMeanVariance);
}

} // namespace CurveStandardSpace
