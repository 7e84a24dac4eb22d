#pragma once
// One well's histogram in its own colour, drawn by a shared strategy (bars or polyline).
#include "charts/WellDraw.h"
#include "host/draw/Colour.h"

namespace CurveStandardSpace {

class CHistogramDrawStrategy;
class CHistogramWellCalculator;

class CHistogramWellDraw : public CWellDraw {
public:
    // A pseudo-random colour until the dialog sets the well's own; the bar strategy.
    CHistogramWellDraw();

    void Draw(host::IDeviceContext& dc, const host::CRect& plotArea) override;

    // The calculator as a histogram one; null without one or for another kind.
    const CHistogramWellCalculator* GetHistogramCalculator() const;

    host::RgbColour Colour;
    CHistogramDrawStrategy* Strategy; // one of the two shared instances; not owned
};

} // namespace CurveStandardSpace
