/*
 * Turns a dialog template into pixel rectangles and works out where each one goes at another
 * dialog size. The constructor measures the template once and sorts out which controls grow, which
 * are charts or frames, and which sit in rows under a chart; the sizing methods are const and work
 * from those results. They ask rows_ how much height wrapping adds for a change of width, then
 * take that height from the chart. The per-control vectors share the template's order, so one
 * index means the same control in each of them.
 */
#include "host/ui/DialogLayout.h"

#include <algorithm>

namespace host {

namespace {

// Strict comparisons, so rectangles that merely touch do not overlap: spans 0..10 and 10..20 are
// separate columns.
bool OverlapsHorizontally(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right;
}

bool OverlapsVertically(const CRect& a, const CRect& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

// Shared edges count as inside, so a frame exactly as large as its chart still contains it.
bool Contains(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool IsChart(const ControlTemplate& control)
{
    return control.kind != ControlKind::Frame && control.grows.wide && control.grows.tall;
}

std::vector<CRect> PixelRects(const DialogTemplate& dialog, DialogBaseUnits base)
{
    std::vector<CRect> rects;
    for (const ControlTemplate& control : dialog.controls)
        rects.push_back(DialogUnitsToPixels(control.rect, base));
    return rects;
}

// The controls under a chart, within its width: the rows that wrap when it narrows.
std::vector<std::size_t> ControlsUnderCharts(const DialogTemplate& dialog, const std::vector<CRect>& rects)
{
    // Indices come out in ascending order and once each: the break keeps a control that lies under
    // two charts from being listed twice.
    std::vector<std::size_t> under;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (dialog.controls[i].kind == ControlKind::Frame || IsChart(dialog.controls[i]))
            continue;
        for (std::size_t c = 0; c < rects.size(); ++c)
            if (IsChart(dialog.controls[c]) && rects[i].top >= rects[c].bottom && OverlapsHorizontally(rects[i], rects[c])) {
                under.push_back(i);
                break;
            }
    }
    return under;
}

// Dialog units between the lines of a wrapped row.
constexpr int kRowLineGap = 3;

} // namespace

// rows_ is built from rects_, which works because the class declares rects_ earlier: members are
// initialized in declaration order, not in the order written here.
CDialogLayout::CDialogLayout(const DialogTemplate& dialog, DialogBaseUnits base)
    : rects_(PixelRects(dialog, base)), templateSize_(DialogUnitsToPixels(dialog.width, dialog.height, base)),
      rows_(rects_, ControlsUnderCharts(dialog, rects_), DialogUnitsToPixels(0, kRowLineGap, base).cy)
{
    underChart_.assign(rects_.size(), false);
    for (std::size_t i : ControlsUnderCharts(dialog, rects_))
        underChart_[i] = true;
    bool anyChart = false;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        grows_.push_back(control.grows);
        frames_.push_back(control.kind == ControlKind::Frame);
        if (IsChart(control)) {
            const int half = rects_[i].Width() / 2;
            // The smallest half wins, so no chart falls below half its width: charts 300 and 200
            // wide give min(150, 100) = 100. anyChart keeps the initial 0 from winning.
            chartShrink_ = anyChart ? std::min(chartShrink_, half) : half;
            anyChart = true;
        }
    }
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        bool gives = IsChart(dialog.controls[i]);
        // Needs frames_ filled by the loop above. For a control that is no frame the condition
        // fails at once, and for a frame the search stops at the first chart inside it.
        for (std::size_t c = 0; c < dialog.controls.size() && frames_[i] && !gives; ++c)
            gives = IsChart(dialog.controls[c]) && Contains(rects_[i], rects_[c]);
        givesHeight_.push_back(gives);
    }
}

CSize CDialogLayout::MinimumSize() const
{
    return CSize{templateSize_.cx - chartShrink_, MinimumHeight(rows_.Place(-chartShrink_).extra)};
}

CSize CDialogLayout::MinimumSizeAt(int width) const
{
    // With a template 600 wide and chartShrink_ 100, a width of 450 is raised to 500 and gives dx
    // = -100, while 550 gives dx = -50.
    const int narrowest = templateSize_.cx - chartShrink_;
    const int dx = std::max(width, narrowest) - templateSize_.cx;
    return CSize{narrowest, MinimumHeight(rows_.Place(dx).extra)};
}

int CDialogLayout::MinimumHeight(int wrappedHeight) const
{
    int shrinkY = 0;
    bool anyTall = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (grows_[i].tall) {
            // In a template 400 high, tall growers of 200 and 300 give shrinkY = 100. Wrapping
            // that adds 30 then yields 330; adding 120 would yield 420 and is capped at 400.
            shrinkY = anyTall ? std::min(shrinkY, rects_[i].Height() / 2) : rects_[i].Height() / 2;
            anyTall = true;
        }
    }
    // Never more than the template's: the wrapped rows then take the chart's height.
    return std::min(templateSize_.cy, templateSize_.cy - shrinkY + wrappedHeight);
}

std::vector<CRect> CDialogLayout::Place(CSize size) const
{
    // Width is settled first because the minimum height depends on how far the rows wrap at that
    // width. dx stays at or above -chartShrink_, so without a chart it is not negative.
    const int dx = std::max(size.cx, MinimumSize().cx) - templateSize_.cx;
    const CControlRowFlow::Placement wrapped = rows_.Place(dx);
    const int dy = std::max(size.cy, MinimumHeight(wrapped.extra)) - templateSize_.cy;
    std::vector<CRect> placed;
    placed.reserve(rects_.size());
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const CRect& own = rects_[i];
        bool wider = grows_[i].wide;
        bool taller = grows_[i].tall;
        bool right = false;
        bool down = false;
        for (std::size_t g = 0; g < rects_.size(); ++g) {
            if (g == i || !(grows_[g].wide || grows_[g].tall))
                continue;
            const CRect& grower = rects_[g];
            if (frames_[i] && Contains(own, grower)) {
                wider = wider || grows_[g].wide;
                taller = taller || grows_[g].tall;
                continue;
            }
            // Flags rather than sums: a control to the right of two wide growers still moves by dx
            // once.
            right = right || (grows_[g].wide && OverlapsVertically(own, grower) && own.left >= grower.right);
            down = down || (grows_[g].tall && OverlapsHorizontally(own, grower) && own.top >= grower.bottom);
        }
        CRect rect = own;
        if (right) {
            rect.left += dx;
            rect.right += dx;
        }
        if (down) {
            rect.top += dy;
            rect.bottom += dy;
        }
        if (wider)
            rect.right += dx;
        if (taller)
            rect.bottom += dy;
        // Rows under a chart rise by the height wrapping adds, then drop by their own offset and
        // the extra above them. With extra 20, offset.y 0 and extraAbove 0, a row moves up 20; a
        // chart whose ExtraAbove is 0 also loses 20 at the bottom, so the gap between them stays.
        // A frame whose ExtraAbove equals extra keeps its bottom.
        if (underChart_[i]) {
            const CPoint offset = wrapped.offsets[i];
            const int down = offset.y - wrapped.extra + wrapped.extraAbove[i];
            rect = {rect.left + offset.x, rect.top + down, rect.right + offset.x, rect.bottom + down};
        } else if (givesHeight_[i]) {
            rect.bottom += wrapped.ExtraAbove(own.bottom) - wrapped.extra;
        }
        placed.push_back(rect);
    }
    return placed;
}

} // namespace host
