/*
 * Pins down the number helpers with input and result pairs: decimal rounding, value text and file
 * name extensions. Rounding leaves the integer part alone and scales only the fraction, which
 * explains the results for negative decimals and for very large values. FormatValue builds on
 * rounded values but shows a number unrounded once its power grows too large.
 */
#include "engine/Common.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

// For 1.235 to 1 decimal, the fraction 0.235 becomes 2.35, rounds to 2 and gives 1.2. For 37.8 to
// -1, the fraction 0.8 becomes 0.08 and rounds to 0, leaving 37.
TEST(CommonRound, RoundsTheFractionHalvesAwayFromZero)
{
    struct Case {
        double x;
        int d;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.0, 3, 0},
        {1.23456, 2, 1.23},
        {1.235, 1, 1.2},
        {-1.26, 1, -1.3},
        {37.8, -1, 37}, // only the fraction is scaled: a negative d gives the integer part
        {-37.8, -2, -37},
        {12.3456789, 4, 12.3457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.d);
        EXPECT_DOUBLE_EQ(CCommon::Round(c.x, c.d), c.expected);
    }
}

TEST(CommonRound, LargeValuesAndExtremeDecimalsStayDefined)
{
    // Beyond 32-bit integers the same rounding is done in double arithmetic.
    EXPECT_EQ(CCommon::Round(2147483648.5, 0), 2147483649.0);
    EXPECT_EQ(CCommon::Round(-3e9 - 0.25, 0), -3e9);
    EXPECT_EQ(CCommon::Round(1e20, 2), 1e20);
    EXPECT_EQ(CCommon::Round(-1e300, 6), -1e300);
    EXPECT_EQ(CCommon::Round(3.4028234663852886e38, 6), 3.4028234663852886e38);
    // A scaled fraction beyond 2^31.
    EXPECT_DOUBLE_EQ(CCommon::Round(0.5, 12), 0.5);
    EXPECT_DOUBLE_EQ(CCommon::Round(0.123456789012345, 13), 0.1234567890123);
    // Decimals no double holds, either way.
    EXPECT_EQ(CCommon::Round(2.75, 400), 2.75);
    EXPECT_EQ(CCommon::Round(2.75, -400), 2.0);
    // INT_MIN has no positive counterpart in int, so it is an edge of its own for code that
    // handles the sign of d.
    EXPECT_EQ(CCommon::Round(2.75, INT_MIN), 2.0);
    EXPECT_EQ(CCommon::Round(2.75, INT_MAX), 2.75);
    // NaN compares unequal even to itself, hence isnan instead of an equality check.
    EXPECT_TRUE(std::isnan(CCommon::Round(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(CCommon::Round(-std::numeric_limits<double>::infinity(), 2), -std::numeric_limits<double>::infinity());
}

TEST(CommonFormatValue, RoundsSmallValuesAndShowsLargeOnesUnrounded)
{
    EXPECT_EQ(FormatValue(0.0000004, 6), "0");
    // A small negative value that rounds away must not leave a minus sign before the zero.
    EXPECT_EQ(FormatValue(-0.0000004, 6), "0");
    EXPECT_EQ(FormatValue(0.0, 6), "0");
    EXPECT_EQ(FormatValue(12.3456789, 4), "12.3457");
    EXPECT_EQ(FormatValue(1.5, 6), "1.5");
    EXPECT_EQ(FormatValue(-0.25, 6), "-0.25");
    // 250^4 exceeds 2^30 - 1: the value itself.
    EXPECT_EQ(FormatValue(250.123456789, 4), "250.123456789");
    // 32^6 = 2^30 exceeds the limit too; 31.5^6 does not.
    EXPECT_EQ(FormatValue(32.1234567, 6), "32.1234567");
    EXPECT_EQ(FormatValue(31.12345678, 6), "31.123457");
    EXPECT_EQ(FormatValue(3e9, 0), "3000000000");
    // Large magnitudes switch to exponent form with 15 significant digits.
    EXPECT_EQ(FormatValue(3.4028234663852886e38, 6), "3.40282346638529e+38");
}

// The ending is compared without regard to case and the name keeps its own spelling. An empty
// extension adds nothing, not even a dot.
TEST(CommonFileName, InsuresTheExtension)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"result", ".xls", "result.xls"},
        {"RESULT.XLS", ".xls", "RESULT.XLS"},
        {"a.XLS", "xls", "a.XLS"},
        {"dataxls", "xls", "dataxls"}, // the test uses ext before the dot is added
        {"data", "xls", "data.xls"},
        {"map", ".bmp", "map.bmp"},
        {"map", "", "map"},
        {"", ".bmp", ".bmp"},
        {"结果", ".xls", "结果.xls"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommon::GetFileNameInsureExt(c.name, c.ext), c.expected) << c.name << " + " << c.ext;
}
