/*
 * Converts a template to pixel rectangles once, then works out where each control sits at a given
 * dialog size. The constructor fills three parallel arrays that are read by the same index. Place
 * raises the size to MinimumSize, takes one width and one height difference from it, and applies
 * them to the control edges.
 */
#include "host/ui/DialogLayout.h"

#include <algorithm>

namespace {

// Rectangles that only touch do not overlap: 0..10 against 10..20 fails the second test, so a
// neighbouring column stays where it is.
bool OverlapsHorizontally(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right;
}

bool OverlapsVertically(const CRect& a, const CRect& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

CDialogLayout::CDialogLayout(const DialogTemplate& dialog, DialogBaseUnits base)
    : templateSize_(DialogUnitsToPixels(dialog.width, dialog.height, base))
{
    for (const ControlTemplate& control : dialog.controls) {
        rects_.push_back(DialogUnitsToPixels(control.rect, base));
        grows_.push_back(control.grows);
        frames_.push_back(control.kind == ControlKind::Frame);
    }
}

CSize CDialogLayout::MinimumSize() const
{
    int shrinkY = 0;
    bool anyTall = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (grows_[i].tall) {
            // The smallest half wins, so every tall control keeps at least half its height:
            // heights 101 and 60 give halves 50 and 30, and the dialog may shrink by 30.
            shrinkY = anyTall ? std::min(shrinkY, rects_[i].Height() / 2) : rects_[i].Height() / 2;
            anyTall = true;
        }
    }
    return CSize{templateSize_.cx, templateSize_.cy - shrinkY};
}

std::vector<CRect> CDialogLayout::Place(CSize size) const
{
    const CSize minimum = MinimumSize();
    // dx cannot be negative, since the minimum width is the template's; dy can be, down to minus
    // the allowed shrink.
    const int dx = std::max(size.cx, minimum.cx) - templateSize_.cx;
    const int dy = std::max(size.cy, minimum.cy) - templateSize_.cy;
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
            // The tests compare template rectangles, so the order of controls does not matter, and
            // flags instead of sums keep several growers from moving a control twice. With dy 60,
            // a grower at 20..120 ends at 180 and a button below it at 130 moves to 190.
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
        placed.push_back(rect);
    }
    return placed;
}
