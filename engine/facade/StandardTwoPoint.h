#pragma once
// Two-point method: the histogram calculators serve the chart and the value range; one
// two-point calculator per well takes the percentiles and writes.
#include "engine/TwoPointWellCalculator.h"
#include "engine/facade/StandardKeyWellMethod.h"

namespace CurveStandardSpace {

class CStandardTwoPoint : public CStandardKeyWellMethod {
public:
    // The percentiles every well's Analyse takes; the caller checks the pair.
    void SetPercentiles(double low, double high);
    // Well i's percentile values after Analyse (the first key well's are the reference);
    // kMissingValue before, without samples or outside the wells.
    double GetLow(int i) const;
    double GetHigh(int i) const;
    // What Revise applies to well i.
    void SetMapping(int i, const TwoPointMapping& mapping);

protected:
    std::unique_ptr<CWellCalculator> MakeMethodCalculator() const override;

private:
    CTwoPointWellCalculator* TwoPoint(int i) const;
};

} // namespace CurveStandardSpace
