/*
 * Draws one well's depth track from back to front: background, title, legend and frame, then the
 * shaded window, pick lines, scales, curves and finally the pick names. TrackDepthRange chooses
 * the depths to show; the value scale is taken only from samples inside them, and samples and
 * picks outside them are left out. Source and result share both axes, so the distance between the
 * two lines shows the change made at that depth.
 */
#include "charts/LogTrackDraw.h"

#include <algorithm>
#include <cmath>

#include "charts/AxisAlgorithm.h"
#include "host/MissingValue.h"
#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr int kMargin = 4;
constexpr int kLabelWidth = 48;
constexpr int kCurvePen = 1;
constexpr int kResultPen = 2;
constexpr int kScaleDigits = 6;

void Line(IDeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Draws one curve as separate strokes: a missing or out-of-range sample lifts the pen, and the
// next good one starts a new stroke with MoveTo. Values 5, missing, 7, 8 give one line from 7 to
// 8, and the lone 5 leaves no mark.
void Curve(IDeviceContext& dc, const LogTrack& track, const std::vector<double>& values, double top, double bottom,
           const ChartGraphDraw::LineAlgorithm& x, const ChartGraphDraw::LineAlgorithm& y, const SolidPen& pen)
{
    ScopedPen scoped(dc, pen);
    bool drawing = false;
    const std::size_t n = std::min(values.size(), track.Depths.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double d = track.Depths[i];
        const double v = values[i];
        if (IsMissingValue(d) || IsMissingValue(v) || d < top || d > bottom) {
            drawing = false;
            continue;
        }
        if (drawing)
            dc.LineTo(x.TranslateValue(v), y.TranslateValue(d));
        else
            dc.MoveTo(x.TranslateValue(v), y.TranslateValue(d));
        drawing = true;
    }
}

// The picks in the order their names are written: the one at the window's top (the
// standard layer) first, then from the top down.
std::vector<const TrackPick*> PicksByPriority(const LogTrack& track)
{
    std::vector<const TrackPick*> picks;
    for (const TrackPick& pick : track.Picks)
        picks.push_back(&pick);
    // Exact equality: a pick that differs from the window's top by a mere rounding is sorted as an
    // ordinary one.
    const auto atWindow = [&](const TrackPick* pick) { return pick->Depth == track.WindowTop; };
    // With the window's top at 1040, picks at 1030, 1040 and 1041 come out as 1040, 1030, 1041.
    // Picks at equal depths keep the track's order. The pointers refer into track.Picks, which
    // must outlive them.
    std::stable_sort(picks.begin(), picks.end(), [&](const TrackPick* a, const TrackPick* b) {
        if (atWindow(a) != atWindow(b))
            return atWindow(a);
        return a->Depth < b->Depth;
    });
    return picks;
}

// The grey and the red curve named under the plot.
void DrawLegend(IDeviceContext& dc, const CRect& strip, bool withResult)
{
    constexpr int kSwatch = 14;
    int x = strip.left;
    const int middle = (strip.top + strip.bottom) / 2;
    // Each entry moves x on for the next: from 52 the swatch ends at 66, the name starts at 70
    // and, if 30 wide, leaves x at 108.
    const auto entry = [&](const char* name, const SolidPen& pen) {
        {
            const ScopedPen scoped(dc, pen);
            Line(dc, x, middle, x + kSwatch, middle);
        }
        x += kSwatch + kMargin;
        dc.TextOut(x, strip.top, name);
        x += dc.GetTextExtent(name).cx + 2 * kMargin;
    };
    entry("原始曲线", {kCurvePen, kTrackSourceColour});
    if (withResult)
        entry("校正后", {kResultPen, kTrackResultColour});
}

} // namespace

void TrackDepthRange(const LogTrack& track, double& top, double& bottom)
{
    double first = kMissingValue;
    double last = -kMissingValue;
    for (double d : track.Depths) {
        if (IsMissingValue(d))
            continue;
        first = std::min(first, d);
        last = std::max(last, d);
    }
    top = kMissingValue;
    bottom = kMissingValue;
    if (first > last)
        return;
    if (IsMissingValue(track.WindowTop) || IsMissingValue(track.WindowBottom) || track.WindowTop > track.WindowBottom) {
        top = first;
        bottom = last;
        return;
    }
    // Samples from 1000 to 1100 with a window of 1040 to 1050 show 1030 to 1060; with a window of
    // 1002 to 1012 the top stops at the first sample, 1000. A window of no thickness counts as 1
    // high.
    const double height = std::max(track.WindowBottom - track.WindowTop, 1.0);
    top = std::max(first, track.WindowTop - height);
    bottom = std::min(last, track.WindowBottom + height);
    // A window far from the samples, say 1200 to 1210 against a last depth of 1100, gives a top of
    // 1190 and a bottom of 1100, so the whole sampled range is shown instead.
    if (top >= bottom) {
        top = first;
        bottom = last;
    }
}

