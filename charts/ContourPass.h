#pragma once
// The contour pass of the trend map: draws the isolines of evenly spaced levels with the
// pen the device context holds, once the map has loaded the isoline object's points.
#include <vector>

#include "charts/Isoline.h"
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

class CCalculatorManager;

struct ContourPassInput {
    const CCalculatorManager* Calculator = nullptr; // the map's; its X extent must be set
    host::CRect Plot;                                     // the trimming rectangle, in pixels
    double Low = 0.0;                               // lowest and highest map value, scaled
    double High = 0.0;
    double Scale = 1.0; // the factor the points' z values were multiplied by
    int LevelDivisor = 20;
    std::vector<host::CRect> Reserved; // boxes the level labels keep clear of (the wells' marks)
};

// Triangulates, trims to the plot rectangle and draws, for i = 1 .. divisor - 2, the
// level Low + (High - Low) * i / divisor. Nothing is drawn without a calculator, with
// its X extent unset, or when the values span less than 0.0001 unscaled. A line at least
// three labels long carries its unscaled level, centred halfway along it or else a quarter
// from either end, where the label stays inside the plot and clear of the others and of
// the reserved boxes; the labels are written over all lines.
void DrawContours(host::IDeviceContext& dc, IIsoline& isoline, const ContourPassInput& input);

} // namespace CurveStandardSpace
