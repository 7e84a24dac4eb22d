#pragma once
// Text on the trend map: black glyphs inside a one-pixel light halo, so that a label
// reads on the dark blue and red ends of the colour ramp as well as on the light ones.
#include <string_view>
#include <vector>

#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

// Light, but not the white of the well symbols' inside: a world file's reader finds a
// well's centre by that white. (A ring of a residual near 0 and the cross-plot's box are
// white as well; the box takes the plot corner with the fewest wells.)
inline constexpr host::RgbColour kHaloColour = host::MakeRgb(240, 240, 240);

// The text with its top-left corner at (x, y): in the halo colour at the eight neighbouring offsets,
// then black at (x, y), with a transparent background. The context's state is restored.
void DrawHaloText(host::IDeviceContext& dc, int x, int y, std::string_view text);

// Label boxes already placed on a map, so that a new one neither overlaps them nor leaves
// its area.
class LabelPlacer {
public:
    explicit LabelPlacer(const host::CRect& area) : area_(area) {}

    // True and remembered when the box lies inside the area and overlaps no earlier box.
    bool Place(const host::CRect& box);
    // A box later ones keep clear of, wherever it lies.
    void Reserve(const host::CRect& box) { placed_.push_back(box); }

private:
    host::CRect area_;
    std::vector<host::CRect> placed_;
};

} // namespace CurveStandardSpace
