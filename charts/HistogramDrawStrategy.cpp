/*
 * Paints one well's histogram either as touching bars or as a marked polyline. Both styles go
 * through Prepare, which answers with zero bins when the well is unused or lacks an axis or
 * calculator, and then map each bin's centre and percentage to pixels with the well's two axes.
 * The styles keep no state: colour, highlight, axes and calculator are read from the well at each
 * draw.
 */
#include "charts/HistogramDrawStrategy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "charts/HistogramWellDraw.h"
#include "engine/HistogramWellCalculator.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr int kLinePenWidth = 2;
constexpr int kMarkerHalf = 3;

// What both styles need: the calculator of a used well with bins to show, and the axes.
struct HistogramToDraw {
    const CHistogramWellCalculator* Calculator = nullptr;
    const ChartGraphDraw::LineAlgorithm* Horizontal = nullptr;
    const ChartGraphDraw::LineAlgorithm* Vertical = nullptr;
    std::size_t BinsToDraw = 0;

    bool IsEmpty() const { return BinsToDraw == 0; }
};

HistogramToDraw Prepare(const CHistogramWellDraw* well)
{
    if (!well || !well->HorizontalAxis || !well->VerticalAxis)
        return {};
    const CHistogramWellCalculator* calculator = well->GetHistogramCalculator();
    // A negative role marks a well that is not used. The count must be known to be positive before
    // the cast below, where a negative one would turn into a huge unsigned number.
    if (!calculator || calculator->GetRole() < 0 || calculator->BinCount() <= 0)
        return {};
    // The smaller of the announced count and the stored bins, so the drawing loops never index
    // past the stored ones.
    const std::size_t bins = std::min(static_cast<std::size_t>(calculator->BinCount()), calculator->Bins().size());
    return {calculator, well->HorizontalAxis, well->VerticalAxis, bins};
}

} // namespace

CHistogramDrawDefault* CHistogramDrawDefault::Instance()
{
    // Built at the first call; the language guarantees a single initialisation even when first
    // calls run concurrently.
    static CHistogramDrawDefault instance;
    return &instance;
}

CHistogramDrawLine* CHistogramDrawLine::Instance()
{
    static CHistogramDrawLine instance;
    return &instance;
}

void CHistogramDrawDefault::Draw(const CHistogramWellDraw* well, IDeviceContext& dc, const CRect& plotArea) const
{
    const HistogramToDraw histogram = Prepare(well);
    if (histogram.IsEmpty())
        return;
    const CHistogramWellCalculator& calculator = *histogram.Calculator;
    const ChartGraphDraw::LineAlgorithm& x = *histogram.Horizontal;
    const ChartGraphDraw::LineAlgorithm& y = *histogram.Vertical;
    ScopedBrush brush(dc, {well->Colour});
    // A highlighted well's bars get a wide black outline.
    std::optional<ScopedPen> outline;
    // The pen sits in an optional declared outside the branch because it must last through the bar
    // loop; a scoped pen inside the branch would be gone before the first bar.
    if (well->Highlighted)
        outline.emplace(dc, SolidPen{1 + kHighlightExtraPenWidth, kBlack});
    // Pixel differences in double: two saturated pixels would overflow an int.
    const double halfWidth = std::abs(static_cast<double>(x.TranslateValue(calculator.MinValue() + calculator.Step())) -
                                      x.TranslateValue(calculator.MinValue())) *
                             0.5;
    int previousRight = 0;
    for (std::size_t i = 0; i < histogram.BinsToDraw; ++i) {
        const HistogramBin& bin = calculator.Bins()[i];
        const int centre = x.TranslateValue(bin.Centre);
        const int top = y.TranslateValue(bin.Percentage);
        // With a step 7 pixels wide halfWidth is 3.5: a first centre at 103 gives a bar from 99 to
        // 106, and the next centre at 110 goes on from 106 to 113.
        const int right = ChartGraphDraw::TruncateToPixel(centre + halfWidth);
        // Every later bar starts where the previous one ended: no gap, no overlap.
        const int left = i == 0 ? ChartGraphDraw::TruncateToPixel(centre - halfWidth) : previousRight;
        dc.Rectangle({left, top, right, plotArea.bottom});
        previousRight = right;
    }
}

void CHistogramDrawLine::Draw(const CHistogramWellDraw* well, IDeviceContext& dc, const CRect&) const
{
    const HistogramToDraw histogram = Prepare(well);
    if (histogram.IsEmpty())
        return;
    ScopedPen pen(dc, {well->Highlighted ? kLinePenWidth + kHighlightExtraPenWidth : kLinePenWidth, well->Colour});
    for (std::size_t i = 0; i < histogram.BinsToDraw; ++i) {
        const HistogramBin& bin = histogram.Calculator->Bins()[i];
        const int px = histogram.Horizontal->TranslateValue(bin.Centre);
        const int py = histogram.Vertical->TranslateValue(bin.Percentage);
        if (i == 0)
            dc.MoveTo(px, py);
        else
            dc.LineTo(px, py);
        // The next line starts from this marker's centre; a single bin gets no line, only its
        // marker.
        dc.FillSolidRect({px - kMarkerHalf, py - kMarkerHalf, px + kMarkerHalf, py + kMarkerHalf}, well->Colour);
    }
}

} // namespace CurveStandardSpace
