/*
 * Draws map labels with a halo and decides which label boxes still find room on a map.
 */
#include "charts/MapText.h"

#include <algorithm>

using namespace host;

namespace CurveStandardSpace {

void DrawHaloText(IDeviceContext& dc, int x, int y, std::string_view text)
{
    const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
    {
        // This scope closes before the black pass, which has to come last or the halo would cover
        // the glyphs.
        const ScopedTextColour halo(dc, kHaloColour);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    dc.TextOut(x + dx, y + dy, text);
    }
    const ScopedTextColour glyphs(dc, kBlack);
    dc.TextOut(x, y, text);
}

bool LabelPlacer::Place(const CRect& box)
{
    const bool inside =
        box.left >= area_.left && box.right <= area_.right && box.top >= area_.top && box.bottom <= area_.bottom;
    // A refused box is not remembered, so it blocks no later one.
    if (!inside || std::any_of(placed_.begin(), placed_.end(), [&box](const CRect& other) { return box.Intersects(other); }))
        return false;
    placed_.push_back(box);
    return true;
}

} // namespace CurveStandardSpace
