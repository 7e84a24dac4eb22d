#include <gtest/gtest.h>

#include <set>
#include <string>

#include "charts/WellColour.h"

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
