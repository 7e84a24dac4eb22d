#include "charts/HistogramWellDraw.h"

#include <cstdlib>

#include "charts/HistogramDrawStrategy.h"
#include "engine/HistogramWellCalculator.h"

using namespace host;

namespace CurveStandardSpace {

// The runtime's generator, never seeded here: colours differ from well to well, not
// from run to run.
CHistogramWellDraw::CHistogramWellDraw() : Strategy(CHistogramDrawDefault::Instance())
{
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    Colour = MakeRgb(r3 % 255, r2 % 255, r1 % 255);
}

void CHistogramWellDraw::Draw(IDeviceContext& dc, const CRect& plotArea)
{
    if (Strategy)
        Strategy->Draw(this, dc, plotArea);
}

const CHistogramWellCalculator* CHistogramWellDraw::GetHistogramCalculator() const
{
    return dynamic_cast<const CHistogramWellCalculator*>(Calculator);
}

} // namespace CurveStandardSpace
