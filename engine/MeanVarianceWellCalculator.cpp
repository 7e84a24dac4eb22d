/*
 * Measures mean and spread of a well's samples and builds the linear map that brings them to the
 * key wells' figures. Analyse takes the well's own statistics, PoolAnalysed replaces them with
 * those of the pool, and FillReference and TakeReference pass the pooled figures between wells.
 * ResultMap combines both sets, so it needs the reference to be taken first; when either set is
 * missing it returns an empty map and Revise writes nothing.
 */
#include "engine/MeanVarianceWellCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveWriter.h"
#include "host/text/Messages.h"

using namespace host;

namespace CurveStandardSpace {

void CMeanVarianceWellCalculator::Analyse()
{
    TakeStatistics({PooledSamples()});
}

void CMeanVarianceWellCalculator::PoolAnalysed(const KeyWellSamples& keys)
{
    TakeStatistics(keys);
}

void CMeanVarianceWellCalculator::TakeStatistics(const KeyWellSamples& group)
{
    // Both start as missing and are set together at the end, so a return in between never leaves
    // old or half-finished statistics.
    mean_ = kMissingValue;
    stdDev_ = kMissingValue;
    if (!CanTakeSamples())
        return;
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
    // Samples 1 and 3 have mean 2 and squares 1 + 1, so the deviation is sqrt(2 / 2) = 1.
    ForEachCountedValue(group, [&](double v) { squares += (v - mean) * (v - mean); });
    mean_ = mean;
    stdDev_ = std::sqrt(squares / static_cast<double>(count));
}

void CMeanVarianceWellCalculator::FillReference(PooledReference& reference) const
{
    reference.Mean = mean_;
    reference.StdDev = stdDev_;
}

void CMeanVarianceWellCalculator::TakeReference(const PooledReference& reference)
{
    CWellCalculator::TakeReference(reference);
    // Dropping its own statistics leaves a later key well with an empty map, so it gets no curve.
    if (IsLaterKeyWell()) {
        mean_ = kMissingValue;
        stdDev_ = kMissingValue;
    }
}

bool CMeanVarianceWellCalculator::HasKeyStatistics() const
{
    return !IsMissingValue(Reference().Mean) && !IsMissingValue(Reference().StdDev);
}

bool CMeanVarianceWellCalculator::CanRevise() const
{
    if (!HasStatistics() || !HasKeyStatistics())
        return false;
    return GetRole() != kRoleCorrected || stdDev_ > 0.0;
}

void CMeanVarianceWellCalculator::Revise(CWellDataManager* store)
{
    // The key figures are recorded even if no curve follows; when either is missing, both are
    // shown as missing.
    keyMean_ = HasKeyStatistics() ? Reference().Mean : kMissingValue;
    keyStdDev_ = HasKeyStatistics() ? Reference().StdDev : kMissingValue;
    ReviseThroughResultMap(*this, store);
}

ResultValueMap CMeanVarianceWellCalculator::ResultMap() const
{
    if (!HasStatistics() || !HasKeyStatistics())
        return {};
    const double keyMean = Reference().Mean;
    const double keyStdDev = Reference().StdDev;
    if (GetRole() != kRoleCorrected)
        return [](double v) { return v; };
    if (!(stdDev_ > 0.0))
        return {};
    const double a = keyStdDev / stdDev_;
    // A tiny but positive spread can make the quotient overflow, which would turn the curve into
    // infinities.
    if (!std::isfinite(a))
        return {};
    // With key mean 100 and deviation 20 against 80 and 10, a = 2 and b = -60, so 80 maps to 100
    // and 90 to 120.
    const double b = keyMean - a * mean_;
    return [a, b](double v) { return b + a * v; };
}

std::string CMeanVarianceWellCalculator::ResultDescription() const
{
    return MessageText(MessageId::DescriptionMeanVariance);
}

} // namespace CurveStandardSpace
