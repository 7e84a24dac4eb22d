/*
 * Draws a chart of wells: their curves inside the margins, the frame with its ticks, two titles
 * and a legend. Draw computes the plot rectangle, loads both axes with the calculator's extremes
 * and lends those axes to each well, so curves and ticks share one scale. The decoration methods
 * read the ranges back from the axes, so the axes must be set first. The legend comes last because
 * it looks for its place by reading the pixels already drawn.
 */
#include "charts/DrawManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/CalculatorManager.h"
#include "engine/Common.h"
#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr int kHorizontalIntervals = 6;
constexpr int kVerticalIntervals = 5;
// Must stay a multiple of kVerticalIntervals: the minor ticks skip each 25 / 5 = 5th position,
// where a major tick goes.
constexpr int kVerticalMinorIntervals = 25;
constexpr int kHorizontalTickLength = 5;
constexpr int kHorizontalLabelGap = 3;
constexpr int kMinorTickLength = 4;
constexpr int kMajorTickLength = 6;
constexpr int kTitleGap = 2;
constexpr int kTickDigits = 6;
constexpr int kLegendPadding = 4;
constexpr int kLegendSwatch = 12;
constexpr RgbColour kLegendHighlightColour = MakeRgb(255, 235, 150);

// Starts unset, and counts as set once neither end is the missing marker.
struct ValueRange {
    double Min = kMissingValue;
    double Max = kMissingValue;

    bool IsSet() const { return !IsMissingValue(Min) && !IsMissingValue(Max); }
};

