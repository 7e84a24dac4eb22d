#pragma once
// The trend map as a picture: its sampling grid as the user types it (a cell count or a
// step in pixels per axis, made usable for a map of the picture's size), and the world file
// that places a saved picture of it.
#include <string>

#include "host/draw/Geometry.h"

namespace CurveStandardSpace {

class CTrendSurfaceDraw;

struct TrendMapGrid {
    bool steps = false; // the texts are steps in pixels, not cell counts
    std::string x = "30";
    std::string y = "30";
};

// An entry outside the usable range gives cells of 10 pixels, or a tenth of the map.
void ApplyTrendMapGrid(CTrendSurfaceDraw& map, const host::CRect& picture, const TrendMapGrid& grid);

// Beside the saved picture, so that a GIS places the map; none for a map without
// positions. False with the reason when it could not be written.
bool WriteTrendMapWorldFile(const CTrendSurfaceDraw& map, const std::string& picture, std::string& error);

} // namespace CurveStandardSpace
