#pragma once
// The per-well part of the trend surface method: the well's feature value (the mean of
// its samples in the window, or its histogram peak) and its map position.
#include "engine/HistogramWellCalculator.h"
#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

inline constexpr int kFeatureMean = 0;
inline constexpr int kFeaturePeak = 1;

class CTrendSurfaceWellCalculator : public CWellCalculator {
public:
    // Recomputes the feature of the current value type (the other one keeps its last
    // value) and copies the record's position.
    void Calculate() override;
    // The peak feature of the first key well is that of every key well's samples; a later
    // key well has none. The mean feature is each well's own.
    void PoolCalculated(const KeyWellSamples& keys) override;
    void TakeReference(const PooledReference& reference) override;
    // The peak's histogram window: the key wells pool what their histograms count.
    CountedSamples PooledSamples() const override;
    // Writes the whole curve shifted by Correction under ResultName.
    void Revise(CWellDataManager* store) override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;

    // The peak feature for a nonzero value type, else the mean feature.
    double GetFeatureValue() const { return ValueType != kFeatureMean ? PeakFeature : MeanFeature; }

    double MeanFeature = kMissingValue;
    double PeakFeature = kMissingValue;
    double X = kMissingValue;
    double Y = kMissingValue;
    int ValueType = kFeatureMean;
    CHistogramWellCalculator* PeakSource = nullptr; // the same well's histogram, not owned

private:
    void CalculateMean();
};

} // namespace CurveStandardSpace
