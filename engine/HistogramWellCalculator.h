#pragma once
// Histogram method: the peak of each well's value histogram over its window is moved
// onto the peak of the key wells' pooled histogram.
#include <utility>
#include <vector>

#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

inline constexpr int kCountModeWidth = 0; // Step given, BinCount follows
inline constexpr int kCountModeCount = 1; // BinCount given, Step follows

// More bins than this build no histogram: no chart can show them and a tiny step
// must not exhaust memory.
inline constexpr int kMaxBinCount = 1000000;

class CHistogramWellCalculator : public CWellCalculator {
public:
    // Bins the samples in the window and bounds.
    void Calculate() override;
    // The first key well bins every key well's samples, each through its own window and
    // bounds; a later key well keeps no histogram.
    void PoolCalculated(const KeyWellSamples& keys) override;
    void FillReference(PooledReference& reference) const override;
    void TakeReference(const PooledReference& reference) override;
    void Analyse() override { CalculateCorrection(); }
    // The value range of the samples in the window.
    void CalculateRange() override;
    // Key wells' peak minus this well's peak.
    void CalculateCorrection() override;
    // Writes the whole curve shifted by Correction under ResultName.
    void Revise(host::CWellDataManager* store) override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;

    PercentRange Percentages() const override { return {minFrequency_, maxFrequency_}; }

    // Centre of the highest bin, or kMissingValue without one.
    double GetPeakValue() const;

    // The bins of the last histogram: empty without samples or after a bin count beyond
    // kMaxBinCount.
    const std::vector<HistogramBin>& Bins() const { return bins_; }
    double MinFrequency() const { return minFrequency_; }
    double MaxFrequency() const { return maxFrequency_; }
    // In count mode, how many bins the next Calculate builds; in width mode it follows.
    void SetBinCount(int count) { binCount_ = count; }
    int BinCount() const { return binCount_; }

    // kCountModeCount: the bin count is given and the step follows from the bounds;
    // kCountModeWidth: the step is given and the count follows.
    void SetCountMode(int mode) { countMode_ = mode; }
    int CountMode() const { return countMode_; }
    // The bin width; in count mode the next Calculate overwrites it.
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    // The highest bin of the last histogram; -1 before one was built.
    int PeakIndex() const { return peakIndex_; }

protected:
    // For a subclass whose histogram is known beforehand: the bins as they are drawn.
    void SetBins(std::vector<HistogramBin> bins) { bins_ = std::move(bins); }

private:
    void BinSamples(const KeyWellSamples& group);
    void BuildBins();
    void CountSamples(const CountedSamples& source);
    void ToPercentages();

    std::vector<HistogramBin> bins_;
    int binCount_ = 10;
    double minFrequency_ = host::kMissingValue;
    double maxFrequency_ = -host::kMissingValue;
    double step_ = 10.0;
    int peakIndex_ = -1;
    int countMode_ = kCountModeCount;
};

} // namespace CurveStandardSpace
