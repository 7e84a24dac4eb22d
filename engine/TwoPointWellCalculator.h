#pragma once
// Two-point method: each corrected well's low and high percentiles over the window are
// mapped linearly onto the key wells' pooled ones, so both ends of the distribution (the
// shale line and the sand line) line up.
#include <string>
#include <vector>

#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

inline constexpr double kDefaultLowPercentile = 5.0;
inline constexpr double kDefaultHighPercentile = 95.0;

// 0 <= low < high <= 100.
bool IsPercentilePair(double low, double high);

// The p-th percentile (p in 0..100) of ascending values, interpolated linearly between
// order statistics: h = (n - 1) p / 100, x[floor h] + (h - floor h)(x[ceil h] - x[floor h]).
// kMissingValue without values or for p outside 0..100.
double PercentileOfSorted(const std::vector<double>& sorted, double p);

// A well's own low and high values (From) and the reference pair they are mapped onto (To).
struct TwoPointMapping {
    double FromLow = host::kMissingValue;
    double FromHigh = host::kMissingValue;
    double ToLow = host::kMissingValue;
    double ToHigh = host::kMissingValue;

    bool HasReference() const { return !host::IsMissingValue(ToLow) && !host::IsMissingValue(ToHigh); }
    // All four present and the own pair apart.
    bool IsUsable() const;
    double Apply(double v) const { return ToLow + (v - FromLow) * (ToHigh - ToLow) / (FromHigh - FromLow); }
};

// What the result curve's description says after the source's name: the method, the
// percentiles and both pairs. It holds no ':', which ends a LAS curve line's unit and code.
std::string TwoPointDescription(double lowPercent, double highPercent, const TwoPointMapping& mapping);

class CTwoPointWellCalculator : public CWellCalculator {
public:
    void Calculate() override {}
    // Low and High: the percentiles of the samples in the window and bounds.
    void Analyse() override;
    // The first key well's percentiles become those of every key well's samples; a later
    // key well gets none.
    void PoolAnalysed(const KeyWellSamples& keys) override;
    void FillReference(PooledReference& reference) const override;
    void TakeReference(const PooledReference& reference) override;
    // Corrected well: its whole curve through Mapping (nothing without a usable one); the
    // first key well: an unchanged copy once Mapping holds the reference; others: nothing.
    void Revise(host::CWellDataManager* store) override;
    ResultValueMap ResultMap() const override;
    std::string ResultDescription() const override;

    // The percentile pair Analyse takes (checked by the caller: IsPercentilePair).
    void SetPercentiles(double lowPercent, double highPercent)
    {
        lowPercent_ = lowPercent;
        highPercent_ = highPercent;
    }
    double LowPercent() const { return lowPercent_; }
    double HighPercent() const { return highPercent_; }
    // The well's percentiles from the last Analyse; kMissingValue without samples.
    double Low() const { return low_; }
    double High() const { return high_; }
    // Set before Revise from what the table shows.
    void SetMapping(const TwoPointMapping& mapping) { mapping_ = mapping; }

private:
    void TakePercentiles(const KeyWellSamples& group);

    double lowPercent_ = kDefaultLowPercentile;
    double highPercent_ = kDefaultHighPercentile;
    double low_ = host::kMissingValue;
    double high_ = host::kMissingValue;
    TwoPointMapping mapping_;
};

} // namespace CurveStandardSpace
