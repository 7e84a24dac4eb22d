#include "charts/WellColour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

using namespace host;

namespace CurveStandardSpace {
namespace {

// FNV-1a, stable across platforms and runs unlike std::hash, then a final mix so that
// names differing in their last character ("W1", "W3") land far apart.
std::uint32_t NameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    return hash;
}

// hue in degrees 0..360, saturation and value in 0..1; components in 0..1.
void HsvToRgb(double hue, double saturation, double value, double& r, double& g, double& b)
{
    const double c = value * saturation;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    const double m = value - c;
    r = g = b = 0.0;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    r += m;
    g += m;
    b += m;
}

} // namespace

double LumaOf(RgbColour colour)
{
    return 0.299 * RedOf(colour) + 0.587 * GreenOf(colour) + 0.114 * BlueOf(colour);
}

RgbColour WellColour(std::string_view wellName)
{
    const std::uint32_t hash = NameHash(wellName);
    const double hue = static_cast<double>(hash % 360u);
    const double saturation = 0.55 + 0.45 * static_cast<double>((hash >> 9) % 64u) / 63.0;
    const double value = 0.55 + 0.45 * static_cast<double>((hash >> 15) % 64u) / 63.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    HsvToRgb(hue, saturation, value, r, g, b);
    const double luma = 255.0 * (0.299 * r + 0.587 * g + 0.114 * b);
    // Scaling every component keeps the hue; floor keeps the result at or below the cap.
    const double scale = luma > kMaxWellLuma ? kMaxWellLuma / luma : 1.0;
    const auto component = [scale](double c) { return std::clamp(static_cast<int>(std::floor(c * 255.0 * scale)), 0, 255); };
    return MakeRgb(component(r), component(g), component(b));
}

RgbColour WellColourInView(std::size_t position, std::string_view wellName)
{
    return position < std::size(kWellPalette) ? kWellPalette[position] : WellColour(wellName);
}

} // namespace CurveStandardSpace
