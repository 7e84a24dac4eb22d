/*
 * Reads the mean-variance results out of the method's calculators.
 */
#include "engine/facade/StandardMeanVariance.h"

using namespace host;

namespace CurveStandardSpace {

const CMeanVarianceWellCalculator* CStandardMeanVariance::GetWell(int i) const
{
    // The cast holds because MakeMethodCalculator creates no other type for this method.
    return static_cast<const CMeanVarianceWellCalculator*>(MethodCalculator(i));
}

double CStandardMeanVariance::GetMean(int i) const
{
    const CMeanVarianceWellCalculator* c = GetWell(i);
    return c != nullptr ? c->Mean() : kMissingValue;
}

} // namespace CurveStandardSpace