void DrawLogTrack(IDeviceContext& dc, const CRect& rect, const LogTrack& track)
{
    dc.FillSolidRect(rect, kWhite);
    const CSize titleSize = dc.GetTextExtent(track.Title);
    dc.TextOut(rect.left + kMargin, rect.top + kMargin, track.Title);
    const int lineHeight = std::max(titleSize.cy, dc.GetTextExtent("0").cy);
    // Under the title the value scale's strip; at the bottom the legend's.
    const int scaleTop = rect.top + titleSize.cy + 2 * kMargin;
    const CRect plot{rect.left + kLabelWidth, scaleTop + lineHeight + kMargin, rect.right - kMargin,
                     rect.bottom - kMargin - (track.Legend ? lineHeight + kMargin : 0)};
    if (track.Legend)
        DrawLegend(dc, {plot.left, plot.bottom + kMargin, rect.right - kMargin, rect.bottom - kMargin}, !track.Result.empty());
    Line(dc, plot.left, plot.top, plot.right, plot.top);
    Line(dc, plot.right, plot.top, plot.right, plot.bottom);
    Line(dc, plot.right, plot.bottom, plot.left, plot.bottom);
    Line(dc, plot.left, plot.bottom, plot.left, plot.top);
    double top = 0.0;
    double bottom = 0.0;
    TrackDepthRange(track, top, bottom);
    if (IsMissingValue(top) || !(plot.Width() > 0 && plot.Height() > 0))
        return;
    // The scale covers only the depths shown, so an extreme value elsewhere does not flatten the
    // curves. With no value there, low stays above high, and scale and curves are skipped below
    // while the window and picks still appear.
    double low = kMissingValue;
    double high = -kMissingValue;
    for (const std::vector<double>* values : {&track.Source, &track.Result})
        for (std::size_t i = 0; i < values->size() && i < track.Depths.size(); ++i) {
            const double d = track.Depths[i];
            const double v = (*values)[i];
            if (!IsMissingValue(d) && !IsMissingValue(v) && top <= d && d <= bottom) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    ChartGraphDraw::LineAlgorithm y;
    y.SetAxisValue(plot.top, plot.bottom, top, bottom); // depth grows downward
    ChartGraphDraw::LineAlgorithm x;
    x.SetAxisValue(plot.left, plot.right, low, high);

    if (!IsMissingValue(track.WindowTop) && !IsMissingValue(track.WindowBottom) && track.WindowTop <= track.WindowBottom) {
        // The window may reach past the samples, so its edges are held to the plot. It is filled
        // before the pick lines and curves, which it would otherwise cover.
        const int windowTop = std::clamp(y.TranslateValue(track.WindowTop), plot.top, plot.bottom);
        const int windowBottom = std::clamp(y.TranslateValue(track.WindowBottom), plot.top, plot.bottom);
        dc.FillSolidRect({plot.left + 1, windowTop, plot.right, windowBottom}, kTrackWindowColour);
    }
    for (const TrackPick& pick : track.Picks)
        if (pick.Depth >= top && pick.Depth <= bottom)
            Line(dc, plot.left, y.TranslateValue(pick.Depth), plot.right, y.TranslateValue(pick.Depth));
    std::vector<CRect> written;
    for (double depth : {top, bottom}) {
        const std::string label = PlainNumberText(depth, kScaleDigits);
        const CSize size = dc.GetTextExtent(label);
        const int py = y.TranslateValue(depth);
        // The top label hangs below its depth and the bottom one stands above, so neither sticks
        // out past the plot's ends.
        dc.TextOut(plot.left - size.cx - kMargin, depth == top ? py : py - size.cy, label);
    }
    if (low <= high) {
        // The values the plot's edges stand for, over its left and right edge.
        const std::string left = PlainNumberText(low, kScaleDigits);
        const std::string right = PlainNumberText(high, kScaleDigits);
        dc.TextOut(plot.left, scaleTop, left);
        if (low < high)
            dc.TextOut(plot.right - dc.GetTextExtent(right).cx, scaleTop, right);
        Curve(dc, track, track.Source, top, bottom, x, y, {kCurvePen, kTrackSourceColour});
        // Drawn second, so the thicker result lies over the source where they coincide; an empty
        // result draws nothing.
        Curve(dc, track, track.Result, top, bottom, x, y, {kResultPen, kTrackResultColour});
    }
    // Over the curves, each name inside the unit it names, below its line.
    for (const TrackPick* pick : PicksByPriority(track)) {
        if (pick->Depth < top || pick->Depth > bottom)
            continue;
        const CSize size = dc.GetTextExtent(pick->Name);
        const CRect box{plot.left + kMargin, y.TranslateValue(pick->Depth) + 1, plot.left + kMargin + size.cx,
                        y.TranslateValue(pick->Depth) + 1 + size.cy};
        const bool overlaps = std::any_of(written.begin(), written.end(), [&](const CRect& other) { return other.Intersects(box); });
        // A name without room is dropped while its line stays. Only written names enter the list,
        // so a dropped one blocks no later pick.
        if (overlaps || box.bottom > plot.bottom)
            continue;
        dc.TextOut(box.left, box.top, pick->Name);
        written.push_back(box);
    }
}

} // namespace CurveStandardSpace
