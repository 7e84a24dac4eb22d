/*
 * Keeps each well's correction in its histogram calculator, the object that also revises the well,
 * so the table and Revise read one value.
 */
#include "engine/facade/StandardHistogram.h"

using namespace host;

namespace CurveStandardSpace {

void CStandardHistogram::SetCorrection(int i, double value)
{
    if (CHistogramWellCalculator* c = HistogramCalculator(i))
        c->SetCorrection(value);
}

double CStandardHistogram::GetCorrection(int i) const
{
    const CHistogramWellCalculator* c = HistogramCalculator(i);
    return c != nullptr ? c->Correction() : kMissingValue;
}

} // namespace CurveStandardSpace
