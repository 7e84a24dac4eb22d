/*
 * Passes percentiles and mappings down to the two-point calculators and reads their low and high
 * values back; nothing is kept here.
 */
#include "engine/facade/StandardTwoPoint.h"

using namespace host;

namespace CurveStandardSpace {

std::unique_ptr<CWellCalculator> CStandardTwoPoint::MakeMethodCalculator() const
{
    return std::make_unique<CTwoPointWellCalculator>();
}

CTwoPointWellCalculator* CStandardTwoPoint::TwoPoint(int i) const
{
    // The cast relies on MakeMethodCalculator creating only this type.
    return static_cast<CTwoPointWellCalculator*>(MethodCalculator(i));
}

// Only calculators that exist now receive the pair, so it has to be set again after SetWellCount
// builds new ones.
void CStandardTwoPoint::SetPercentiles(double low, double high)
{
    for (int i = 0; i < WellCount; ++i) {
        if (CTwoPointWellCalculator* c = TwoPoint(i))
            c->SetPercentiles(low, high);
    }
}

double CStandardTwoPoint::GetLow(int i) const
{
    const CTwoPointWellCalculator* c = TwoPoint(i);
    return c != nullptr ? c->Low() : kMissingValue;
}

double CStandardTwoPoint::GetHigh(int i) const
{
    const CTwoPointWellCalculator* c = TwoPoint(i);
    return c != nullptr ? c->High() : kMissingValue;
}

void CStandardTwoPoint::SetMapping(int i, const TwoPointMapping& mapping)
{
    if (CTwoPointWellCalculator* c = TwoPoint(i))
        c->SetMapping(mapping);
}

} // namespace CurveStandardSpace
