#pragma once
// A small cross-plot of each well's feature value (特征值, up) against the trend value at
// its place (across), one scale on both axes, so that a well on the surface sits on the
// 1:1 line from the plot's lower left corner to its upper right one.
#include <vector>

#include "host/draw/Colour.h"
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

struct CrossPlotPoint {
    double Trend = 0.0;
    double Feature = 0.0;
    host::RgbColour Colour = host::kBlack;
};

struct FeatureCrossPlot {
    std::vector<CrossPlotPoint> Points;
    // The values both axes must hold, whatever points are shown: the range is theirs and
    // the points', with a twentieth of it more at each end.
    std::vector<double> Extent;
};

inline constexpr const char* kCrossPlotHorizontalTitle = "趋势值";
inline constexpr const char* kCrossPlotVerticalTitle = "特征值";
inline constexpr host::RgbColour kCrossPlotLineColour = host::MakeRgb(110, 110, 110);
// A point is a square of this many pixels a side about its place.
inline constexpr int kCrossPlotPointSize = 5;

// The plot inside a cross-plot drawn in rect: below the vertical title, above the range's
// end values and the horizontal title.
host::CRect CrossPlotArea(host::IDeviceContext& dc, const host::CRect& rect);

// The common range of both axes, low below high; false when there is no value at all.
bool CrossPlotRange(const FeatureCrossPlot& plot, double& low, double& high);

// Draws the cross-plot in rect over a white box with a frame: the titles, the 1:1 line,
// the range's ends under the plot, and every point in its colour. Without a value only
// the box and the titles are drawn. The context's state is restored.
void DrawFeatureCrossPlot(host::IDeviceContext& dc, const host::CRect& rect, const FeatureCrossPlot& plot);

} // namespace CurveStandardSpace
