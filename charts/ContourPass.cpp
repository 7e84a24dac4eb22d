#include "charts/ContourPass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charts/AxisAlgorithm.h"
#include "charts/MapText.h"
#include "engine/CalculatorManager.h"
#include "engine/Common.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr double kSmallestSpan = 0.0001;
// A line shorter than this many times its label's width carries no label.
constexpr double kLabelledLengthFactor = 3.0;
// Space kept on either side of a level label, so that two never read as one number.
constexpr int kLabelPadding = 3;

struct ContourLabel {
    CRect box;
    std::string text;
};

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

double PathLength(const tin::LevelLine& line)
{
    double length = 0.0;
    for (int i = 1; i < line.GetCount(); ++i)
        length += std::hypot(line.GetPoint(i).x - line.GetPoint(i - 1).x, line.GetPoint(i).y - line.GetPoint(i - 1).y);
    return length;
}

// The point at the fraction of the line's length along it.
tin::Point2D Along(const tin::LevelLine& line, double length, double fraction)
{
    double left = length * fraction;
    for (int i = 1; i < line.GetCount(); ++i) {
        const tin::Point2D& a = line.GetPoint(i - 1);
        const tin::Point2D& b = line.GetPoint(i);
        const double segment = std::hypot(b.x - a.x, b.y - a.y);
        if (segment >= left && segment > 0.0) {
            const double t = left / segment;
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
        left -= segment;
    }
    return line.GetPoint(line.GetCount() - 1);
}

// Decimals that show the step between levels with two significant digits.
int LevelDecimals(double step)
{
    return std::max(0, 1 - static_cast<int>(std::floor(std::log10(step))));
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
    const int decimals = LevelDecimals(span / divisor / input.Scale);
    LabelPlacer placer(input.Plot);
    for (const CRect& box : input.Reserved)
        placer.Reserve(box);
    std::vector<ContourLabel> labels;
    // The level at (divisor - 1) / divisor is not drawn.
    for (int i = 1; i <= divisor - 2; ++i) {
        const double level = input.Low + span * i / divisor;
        IsolineList lines;
        isoline.GenIsolines(level, lines);
        const std::string text = FormatValue(level / input.Scale, decimals);
        const CSize extent = dc.GetTextExtent(text);
        for (const tin::LevelLine& line : lines) {
            DrawIsoline(dc, line);
            const double length = PathLength(line);
            if (length < kLabelledLengthFactor * extent.cx)
                continue;
            // Halfway where there is room, else a quarter from either end.
            for (double fraction : {0.5, 0.25, 0.75}) {
                const tin::Point2D at = Along(line, length, fraction);
                const int x = ChartGraphDraw::TruncateToPixel(at.x) - extent.cx / 2;
                const int y = ChartGraphDraw::TruncateToPixel(at.y) - extent.cy / 2;
                const CRect box{x, y, x + extent.cx, y + extent.cy};
                if (placer.Place({box.left - kLabelPadding, box.top, box.right + kLabelPadding, box.bottom})) {
                    labels.push_back({box, text});
                    break;
                }
            }
        }
    }
    // Over every line, so that no later line crosses a value.
    for (const ContourLabel& label : labels)
        DrawHaloText(dc, label.box.left, label.box.top, label.text);
}

} // namespace CurveStandardSpace
