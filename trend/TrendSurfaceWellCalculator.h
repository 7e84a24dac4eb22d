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
    void Revise(host::CWellDataManager* store) override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;

    // The peak feature for a nonzero value type, else the mean feature.
    double GetFeatureValue() const { return valueType_ != kFeatureMean ? peakFeature_ : meanFeature_; }
    double MeanFeature() const { return meanFeature_; }
    double PeakFeature() const { return peakFeature_; }
    // The well's map position as of the last Calculate.
    double X() const { return x_; }
    double Y() const { return y_; }

    // Which feature the next Calculate computes: kFeatureMean or kFeaturePeak.
    void SetValueType(int type) { valueType_ = type; }
    int ValueType() const { return valueType_; }
    // The same well's histogram, which the peak feature comes from; not owned.
    void SetPeakSource(CHistogramWellCalculator* source) { peakSource_ = source; }
    const CHistogramWellCalculator* PeakSource() const { return peakSource_; }

private:
    void CalculateMean();

    double meanFeature_ = host::kMissingValue;
    double peakFeature_ = host::kMissingValue;
    double x_ = host::kMissingValue;
    double y_ = host::kMissingValue;
    int valueType_ = kFeatureMean;
    CHistogramWellCalculator* peakSource_ = nullptr;
};

} // namespace CurveStandardSpace
