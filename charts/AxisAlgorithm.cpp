/*
 * Maps values linearly onto a pixel range that may run either way, and spaces ticks evenly along
 * it. SetAxisValue must come first: until then all four fields are zero and every value lands on
 * pixel 0.
 */
#include "charts/AxisAlgorithm.h"

#include <cmath>
#include <cstdint>

namespace ChartGraphDraw {

int TruncateToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because casting a double outside int's range is
    // undefined; infinities stop here too.
    if (value >= kPixelLimit)
        return kPixelLimit;
    if (value <= -kPixelLimit)
        return -kPixelLimit;
    return static_cast<int>(value);
}

AxisAlgorithm::~AxisAlgorithm() = default;

void AxisAlgorithm::SetAxisValue(int startPos, int endPos, double startValue, double endValue)
{
    StartPosition = startPos;
    EndPosition = endPos;
    StartValue = startValue;
    EndValue = endValue;
}

int LineAlgorithm::MiddlePosition() const
{
    return static_cast<int>(StartPosition + (std::int64_t{EndPosition} - StartPosition) / 2);
}

int LineAlgorithm::TranslateValue(double value) const
{
    const double valueSpan = EndValue - StartValue;
    if (valueSpan == 0.0)
        return MiddlePosition();
    const double scale = (static_cast<double>(EndPosition) - StartPosition) / valueSpan;
    // Pixels 400 to 100 for values 0 to 50 give a scale of -6, so 20 lands at 400 - 120 = 280.
    const double pixel = scale * (value - StartValue) + StartPosition;
    // A span too small to divide by, unset (infinite) bounds or a NaN value.
    if (!std::isfinite(scale) || std::isnan(pixel))
        return MiddlePosition();
    return TruncateToPixel(pixel);
}

int LineAlgorithm::GetScalePos(int count, std::vector<int>& positions, std::vector<double>& values) const
{
    // 64-bit product: the quotient is the 32-bit one wherever that does not overflow.
    const std::int64_t span = std::int64_t{EndPosition} - StartPosition;
    for (int i = 0; count >= 1 && i <= count; ++i) {
        // Pixels 0 to 100 with a count of 3 give 0, 33, 66 and 100.
        positions.push_back(static_cast<int>(StartPosition + span * i / count));
        values.push_back((EndValue - StartValue) * i / count + StartValue);
    }
    return static_cast<int>(positions.size());
}

} // namespace ChartGraphDraw
