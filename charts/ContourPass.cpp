#include "charts/ContourPass.h"

#include "charts/AxisAlgorithm.h"
#include "engine/CalculatorManager.h"

namespace CurveStandardSpace {
namespace {

constexpr double kSmallestSpan = 0.0001;

void DrawIsoline(IDeviceContext& dc, const tin::LevelLine& line)
{
    const int count = line.GetCount();
    if (count == 0)
        return;
    auto pixel = [&line](int index) {
        const auto& point = line.GetPoint(index);
        return CPoint{ChartGraphDraw::TruncateToPixel(point.x), ChartGraphDraw::TruncateToPixel(point.y)};
    };
    const CPoint first = pixel(0);
    dc.MoveTo(first.x, first.y);
    for (int i = 1; i < count; ++i) {
        const CPoint next = pixel(i);
        dc.LineTo(next.x, next.y);
    }
    if (line.GetClosed())
        dc.LineTo(first.x, first.y);
}

} // namespace

void DrawContours(IDeviceContext& dc, IIsoline& isoline, const ContourPassInput& input)
{
    const CCalculatorManager* calculator = input.Calculator;
    if (calculator == nullptr || IsMissingValue(calculator->MinValue) || IsMissingValue(calculator->MaxValue))
        return;
    const double span = input.High - input.Low;
    // Written so that a span that is not a number also draws nothing.
    if (!(span / input.Scale >= kSmallestSpan))
        return;

    isoline.GenTINData();
    isoline.TrimByRect(input.Plot.left, input.Plot.right, input.Plot.top, input.Plot.bottom);
    const int divisor = input.LevelDivisor;
    if (divisor - 1 <= 1)
        return;
    // The level at (divisor - 1) / divisor is not drawn.
    for (int i = 1; i <= divisor - 2; ++i) {
        const double level = input.Low + span * i / divisor;
        IsolineList lines;
        isoline.GenIsolines(level, lines);
        for (const tin::LevelLine& line : lines)
            DrawIsoline(dc, line);
    }
}

} // namespace CurveStandardSpace
