#include "engine/MeanVarianceWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"

namespace CurveStandardSpace {

namespace {

// Visits the samples of the group that count, each against its own calculator's
// window and bounds.
template <class Visit>
void ForEachCountedValue(const std::vector<const CWellCalculator*>& group, Visit visit)
{
    for (const CWellCalculator* c : group) {
        const CWellCurveData* record = c->GetRecord();
        if (record == nullptr || record->Role < 0)
            continue;
        const std::size_t n = std::min(record->Values.size(), record->Depths.size());
        for (std::size_t i = 0; i < n; ++i)
            if (c->CountsSample(record->Depths[i], record->Values[i]))
                visit(record->Values[i]);
    }
}

} // namespace

void CMeanVarianceWellCalculator::Analyse()
{
    Mean = kMissingValue;
    StdDev = kMissingValue;
    if (GetRecord() == nullptr || IsMissingValue(MinValue) || IsMissingValue(MaxValue) || GetRole() < 0)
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
    if (!HasStatistics())
        return;
    SourceCurve source;
    if (!FindSourceCurve(*this, source))
        return;
    FindKeyStatistics();
    if (IsMissingValue(KeyMean) || IsMissingValue(KeyStdDev) || !source.HasSamples())
        return;

    const auto n = static_cast<std::size_t>(source.Count);
    std::vector<double> depths(source.Depths, source.Depths + n);
    std::vector<double> values(source.Values, source.Values + n);
    if (GetRole() == kRoleCorrected) {
        if (!(StdDev > 0.0))
            return;
        const double a = KeyStdDev / StdDev;
        if (!std::isfinite(a))
            return;
        const double b = KeyMean - a * Mean;
        for (double& v : values) {
            if (IsMissingValue(v))
                continue;
            v = b + a * v;
            if (!std::isfinite(v))
                return; // a spread this small would write infinities
        }
    }
    LastWrite = WriteResultCurve(*source.Log, *source.Store, ResultName, depths.data(), values.data(), source.Count);
}

} // namespace CurveStandardSpace
