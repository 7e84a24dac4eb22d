#pragma once
// A key-well method with calculators of its own beside the histogram ones: the histogram
// calculators serve the chart and the value range, one method calculator per well
// analyses and writes.
#include <memory>

#include "engine/facade/StandardFacade.h"

namespace CurveStandardSpace {

class CStandardKeyWellMethod : public CStandardFacade {
public:
    // The method's calculators; as a member of a derived class it goes before the records
    // it points to.
    std::unique_ptr<CCalculatorManager> MethodManager;

protected:
    // A calculator of the method for one well.
    virtual std::unique_ptr<CWellCalculator> MakeMethodCalculator() const = 0;
    // Well i's method calculator; null outside the wells.
    CWellCalculator* MethodCalculator(int i) const;

    CCalculatorManager* RevisingManager() const override { return MethodManager.get(); }
    void ReleaseWells() override;
    void CreateManagers() override;
    void AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram) override;
};

} // namespace CurveStandardSpace
