#pragma once
// The diverging colour scale of well residuals on the trend map: white at 0, deepening
// to blue for a well below its trend and to red for one above it, full at the limit.
#include "host/draw/Colour.h"

namespace CurveStandardSpace {

inline constexpr host::RgbColour kResidualBelowColour = host::MakeRgb(33, 102, 172);
inline constexpr host::RgbColour kResidualAboveColour = host::MakeRgb(178, 24, 43);

// The colour of residual on a scale of -limit..limit, deepening with the square root of
// its share of the limit; beyond the limit the end colour.
// White for 0, for a limit that is not positive, and for what is no number.
host::RgbColour ResidualColour(double residual, double limit);

} // namespace CurveStandardSpace
