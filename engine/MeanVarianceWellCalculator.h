#pragma once
// Mean-variance method: each corrected well's curve is mapped linearly so that its mean
// and standard deviation over the window become those of the key wells.
#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

class CMeanVarianceWellCalculator : public CWellCalculator {
public:
    void Calculate() override {}
    // Mean and population standard deviation of the samples in the window and bounds;
    // the first key well pools every key well.
    void Analyse() override;
    // Corrected well: KeyMean + KeyStdDev / StdDev * (v - Mean) for each present value;
    // the first key well: an unchanged copy. A corrected well with no spread (StdDev 0)
    // cannot be rescaled and gets no curve.
    void Revise() override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;
    // Whether Revise writes a curve: statistics of the well and of the key wells, and a
    // spread to rescale for a corrected well.
    bool CanRevise() const;
    // The first key well is the reference; a later one holds no statistics of its own.
    bool IsLaterKeyWell() const { return GetRole() == kRoleKeyWell && PooledGroup().empty(); }

    double Mean = kMissingValue;
    double StdDev = kMissingValue;
    double KeyMean = kMissingValue;
    double KeyStdDev = kMissingValue;

private:
    bool HasStatistics() const { return !IsMissingValue(Mean) && !IsMissingValue(StdDev); }
    void FindKeyStatistics();
    // The first key well with statistics, or null.
    const CMeanVarianceWellCalculator* KeyStatisticsWell() const;
};

} // namespace CurveStandardSpace
