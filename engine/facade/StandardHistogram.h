#pragma once
// Histogram method: the histogram calculators compute, analyse and write.
#include "engine/facade/StandardFacade.h"

namespace CurveStandardSpace {

class CStandardHistogram : public CStandardFacade {
public:
    // The correction of well i, as the table shows it and as Revise applies it.
    void SetCorrection(int i, double value);
    double GetCorrection(int i) const;
};

} // namespace CurveStandardSpace
