#include "charts/ResidualColour.h"

#include <algorithm>
#include <cmath>

using namespace host;

namespace CurveStandardSpace {
namespace {

int Blend(int from, int to, double t)
{
    return static_cast<int>(std::lround(from + (to - from) * t));
}

} // namespace

RgbColour ResidualColour(double residual, double limit)
{
    if (!(limit > 0.0) || !std::isfinite(limit) || !std::isfinite(residual))
        return kWhite;
    // The square root lets a residual a tenth of the largest show a third of its colour.
    const double t = std::sqrt(std::min(std::fabs(residual) / limit, 1.0));
    const RgbColour end = residual < 0.0 ? kResidualBelowColour : kResidualAboveColour;
    return MakeRgb(Blend(255, RedOf(end), t), Blend(255, GreenOf(end), t), Blend(255, BlueOf(end), t));
}

} // namespace CurveStandardSpace
