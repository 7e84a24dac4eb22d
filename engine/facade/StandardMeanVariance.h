#pragma once
// Mean-variance method: the histogram calculators serve the chart and the value range;
// one mean-variance calculator per well analyses and writes.
#include "engine/MeanVarianceWellCalculator.h"
#include "engine/facade/StandardKeyWellMethod.h"

namespace CurveStandardSpace {

class CStandardMeanVariance : public CStandardKeyWellMethod {
public:
    // Mean of well i after Analyse; kMissingValue before, without data or outside the wells.
    double GetMean(int i) const;
    // The well's calculator, or null outside the wells.
    const CMeanVarianceWellCalculator* GetWell(int i) const;

protected:
    std::unique_ptr<CWellCalculator> MakeMethodCalculator() const override
    {
        return std::make_unique<CMeanVarianceWellCalculator>();
    }
};

} // namespace CurveStandardSpace
