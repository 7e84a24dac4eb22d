#pragma once
// Mean-variance method: the histogram calculators serve the chart and the value range;
// one mean-variance calculator per well analyses and writes.
#include "engine/MeanVarianceWellCalculator.h"
#include "engine/facade/StandardFacade.h"

namespace CurveStandardSpace {

class CStandardMeanVariance : public CStandardFacade {
public:
    // Mean of well i after Analyse; kMissingValue before, without data or outside the wells.
    double GetMean(int i) const;
    // The well's calculator, or null outside the wells.
    const CMeanVarianceWellCalculator* GetWell(int i) const;

    // The CMeanVarianceWellCalculator objects; as a member of the derived class it goes
    // before the records it points to.
    std::unique_ptr<CCalculatorManager> MethodManager;

protected:
    CCalculatorManager* RevisingManager() const override { return MethodManager.get(); }
    void ReleaseWells() override;
    void CreateManagers() override;
    void AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram) override;
};

} // namespace CurveStandardSpace
