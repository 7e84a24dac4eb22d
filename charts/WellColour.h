#pragma once
// A well's colour on every chart, derived from its name alone: the same well has the same
// colour in every dialog and every run, and no colour is too light to see on white.
#include <string_view>

#include "host/draw/Colour.h"

namespace CurveStandardSpace {

// Luma (0.299 R + 0.587 G + 0.114 B, on 0..255) above this is hard to see on white.
inline constexpr double kMaxWellLuma = 150.0;

double LumaOf(RgbColour colour);

// A hue spread over the circle by a hash of the name's bytes, saturated enough to tell
// neighbours apart, darkened to at most kMaxWellLuma.
RgbColour WellColour(std::string_view wellName);

} // namespace CurveStandardSpace
