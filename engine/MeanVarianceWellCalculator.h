#pragma once
// Mean-variance method: each corrected well's curve is mapped linearly so that its mean
// and standard deviation over the window become those of the key wells.
#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

class CMeanVarianceWellCalculator : public CWellCalculator {
public:
    void Calculate() override {}
    // Mean and population standard deviation of the samples in the window and bounds.
    void Analyse() override;
    // The first key well's statistics become those of every key well's samples; a later
    // key well holds none of its own.
    void PoolAnalysed(const KeyWellSamples& keys) override;
    void FillReference(PooledReference& reference) const override;
    void TakeReference(const PooledReference& reference) override;
    // Corrected well: KeyMean + KeyStdDev / StdDev * (v - Mean) for each present value;
    // the first key well: an unchanged copy. A corrected well with no spread (StdDev 0)
    // cannot be rescaled and gets no curve.
    void Revise(host::CWellDataManager* store) override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;
    // Whether Revise writes a curve: statistics of the well and of the key wells, and a
    // spread to rescale for a corrected well.
    bool CanRevise() const;

    // The well's mean and population standard deviation; kMissingValue before Analyse or
    // without samples.
    double Mean() const { return mean_; }
    double StdDev() const { return stdDev_; }
    // The key wells' statistics the last Revise mapped onto.
    double KeyMean() const { return keyMean_; }
    double KeyStdDev() const { return keyStdDev_; }

private:
    void TakeStatistics(const KeyWellSamples& group);
    bool HasStatistics() const { return !host::IsMissingValue(mean_) && !host::IsMissingValue(stdDev_); }
    // Whether the key wells' pool has statistics.
    bool HasKeyStatistics() const;

    double mean_ = host::kMissingValue;
    double stdDev_ = host::kMissingValue;
    double keyMean_ = host::kMissingValue;
    double keyStdDev_ = host::kMissingValue;
};

} // namespace CurveStandardSpace
