#include "engine/facade/StandardMeanVariance.h"

namespace CurveStandardSpace {

double CStandardMeanVariance::GetMean(int i) const
{
    const auto* c = static_cast<const CMeanVarianceWellCalculator*>(MethodCalculator(i));
    return c != nullptr ? c->Mean : kMissingValue;
}

} // namespace CurveStandardSpace
