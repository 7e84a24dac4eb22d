/*
 * Tests the mapping between values and pixels on a chart axis, and the tick marks derived from it.
 * Tables of named cases cover TranslateValue, from plain interpolation to infinite, NaN and empty
 * ranges, and the pixel steps of GetScalePos. Single tests add the tick values, the appending to
 * vectors already filled, and copying. The cases build their axis through the Axis helper, so
 * SetAxisValue is exercised along the way.
 */
#include "charts/AxisAlgorithm.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ChartGraphDraw::LineAlgorithm;

LineAlgorithm Axis(int startPos, int endPos, double startValue, double endValue)
{
    LineAlgorithm axis;
    axis.SetAxisValue(startPos, endPos, startValue, endValue);
    return axis;
}

TEST(LineAlgorithm, StartsAtZero)
{
    const LineAlgorithm axis;
    EXPECT_EQ(axis.StartPosition, 0);
    EXPECT_EQ(axis.EndPosition, 0);
    EXPECT_EQ(axis.StartValue, 0.0);
    EXPECT_EQ(axis.EndValue, 0.0);
}

// startPos may be larger than endPos, as on a vertical axis, where pixels count downwards while
// values rise.
struct TranslateCase {
    const char* name;
    int startPos, endPos;
    double startValue, endValue;
    double value;
    int pixel;
};

class TranslateValueTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateValueTest, MapsLinearlyAndTruncatesTowardZero)
{
    const TranslateCase& c = GetParam();
    EXPECT_EQ(Axis(c.startPos, c.endPos, c.startValue, c.endValue).TranslateValue(c.value), c.pixel);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Where no scale can be formed the answer is the middle, taken as start plus half the span in
// integers: for 280 to 21 the span is -259, half of it -129, and the result 151; halving the sum
// would give 150. Values beyond the pixel limit stop at plus or minus kPixelLimit, which keeps the
// conversion to int defined. The bounds 280 and 20 with value 50 give 280 - 130 = 150.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateValueTest,
    ::testing::Values(TranslateCase{"middle", 0, 100, 0, 10, 5.0, 50},
                      TranslateCase{"beyond_the_end_not_clipped", 0, 100, 0, 10, 12.0, 120},
                      TranslateCase{"negative_truncates_toward_zero", 0, 100, 0, 10, -0.05, 0},
                      TranslateCase{"fraction_truncated", 0, 100, 0, 10, 1.09, 10},
                      TranslateCase{"below_start_truncated_up", 0, 100, 0, 10, -0.37, -3},
                      TranslateCase{"vertical_bottom", 280, 20, 0, 100, 0.0, 280},
                      TranslateCase{"vertical_top", 280, 20, 0, 100, 100.0, 20},
                      TranslateCase{"vertical_middle", 280, 20, 0, 100, 50.0, 150},
                      // A range whose start value equals its end value has no scale.
                      TranslateCase{"empty_range_gives_the_middle", 30, 330, 7, 7, 7.0, 180},
                      TranslateCase{"empty_range_other_value", 30, 330, 7, 7, 1e6, 180},
                      TranslateCase{"empty_range_reversed_axis", 280, 21, 0, 0, 0.0, 151},
                      TranslateCase{"empty_range_empty_pixels", 0, 0, 0, 0, 0.0, 0},
                      // Nothing converts out of the int range.
                      TranslateCase{"huge_value_saturates", 0, 100, 0, 10, 1e300, ChartGraphDraw::kPixelLimit},
                      TranslateCase{"huge_negative_saturates", 0, 100, 0, 10, -1e300, -ChartGraphDraw::kPixelLimit},
                      TranslateCase{"infinite_value", 0, 100, 0, 10, kInf, ChartGraphDraw::kPixelLimit},
                      TranslateCase{"nan_value_gives_the_middle", 0, 100, 0, 10, std::nan(""), 50},
                      TranslateCase{"unset_bounds", 0, 100, 3.4028234663852886e38, -3.4028234663852886e38, 5.0,
                                    50},
                      TranslateCase{"infinite_bounds", 0, 100, -kInf, kInf, 5.0, 50},
                      TranslateCase{"subnormal_span", 0, 100, 0, 5e-324, 0.0, 50}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

// For a positive count, positions has count + 1 entries, since both ends of the axis get a tick.
struct ScaleCase {
    const char* name;
    int startPos, endPos;
    int count;
    std::vector<int> positions;
};

class GetScalePosTest : public ::testing::TestWithParam<ScaleCase> {};

// Both vectors must grow together, one value for each position; the value range is the same in all
// cases because only the pixels are compared here.
TEST_P(GetScalePosTest, DividesThePixelRangeInIntegerSteps)
{
    const ScaleCase& c = GetParam();
    std::vector<int> positions;
    std::vector<double> values;
    EXPECT_EQ(Axis(c.startPos, c.endPos, 0, 10).GetScalePos(c.count, positions, values),
              static_cast<int>(c.positions.size()));
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(values.size(), c.positions.size());
}

// Each position is the start plus span times index over count, cut to an integer: 10 * 2 / 3 gives
// 6. In the widest case the span is 4294967295, half of it 2147483647, and added to INT32_MIN that
// makes -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetScalePosTest,
    ::testing::Values(ScaleCase{"thirds_truncate", 0, 10, 3, {0, 3, 6, 10}},
                      ScaleCase{"falling_positions", 300, 100, 4, {300, 250, 200, 150, 100}},
                      ScaleCase{"negative_count_appends_nothing", 0, 10, -2, {}},
                      ScaleCase{"zero_count_appends_nothing", 0, 10, 0, {}},
                      // The product would overflow 32 bits; the quotient does not.
                      ScaleCase{"widest_range", INT32_MIN, INT32_MAX, 2, {INT32_MIN, -1, INT32_MAX}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Three steps over 2 to 5 advance by 1 each. The start must be met exactly, while the computed
// values may differ by rounding.
TEST(LineAlgorithm, TickValuesRunFromStartToEnd)
{
    std::vector<int> positions;
    std::vector<double> values;
    Axis(0, 10, 2, 5).GetScalePos(3, positions, values);
    // Stops the test before the indexing below could run past a shorter vector.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 2.0);
    EXPECT_DOUBLE_EQ(values[1], 3.0);
    EXPECT_DOUBLE_EQ(values[2], 4.0);
    EXPECT_DOUBLE_EQ(values[3], 5.0);
}

// The return value is the total size of the vectors, not the number of new ticks: 3, then 6, and
// still 6 after a negative count. A caller who wants only the new ticks has to pass empty vectors.
TEST(LineAlgorithm, TicksAreAppendedAfterWhatTheVectorsHold)
{
    const LineAlgorithm axis = Axis(0, 10, 0, 1);
    std::vector<int> positions;
    std::vector<double> values;
    EXPECT_EQ(axis.GetScalePos(2, positions, values), 3);
    EXPECT_EQ(axis.GetScalePos(2, positions, values), 6);
    EXPECT_EQ(positions, (std::vector<int>{0, 5, 10, 0, 5, 10}));
    EXPECT_EQ(values, (std::vector<double>{0, 0.5, 1, 0, 0.5, 1}));
    EXPECT_EQ(axis.GetScalePos(-1, positions, values), 6);
}

TEST(LineAlgorithm, CopiesAreValues)
{
    // Four different numbers, so that members swapped in a copy would show; the original is then
    // reset to prove that the copy shares nothing with it.
    LineAlgorithm axis = Axis(1, 2, 3, 4);
    const LineAlgorithm copy = axis;
    axis.SetAxisValue(0, 0, 0, 0);
    EXPECT_EQ(copy.StartPosition, 1);
    EXPECT_EQ(copy.EndPosition, 2);
    EXPECT_EQ(copy.StartValue, 3.0);
    EXPECT_EQ(copy.EndValue, 4.0);
}

} // namespace
