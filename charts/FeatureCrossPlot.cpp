/*
 * Plots feature values against trend values on one shared range. CrossPlotArea takes the pixel
 * room from the text height, CrossPlotRange finds the value room, and two linear axes join them.
 * Drawing stops early when the plot has no room or there is no value to give a range; box and
 * titles are already there by then, and the scoped pens, brush and modes restore the context on
 * those returns too.
 */
#include "charts/FeatureCrossPlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "charts/AxisAlgorithm.h"
#include "charts/MapText.h"
#include "host/TextConvert.h"
#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr int kPadding = 3;
// Significant digits of the range's ends.
constexpr int kValueDigits = 5;
constexpr double kMargin = 0.05;
// A range of one value is widened by this share of it, or by one where it is 0.
constexpr double kFlatShare = 0.05;

// Infinity is refused like the missing value: a single one would make the span infinite and leave
// no scale for the other points.
bool Usable(double v)
{
    return !IsMissingValue(v) && std::isfinite(v);
}

void Line(IDeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

CRect CrossPlotArea(IDeviceContext& dc, const CRect& rect)
{
    const int text = dc.GetTextExtent(kCrossPlotVerticalTitle).cy;
    const int half = kCrossPlotPointSize / 2 + 1;
    // Half a point and a pixel stay free at each side, two text lines below. With text 12 high, a
    // rect from 0 to 100 gives a plot from 18 to 70.
    return {rect.left + kPadding + half, rect.top + kPadding + text + kPadding, rect.right - kPadding - half,
            rect.bottom - kPadding - 2 * text - kPadding};
}

bool CrossPlotRange(const FeatureCrossPlot& plot, double& low, double& high)
{
    // The ends start inverted, so the first usable value replaces both. If none comes, low stays
    // above high and the outputs hold no range.
    low = kMissingValue;
    high = -kMissingValue;
    const auto widen = [&](double v) {
        if (!Usable(v))
            return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (double v : plot.Extent)
        widen(v);
    for (const CrossPlotPoint& point : plot.Points) {
        // Each coordinate widens the range by itself, so a point with one usable value counts here
        // although the drawing skips it.
        widen(point.Trend);
        widen(point.Feature);
    }
    if (low > high)
        return false;
    const double span = high - low;
    // Values from 10 to 30 give an extra of 1, hence 9 to 31. A lone 100 becomes 95 to 105 and a
    // lone 4 becomes 3 to 5, because a flat range is widened by at least 1 at each end.
    const double extra = span > 0.0 ? span * kMargin : std::max(std::fabs(low) * kFlatShare, 1.0);
    low -= extra;
    high += extra;
    return true;
}

void DrawFeatureCrossPlot(IDeviceContext& dc, const CRect& rect, const FeatureCrossPlot& plot)
{
    {
        const ScopedPen pen(dc, SolidPen{1, kBlack});
        const ScopedBrush brush(dc, SolidBrush{kWhite});
        dc.Rectangle(rect);
    }
    const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
    const ScopedTextColour black(dc, kBlack);
    const CRect area = CrossPlotArea(dc, rect);
    dc.TextOut(rect.left + kPadding, rect.top + kPadding, kCrossPlotVerticalTitle);
    const CSize title = dc.GetTextExtent(kCrossPlotHorizontalTitle);
    const int titleTop = rect.bottom - kPadding - title.cy;
    dc.TextOut((rect.left + rect.right - title.cx) / 2, titleTop, kCrossPlotHorizontalTitle);
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    Line(dc, area.left, area.top, area.right, area.top);
    Line(dc, area.right, area.top, area.right, area.bottom);
    Line(dc, area.right, area.bottom, area.left, area.bottom);
    Line(dc, area.left, area.bottom, area.left, area.top);
    double low = 0.0;
    double high = 0.0;
    if (!CrossPlotRange(plot, low, high))
        return;

    ChartGraphDraw::LineAlgorithm x;
    x.SetAxisValue(area.left, area.right, low, high);
    ChartGraphDraw::LineAlgorithm y;
    y.SetAxisValue(area.bottom, area.top, low, high);
    {
        const ScopedPen pen(dc, SolidPen{1, kCrossPlotLineColour});
        Line(dc, x.TranslateValue(low), y.TranslateValue(low), x.TranslateValue(high), y.TranslateValue(high));
    }
    // The ends of the range under the plot; the upper one only where it clears the lower.
    LabelPlacer labels(rect);
    // The title's strip is taken before either label asks for room, and the lower end asks first,
    // so in a narrow plot the upper end is the one dropped.
    labels.Reserve({rect.left, titleTop, rect.right, rect.bottom});
    const std::string lowText = PlainNumberText(low, kValueDigits);
    const std::string highText = PlainNumberText(high, kValueDigits);
    const CSize lowSize = dc.GetTextExtent(lowText);
    const CSize highSize = dc.GetTextExtent(highText);
    const int labelTop = area.bottom + 1;
    const CRect lowBox{area.left, labelTop, area.left + lowSize.cx, labelTop + lowSize.cy};
    const CRect highBox{area.right - highSize.cx, labelTop, area.right, labelTop + highSize.cy};
    if (labels.Place(lowBox))
        dc.TextOut(lowBox.left, lowBox.top, lowText);
    if (labels.Place(highBox))
        dc.TextOut(highBox.left, highBox.top, highText);

    const int half = kCrossPlotPointSize / 2;
    for (const CrossPlotPoint& point : plot.Points) {
        if (!Usable(point.Trend) || !Usable(point.Feature))
            continue;
        const int px = x.TranslateValue(point.Trend);
        const int py = y.TranslateValue(point.Feature);
        // With half at 2 the square runs from px - 2 to px + 3, five pixels wide.
        dc.FillSolidRect({px - half, py - half, px + half + 1, py + half + 1}, point.Colour);
    }
}

} // namespace CurveStandardSpace
