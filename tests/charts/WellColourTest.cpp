#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "charts/WellColour.h"

using namespace host;

using namespace CurveStandardSpace;

TEST(WellColour, TheNameAloneGivesTheColourAndEveryColourIsDarkEnoughForWhite)
{
    // Names seen in fields: ASCII, Chinese, a hyphen, and one well among many.
    std::set<RgbColour> distinct;
    int names = 0;
    for (const std::string name : {"W1", "W2", "塔1", "文10-3", "Fang-2", "北5", ""}) {
        EXPECT_EQ(WellColour(name), WellColour(std::string(name))) << name;
        EXPECT_LE(LumaOf(WellColour(name)), kMaxWellLuma) << name;
        distinct.insert(WellColour(name));
        ++names;
    }
    for (int i = 0; i < 300; ++i) {
        const std::string name = "W" + std::to_string(i);
        EXPECT_LE(LumaOf(WellColour(name)), kMaxWellLuma) << name;
        distinct.insert(WellColour(name));
        ++names;
    }
    // Wells are told apart: nearly every name gets a colour of its own.
    EXPECT_GT(distinct.size(), static_cast<std::size_t>(names) * 9 / 10);
}

namespace {

// CIE L*a*b* of an sRGB colour (D65), where distance is what the eye sees.
struct Lab {
    double l, a, b;
};

Lab LabOf(RgbColour colour)
{
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(RedOf(colour));
    const double g = linear(GreenOf(colour));
    const double b = linear(BlueOf(colour));
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double Distance(RgbColour one, RgbColour other)
{
    const Lab p = LabOf(one);
    const Lab q = LabOf(other);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

} // namespace

// The wells of a view, in their order: every two of the palette's look unlike (the name's
// colours gave 塔1 and 文10-3 of the demo field a distance of 6), past it the name decides.
TEST(WellColour, TheWellsOfAViewGetColoursFarApartThenTheirNames)
{
    constexpr std::size_t kCount = std::size(kWellPalette);
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(WellColourInView(i, "W1"), kWellPalette[i]);
        EXPECT_LE(LumaOf(kWellPalette[i]), kMaxWellLuma) << i;
        for (std::size_t j = i + 1; j < kCount; ++j)
            EXPECT_GE(Distance(kWellPalette[i], kWellPalette[j]), 12.0) << i << " and " << j;
    }
    EXPECT_LT(Distance(WellColour("塔1"), WellColour("文10-3")), 12.0) << "why the view's order decides";
    EXPECT_EQ(WellColourInView(kCount, "文10-3"), WellColour("文10-3"));
    EXPECT_EQ(WellColourInView(kCount + 40, "W7"), WellColour("W7"));
}
