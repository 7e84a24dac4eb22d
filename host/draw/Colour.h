#pragma once
// Colours as the host passes them: 32-bit values with red in the low byte,
// then green, then blue; the top byte is zero.
#include <cstdint>

namespace host {

using RgbColour = std::uint32_t;

constexpr RgbColour MakeRgb(int red, int green, int blue)
{
    return static_cast<RgbColour>(red & 0xFF) | (static_cast<RgbColour>(green & 0xFF) << 8) |
           (static_cast<RgbColour>(blue & 0xFF) << 16);
}

constexpr int RedOf(RgbColour colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(RgbColour colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int BlueOf(RgbColour colour) { return static_cast<int>((colour >> 16) & 0xFF); }

inline constexpr RgbColour kBlack = MakeRgb(0, 0, 0);
inline constexpr RgbColour kWhite = MakeRgb(255, 255, 255);
// What reading a pixel outside the surface gives.
inline constexpr RgbColour kInvalidColour = 0xFFFFFFFF;

} // namespace host
