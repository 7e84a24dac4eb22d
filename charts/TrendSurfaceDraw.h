#pragma once
// The trend surface map: a colour image of the fitted trend surface or of the residuals
// at the wells spread by inverse distance, isolines over it, every used well as a small
// circle with its name in a light halo, easting ticks below the map and northing ticks to
// its left, and a colour legend in the lower left corner, under the easting labels. With a
// residual view the wells are ringed in their residual's colour, a residual legend takes
// the lower right corner and a cross-plot of feature against trend value sits in the
// plot's corner with the fewest wells.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/DrawManager.h"
#include "charts/FeatureCrossPlot.h"
#include "charts/Isoline.h"
#include "charts/IsolineFactory.h"
#include "host/draw/DeviceContext.h"
#include "host/MissingValue.h"

namespace CurveStandardSpace {

class CTrendSurfaceCalculator;

// Where the map's pixels lie in the field: pixel column p of the drawing holds easting
// OriginX + p * MetresPerPixel, pixel row q northing OriginY - q * MetresPerPixel. One
// scale for both axes, so the field keeps its shape.
struct MapTransform {
    double OriginX = 0.0;
    double OriginY = 0.0;
    double MetresPerPixel = 1.0;

    double EastingOf(double column) const { return OriginX + column * MetresPerPixel; }
    double NorthingOf(double row) const { return OriginY - row * MetresPerPixel; }
};

// A well's residual at its pixel position.
struct ResidualPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// How the map shows the residuals of the used wells: before correction each well's own
// feature value minus the trend value at its place, after it the feature value its result
// curve will have minus the same trend value. The colour scale is the one of the
// residuals before correction in both views, so that the two compare.
struct ResidualView {
    bool After = false;
    // After correction, per well of the calculator: the feature value its result curve
    // will have, its own for a well that gets no curve; missing shows the well unringed.
    std::vector<double> ResultFeatures;
};

class CTrendSurfaceDraw : public CDrawManager {
public:
    CTrendSurfaceDraw();
    ~CTrendSurfaceDraw() override;

    // The whole map inside rect. CalculatorManager must be the trend surface calculator;
    // without one only the outer rectangle is drawn. The wells' extent is fitted into the
    // plot area at one scale and centred; the surface fills the plot area around it.
    void Draw(host::IDeviceContext& dc, const host::CRect& rect) override;
    // The last drawn map's pixels in the field; nothing before a map with wells was drawn.
    const std::optional<MapTransform>& Georeference() const { return georeference_; }

    // The ramp colour of value on a scale of 0..range: blue, cyan, green, yellow, red;
    // black below the scale and for an empty range, magenta above the scale.
    static host::RgbColour GetRampColor(int value, int range);
    // Inverse distance weighting with power 5; a query within 1e-6 of a point takes that
    // point's value (the first such point). Allocates nothing.
    static double InterpolateByDistance(const ResidualPoint* points, int count, double x, double y);
    // The factor that spreads the values handed to the isolines over at least 100 units.
    static double ScaleForRange(double range);

    bool ResidualMode = false;
    std::unique_ptr<IIsoline> Isoline;
    std::unique_ptr<IIsolineFactory> IsolineFactory;
    double GridStepX = 10.0;
    double GridStepY = 10.0;
    double ScaledMin = host::kMissingValue;
    double ScaledMax = host::kMissingValue;
    double Scale = 1.0;
    // None: the wells as plain circles, no residual legend and no cross-plot.
    std::optional<ResidualView> Residuals;

    // Residual limit of the last map drawn with a residual view: the largest residual in
    // magnitude before correction; missing before one was drawn.
    double ResidualLimit() const { return residualLimit_; }
    // Where the last map drawn with a residual view put its cross-plot; none without one.
    const std::optional<host::CRect>& CrossPlotBox() const { return crossPlotBox_; }
    // The feature value the view shows for well i (before or after correction) and its
    // residual; missing when the well has none.
    double ShownFeature(int i) const;
    double ShownResidual(int i) const;

private:
    class ValueGrid;

    // Sets both axes to one scale, the wells' extent centred in the inset plot area.
    void FitAxes(const host::CRect& plot);

    CTrendSurfaceCalculator* TrendCalculator() const;
    IIsoline& Lines();
    void DrawTrendSurface(host::IDeviceContext& dc, const host::CRect& rect, const host::CRect& plot);
    void DrawResidualSurface(host::IDeviceContext& dc, const host::CRect& rect, const host::CRect& plot);
    // Scale, ScaledMin and ScaledMax for map values zmin..zmax.
    void SetScale(double zmin, double zmax);
    // Colours the image and draws the plot frame.
    void PaintImage(host::IDeviceContext& dc, const host::CRect& plot, const ValueGrid& grid, double zmin, double zmax);
    // Contours, well symbols and legend, the common end of both passes.
    void FinishPass(host::IDeviceContext& dc, const host::CRect& rect, const host::CRect& plot, int levelDivisor);
    // A used well's symbol and, when it fits the plot clear of the earlier ones, its label.
    struct WellMark {
        int index = -1;
        host::CRect symbol;
        std::optional<host::CRect> label;
        std::string name;
        std::optional<host::RgbColour> ring; // the residual's colour, with a residual view
    };
    // Labels keep clear of the reserved box.
    std::vector<WellMark> WellMarks(host::IDeviceContext& dc, const host::CRect& plot, const std::optional<host::CRect>& reserved) const;
    // The marks' rings with a residual view, on the scale of the residuals before correction.
    void ApplyResidualView(std::vector<WellMark>& marks);
    // Where in the plot the cross-plot covers no well's ring or label (a corner when one
    // will do, smaller when it must), else the fewest; none when the plot is too small to
    // hold one.
    std::optional<host::CRect> PlaceCrossPlot(const host::CRect& plot, const std::vector<host::CRect>& wells) const;
    FeatureCrossPlot CrossPlot() const;
    void DrawResidualLegend(host::IDeviceContext& dc, const host::CRect& rect) const;
    void DrawWellSymbols(host::IDeviceContext& dc, const std::vector<WellMark>& marks) const;
    // Ticks at round coordinates with their values, where a label fits the picture clear
    // of the others.
    void DrawCoordinateTicks(host::IDeviceContext& dc, const host::CRect& rect, const host::CRect& plot) const;
    void DrawLegend(host::IDeviceContext& dc, const host::CRect& rect) const;

    std::optional<MapTransform> georeference_;
    double residualLimit_ = host::kMissingValue;
    std::optional<host::CRect> crossPlotBox_;
};

} // namespace CurveStandardSpace