// printf-style fixed notation with the given decimals.
std::string FormatFixed(double value, int decimals)
{
    // The first call just measures. 12.5 with two decimals gives 5, so the buffer takes 6
    // characters for the terminator, which the resize then drops. A formatting error gives an
    // empty string.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ClampToPixel(std::int64_t value)
{
    // Takes 64 bits so that callers can add margins to a coordinate without overflowing an int;
    // the clamp comes before the narrowing.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, -ChartGraphDraw::kPixelLimit, ChartGraphDraw::kPixelLimit));
}

// Offset i / count of the way along a span, truncating, as the ticks are placed.
int Fraction(std::int64_t span, int i, int count)
{
    // Multiplies before dividing, so each position is cut once and errors do not add up: 7 of 25
    // along 503 pixels is 3521 / 25 = 140.
    return static_cast<int>(span * i / count);
}

// The step of 1, 2, 2.5 or 5 times a power of ten nearest above raw; 0 when there is none
// (an empty or unusable range).
double RoundTickStep(double raw)
{
    // Written so that NaN is refused along with zero and negative values, before the logarithm.
    if (!(raw > 0.0) || !std::isfinite(raw))
        return 0.0;
    // For raw = 14 the power is 10; 1 and 2 are tried and 20 is returned. The factor 10 serves
    // raws above five powers, so 7 gives 10. The small tolerance keeps a raw that is a rounding
    // error above a step from jumping to the next one.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= raw * (1.0 - 1e-9))
            return factor * power;
    return 10.0 * power;
}

void DrawLine(IDeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

CDrawManager::CDrawManager()
    : HorizontalAxis(std::make_unique<ChartGraphDraw::LineAlgorithm>()),
      VerticalAxis(std::make_unique<ChartGraphDraw::LineAlgorithm>())
{
}

CDrawManager::~CDrawManager() = default;

// The manager owns the drawing; the returned pointer is for the caller's use. A null is stored as
// it is, and the loops over the wells pass over it.
CWellDraw* CDrawManager::AddWellDraw(std::unique_ptr<CWellDraw> draw)
{
    return WellDraws.emplace_back(std::move(draw)).get();
}

// Null for an index out of range, and also where a null was added.
CWellDraw* CDrawManager::GetWellDraw(int index) const
{
    if (index < 0 || index >= GetWellDrawCount())
        return nullptr;
    return WellDraws[static_cast<std::size_t>(index)].get();
}

CRect CDrawManager::PlotArea(const CRect& rect) const
{
    // The title's room: a line of text as tall as the value labels, which take kTitleGap less.
    const int title = HorizontalTitle.empty() ? 0 : BottomMargin - kTitleGap;
    return {ClampToPixel(std::int64_t{rect.left} + LeftMargin), ClampToPixel(std::int64_t{rect.top} + TopMargin),
            ClampToPixel(std::int64_t{rect.right} - RightMargin),
            ClampToPixel(std::int64_t{rect.bottom} - BottomMargin - title)};
}

// At most one well stays highlighted; an index that matches none, such as -1, clears them all. The
// legend entries carry their own flag, which is not touched here.
void CDrawManager::HighlightWell(int index)
{
    for (int i = 0; i < GetWellDrawCount(); ++i)
        if (WellDraws[static_cast<std::size_t>(i)])
            WellDraws[static_cast<std::size_t>(i)]->Highlighted = i == index;
}

void CDrawManager::Draw(IDeviceContext& dc, const CRect& rect)
{
    dc.Rectangle(rect);
    const CRect plot = PlotArea(rect);
    ValueRange values;
    ValueRange percentages;
    AxisRanges(values.Min, values.Max, percentages.Min, percentages.Max);
    HorizontalAxis->SetAxisValue(plot.left, plot.right, values.Min, values.Max);
    // Bottom comes first because pixel rows grow downward: the lowest percentage belongs on the
    // bottom row.
    VerticalAxis->SetAxisValue(plot.bottom, plot.top, percentages.Min, percentages.Max);
    // Two passes over the wells, the highlighted ones second, so that the others do not cover
    // them.
    for (const bool highlighted : {false, true})
        for (const std::unique_ptr<CWellDraw>& well : WellDraws) {
            if (!well || well->Highlighted != highlighted)
                continue;
            well->SetAxes(HorizontalAxis.get(), VerticalAxis.get());
            well->Draw(dc, plot);
        }
    DrawHorizontalDecoration(dc, plot);
    DrawVerticalDecoration(dc, plot);
    DrawTitles(dc, rect, plot);
    DrawLegend(dc, plot);
}

void CDrawManager::DrawTitles(IDeviceContext& dc, const CRect& rect, const CRect& plot) const
{
    if (!HorizontalTitle.empty()) {
        const CSize extent = dc.GetTextExtent(HorizontalTitle);
        // Summed in 64 bits, since two large coordinates could overflow an int.
        const int centre = static_cast<int>((std::int64_t{plot.left} + plot.right) / 2);
        dc.TextOut(centre - extent.cx / 2, rect.bottom - kTitleGap - extent.cy, HorizontalTitle);
    }
    if (!VerticalTitle.empty()) {
        const CSize extent = dc.GetTextExtent(VerticalTitle);
        // Centred over the plot's left edge, but kept inside the chart: with that edge at 50 and a
        // text 120 wide it would start at -10, so with the chart's left at 0 it starts at 2.
        dc.TextOut(std::max(rect.left + kTitleGap, plot.left - extent.cx / 2), plot.top - extent.cy - kTitleGap,
                   VerticalTitle);
    }
}

void CDrawManager::DrawLegend(IDeviceContext& dc, const CRect& plot) const
{
    if (Legend.empty())
        return;
    // Measured before anything is drawn: the widest name sets the box width, and the tallest name
    // or the swatch sets the height of each row.
    int width = 0;
    int line = kLegendSwatch;
    for (const LegendEntry& entry : Legend) {
        const CSize extent = dc.GetTextExtent(entry.Name);
        width = std::max(width, extent.cx);
        line = std::max(line, extent.cy);
    }
    // Three paddings: before the swatch, between swatch and name, and after the name. A widest
    // name of 40 gives 12 + 12 + 40 = 64.
    const int boxWidth = kLegendPadding * 3 + kLegendSwatch + width;
    const int boxHeight = kLegendPadding * 2 + line * static_cast<int>(Legend.size());
    // The place is chosen before the white fill, which would otherwise change the pixels it is
    // judged by.
    const CRect box = LegendPlace(dc, plot, CSize{boxWidth, boxHeight});
    dc.FillSolidRect(box, kWhite);
    DrawLine(dc, box.left, box.top, box.right, box.top);
    DrawLine(dc, box.right, box.top, box.right, box.bottom);
    DrawLine(dc, box.right, box.bottom, box.left, box.bottom);
    DrawLine(dc, box.left, box.bottom, box.left, box.top);
    int y = box.top + kLegendPadding;
    for (const LegendEntry& entry : Legend) {
        // Starts one pixel in, so that the highlight leaves the left border visible.
        if (entry.Highlighted)
            dc.FillSolidRect({box.left + 1, y, box.right, y + line}, kLegendHighlightColour);
        const int swatchTop = y + (line - kLegendSwatch) / 2;
        dc.FillSolidRect({box.left + kLegendPadding, swatchTop, box.left + kLegendPadding + kLegendSwatch,
                          swatchTop + kLegendSwatch},
                         entry.Colour);
        dc.TextOut(box.left + kLegendPadding * 2 + kLegendSwatch, y, entry.Name);
        y += line;
    }
}

CRect CDrawManager::LegendPlace(IDeviceContext& dc, const CRect& plot, CSize size) const
{
    // Along the top from right to left, then along the middle: the place over the least
    // of what the wells drew, the top right one when it hides nothing.
    constexpr int kAcross = 5;
    constexpr int kSample = 3;
    // How far the box can slide inside the plot; zero when it does not fit, which keeps the
    // offsets from turning negative.
    const int roomX = std::max(0, plot.Width() - size.cx - 2 * kLegendPadding);
    const int roomY = std::max(0, plot.Height() - size.cy - 2 * kLegendPadding);
    CRect best;
    // Negative until a first place has been measured, so that place is taken whatever it covers.
    long fewest = -1;
    for (const int down : {0, roomY / 2}) {
        for (int k = 0; k < kAcross; ++k) {
            // Five evenly spaced places: with 400 pixels of room the box moves left by 0, 100,
            // 200, 300 and 400.
            const int left = plot.right - kLegendPadding - size.cx - roomX * k / (kAcross - 1);
            const int top = plot.top + kLegendPadding + down;
            const CRect place{left, top, left + size.cx, top + size.cy};
            long inked = 0;
            // Samples one pixel in three each way, about a ninth of the reads. Anything not white
            // counts as ink.
            for (int y = place.top; y < place.bottom; y += kSample)
                for (int x = place.left; x < place.right; x += kSample)
                    inked += dc.GetPixel(x, y) != kWhite ? 1 : 0;
            // Strictly fewer, so a tie keeps the earlier place, higher up or further right.
            if (fewest < 0 || inked < fewest) {
                fewest = inked;
                best = place;
            }
            if (inked == 0)
                return best;
        }
    }
    return best;
}

// Without a calculator the four values are the missing marker, and the decorations then draw their
// frame lines without ticks.
void CDrawManager::AxisRanges(double& minValue, double& maxValue, double& minPercent, double& maxPercent) const
{
    minValue = CalculatorManager ? CalculatorManager->MinValue : kMissingValue;
    maxValue = CalculatorManager ? CalculatorManager->MaxValue : kMissingValue;
    minPercent = CalculatorManager ? CalculatorManager->MinFrequency : kMissingValue;
    maxPercent = CalculatorManager ? CalculatorManager->MaxFrequency : kMissingValue;
}

void CDrawManager::DrawHorizontalDecoration(IDeviceContext& dc, const CRect& plot) const
{
    DrawLine(dc, plot.left, plot.bottom, plot.right, plot.bottom);
    DrawLine(dc, plot.left, plot.top, plot.right, plot.top);
    const ValueRange values{HorizontalAxis->StartValue, HorizontalAxis->EndValue};
    if (!values.IsSet())
        return;
    const double step = (values.Max - values.Min) / kHorizontalIntervals;
    const std::int64_t width = std::int64_t{plot.right} - plot.left;
    const auto tick = [&](int x, const std::string& label) {
        DrawLine(dc, x, plot.bottom, x, plot.bottom + kHorizontalTickLength);
        const CSize extent = dc.GetTextExtent(label);
        dc.TextOut(x - extent.cx / 2, plot.bottom + kHorizontalLabelGap, label);
    };
    // Round values a reader counts in, about as many as the sixths; the two ends get no tick.
    const double round = RoundTickStep(step);
    if (round > 0.0) {
        const double range = values.Max - values.Min;
        // Starts at the first multiple strictly above the minimum. From 13 to 97 the sixth is 14
        // and the step 20, giving ticks at 20, 40, 60 and 80. Each value is k times the step, so
        // rounding errors do not build up.
        for (double k = std::floor(values.Min / round) + 1.0;; k += 1.0) {
            const double value = k * round;
            // The tolerance stops a value that equals the maximum but for rounding, as the ends
            // get no tick. The negated test also ends the loop on NaN.
            if (!(value < values.Max - round * 1e-9))
                break;
            // In the range 13 to 97 over 600 pixels, the value 20 lies 7 / 84 along, at pixel 50.
            const double share = (value - values.Min) / range;
            tick(plot.left + static_cast<int>(std::llround(share * static_cast<double>(width))),
                 PlainNumberText(value, kTickDigits));
        }
        return;
    }
    // Reached when no round step exists, as when all values are equal: the ticks then stand at the
    // inner sixths, and with a zero step they all carry the same label.
    for (int i = 1; i < kHorizontalIntervals; ++i) {
        const double rounded = AfxStringToFloat(FormatFixed(values.Min + i * step, 2));
        tick(plot.left + Fraction(width, i, kHorizontalIntervals), FormatValue(rounded, 6));
    }
}

void CDrawManager::DrawVerticalDecoration(IDeviceContext& dc, const CRect& plot) const
{
    DrawLine(dc, plot.left, plot.bottom, plot.left, plot.top);
    DrawLine(dc, plot.right, plot.bottom, plot.right, plot.top);
    const ValueRange percentages{VerticalAxis->StartValue, VerticalAxis->EndValue};
    if (!percentages.IsSet())
        return;
    const double step = (percentages.Max - percentages.Min) / kVerticalIntervals;
    const std::int64_t height = std::int64_t{plot.bottom} - plot.top;
    // Twenty short ticks: k = 0, 5, 10, 15 and 20 are left to the major ticks below.
    for (int k = 0; k < kVerticalMinorIntervals; ++k) {
        if (k % (kVerticalMinorIntervals / kVerticalIntervals) == 0)
            continue;
        const int y = plot.bottom - Fraction(height, k, kVerticalMinorIntervals);
        DrawLine(dc, plot.left, y, plot.left - kMinorTickLength, y);
    }
    // Unlike the horizontal axis, both ends are labelled, which makes six labels: 0 to 40 percent
    // reads 0, 8, 16, 24, 32, 40.
    for (int i = 0; i <= kVerticalIntervals; ++i) {
        const int d = Fraction(height, i, kVerticalIntervals);
        DrawLine(dc, plot.left, plot.bottom - d, plot.left - kMajorTickLength, plot.bottom - d);
        const std::string label = FormatFixed(percentages.Min + i * step, 0);
        const CSize extent = dc.GetTextExtent(label);
        // The label ends where the major tick begins and is centred on its row.
        dc.TextOut(plot.left - extent.cx - kMajorTickLength, plot.bottom - extent.cy / 2 - d, label);
    }
}

} // namespace CurveStandardSpace
