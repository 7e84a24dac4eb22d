#pragma once
// A well's colour on the charts: by its place among the wells of a view from a palette of
// colours far apart, and past the palette's end from its name alone; no colour is too light
// to see on white.
#include <cstddef>
#include <string_view>

#include "host/draw/Colour.h"

namespace CurveStandardSpace {

// Luma (0.299 R + 0.587 G + 0.114 B, on 0..255) above this is hard to see on white.
inline constexpr double kMaxWellLuma = 150.0;

double LumaOf(host::RgbColour colour);

// A hue spread over the circle by a hash of the name's bytes, saturated enough to tell
// neighbours apart, darkened to at most kMaxWellLuma.
host::RgbColour WellColour(std::string_view wellName);

// The colours of the wells of one view, in their order there: far apart in hue and
// lightness, each dark enough for white.
inline constexpr host::RgbColour kWellPalette[] = {
    host::MakeRgb(0x1F, 0x77, 0xB4), host::MakeRgb(0xD6, 0x27, 0x28), host::MakeRgb(0x2C, 0xA0, 0x2C), host::MakeRgb(0x94, 0x67, 0xBD),
    host::MakeRgb(0xE6, 0x55, 0x0D), host::MakeRgb(0x8C, 0x56, 0x4B), host::MakeRgb(0xE7, 0x29, 0x8A), host::MakeRgb(0x17, 0xBE, 0xCF),
    host::MakeRgb(0x8C, 0x8C, 0x00), host::MakeRgb(0x39, 0x3B, 0x79), host::MakeRgb(0x63, 0x79, 0x39), host::MakeRgb(0x00, 0x00, 0xFF),
    host::MakeRgb(0x7B, 0x41, 0x73), host::MakeRgb(0x00, 0xA0, 0x87), host::MakeRgb(0x52, 0x54, 0xA3), host::MakeRgb(0xA6, 0x76, 0x1D),
};

// The colour of the well at position in its view: the palette's, and past its end the
// name's (WellColour), so that neighbours in a view never look alike.
host::RgbColour WellColourInView(std::size_t position, std::string_view wellName);

} // namespace CurveStandardSpace
