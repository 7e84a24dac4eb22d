#include "standardize/TrendMapPicture.h"

#include "charts/TrendSurfaceDraw.h"
#include "host/TextConvert.h"
#include "host/WorldFile.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// Map cells: at least 10 pixels, and at least 10 cells across the map.
constexpr int kMinCellPixels = 10;

// The sample spacing of one map axis in pixels, from a cell count or a step typed by the
// user; an entry outside the usable range gives cells of 10 pixels, or a tenth of the map.
double CellStepFromCount(int mapPixels, double count)
{
    const int most = mapPixels / kMinCellPixels;
    const int cells = count >= kMinCellPixels && count <= most ? static_cast<int>(count) : most;
    return cells > 0 ? static_cast<double>(mapPixels / cells) : kMinCellPixels;
}

double CellStepFromStep(int mapPixels, double step)
{
    return step >= kMinCellPixels && step <= mapPixels / kMinCellPixels ? step : kMinCellPixels;
}

} // namespace

void ApplyTrendMapGrid(CTrendSurfaceDraw& map, const CRect& picture, const TrendMapGrid& grid)
{
    if (grid.steps) {
        map.GridStepX = CellStepFromStep(picture.Width(), AfxStringToFloat(grid.x));
        map.GridStepY = CellStepFromStep(picture.Height(), AfxStringToFloat(grid.y));
    } else {
        map.GridStepX = CellStepFromCount(picture.Width(), AfxStringToInt(grid.x));
        map.GridStepY = CellStepFromCount(picture.Height(), AfxStringToFloat(grid.y));
    }
}

bool WriteTrendMapWorldFile(const CTrendSurfaceDraw& map, const std::string& picture, std::string& error)
{
    if (!map.Georeference())
        return true;
    // The picture's first pixel is the map area's.
    const MapTransform& field = *map.Georeference();
    return WriteWorldFile(picture, WorldFileGeometry{field.MetresPerPixel, field.EastingOf(0), field.NorthingOf(0)},
                          error);
}

} // namespace CurveStandardSpace
