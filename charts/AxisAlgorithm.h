#pragma once
// The linear value-to-pixel scale of the charts and the map, with evenly spaced ticks.
// The range is taken exactly as set: it is never widened to tidy steps.
#include <vector>

namespace ChartGraphDraw {

// Converted pixels stay within +-kPixelLimit, so that a pixel plus a half width or a
// marker offset still fits an int.
inline constexpr int kPixelLimit = 1000000000;

// Truncation toward zero, saturated to +-kPixelLimit; NaN gives 0.
int TruncateToPixel(double value);

class AxisAlgorithm {
public:
    AxisAlgorithm() = default;
    AxisAlgorithm(const AxisAlgorithm&) = default;
    AxisAlgorithm& operator=(const AxisAlgorithm&) = default;
    virtual ~AxisAlgorithm();

    // The pixel of a value; not clipped to the pixel range.
    virtual int TranslateValue(double value) const = 0;
    // Appends count + 1 tick positions and values, both ends included, and returns the
    // size of positions afterwards. A count below 1 appends nothing.
    virtual int GetScalePos(int count, std::vector<int>& positions, std::vector<double>& values) const = 0;

    // Stores the four fields as given; start and end are not ordered (a vertical axis
    // runs from the bottom pixel row up).
    void SetAxisValue(int startPos, int endPos, double startValue, double endValue);

    int StartPosition = 0;
    int EndPosition = 0;
    double StartValue = 0.0;
    double EndValue = 0.0;
};

class LineAlgorithm final : public AxisAlgorithm {
public:
    // Linear and truncating toward zero. A range whose start value equals its end
    // value (all data equal, a single well) has no scale: every value is put in the
    // middle of the pixel range.
    int TranslateValue(double value) const override;
    int GetScalePos(int count, std::vector<int>& positions, std::vector<double>& values) const override;

private:
    int MiddlePosition() const;
};

} // namespace ChartGraphDraw
