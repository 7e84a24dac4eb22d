/*
 * Stores the calculator and axis pointers for derived drawers, replacing earlier ones without
 * deleting them.
 */
#include "charts/WellDraw.h"

namespace CurveStandardSpace {

CWellDraw::~CWellDraw() = default;

void CWellDraw::SetCalculator(CWellCalculator* calculator)
{
    Calculator = calculator;
}

// Replaces both axes together; a null argument clears that axis.
void CWellDraw::SetAxes(ChartGraphDraw::LineAlgorithm* horizontal, ChartGraphDraw::LineAlgorithm* vertical)
{
    HorizontalAxis = horizontal;
    VerticalAxis = vertical;
}

} // namespace CurveStandardSpace
