/*
 * Runs one table of doubles through both missing tests, for values and for depths, so that each
 * row shows where they agree and where they part.
 */
#include "host/MissingValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace host;

// The two conventions differ only below minus the threshold and at the threshold itself.
TEST(MissingValue, ValuesGoByMagnitudeDepthsByBeingBelowTheThreshold)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // At the threshold itself a value still counts as present but a depth as missing. NaN must be
    // missing for both, although every ordering comparison with it is false.
    const struct {
        const char* name;
        double v;
        bool missingValue;
        bool missingDepth;
    } cases[] = {
        {"zero", 0.0, false, false},
        {"an ordinary depth", 2512.125, false, false},
        {"the marker", kMissingValue, true, true},
        {"minus the marker", -kMissingValue, true, false},
        {"the threshold", kMissingThreshold, false, true},
        {"just below the threshold", std::nextafter(kMissingThreshold, 0.0), false, false},
        {"minus the threshold", -kMissingThreshold, false, false},
        {"beyond minus the threshold", -1e300, true, false},
        {"infinity", inf, true, true},
        {"minus infinity", -inf, true, false},
        {"NaN", std::nan(""), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMissingValue(c.v), c.missingValue) << c.name;
        EXPECT_EQ(IsMissingDepth(c.v), c.missingDepth) << c.name;
    }
}
