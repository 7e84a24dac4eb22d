/*
 * Draws a map of well values as one of two colour surfaces, the trend itself or the residuals
 * spread between the wells, with isolines, well symbols, ticks and legends over it. Draw drops the
 * previous results, FitAxes fixes the common scale and the georeference, and one of the two
 * surface methods fills a grid with a value per pixel. Both then go the same way: SetScale,
 * PaintImage, sample points for the isolines, FinishPass. Scale, ScaledMin and ScaledMax carry the
 * value range on to the contour pass and the legend, so SetScale has to run before either.
 */
#include "charts/TrendSurfaceDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "charts/ContourPass.h"
#include "charts/MapText.h"
#include "charts/ResidualColour.h"
#include "charts/WellColour.h"
#include "engine/Common.h"
#include "engine/ProcessProgress.h"
#include "host/TextConvert.h"
#include "trend/TrendSurfaceCalculator.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

constexpr int kMapLeftMargin = 60;
constexpr int kMapBottomMargin = 80;
constexpr int kMapRightMargin = 60;
constexpr int kMapTopMargin = 20;
// Wells are placed this far inside the plot area.
constexpr int kWellInsetX = 30;
constexpr int kWellInsetY = 20;
// Four stretches of 255 steps, one per colour change. RampColour has their joints 255, 510 and 765
// written out, so this number cannot change alone.
constexpr int kRampSteps = 1020;
constexpr int kTrendLevelDivisor = 20;
constexpr int kResidualLevelDivisor = 10;
constexpr int kSymbolRadius = 2;
// The residual's ring about a well's symbol; a label then keeps clear of it.
constexpr int kRingRadius = 5;
constexpr int kRingLabelGap = kRingRadius + 1;
// One pixel more than the symbol's radius, as kRingLabelGap is one more than the ring's.
constexpr int kLabelGap = 3;
constexpr int kLegendWidth = 30;
constexpr int kLegendDigits = 4;
// The bottom margin's upper part holds the easting labels, the legend bar the rest.
constexpr int kLegendLines = kMapBottomMargin - 30;
constexpr int kTickLength = 4;
// Ticks at a round step no closer than this many pixels.
constexpr int kEastingTickSpacing = 80;
constexpr int kNorthingTickSpacing = 40;
// Bounds the loop in ForEachMultiple; an axis that would need this many ticks or more gets none.
constexpr int kMaxTicks = 1000;
// The residual legend: a bar in the lower right corner, under the easting labels.
constexpr int kResidualBarWidth = 120;
constexpr int kResidualBarHeight = 8;
constexpr int kResidualBarBottom = 26; // above the picture's bottom
constexpr int kResidualLegendInset = 6;
constexpr int kResidualLegendGap = 2;
// Labels under the bar stay this far apart.
constexpr int kResidualLabelSpacing = 6;
constexpr int kResidualDigits = 5; // significant
const char* const kResidualBeforeTitle = "校正前残差";
const char* const kResidualAfterTitle = "校正后残差";
// The cross-plot: about a third of the plot across, never more than a quarter of it.
constexpr int kCrossPlotShare = 35; // percent of the plot's width
// Percent of the plot's height; PlaceCrossPlot also caps the height at the inset's width.
constexpr int kCrossPlotHeightShare = 45;
constexpr int kCrossPlotMinWidth = 130;
constexpr int kCrossPlotMaxWidth = 200;
constexpr int kCrossPlotMinHeight = 110;
constexpr int kCrossPlotGap = 2; // from the plot's frame
// A value range this small counts as flat: PaintImage then uses one colour and ScaleForRange
// leaves the values unscaled.
constexpr double kFlatRange = 0.0001;
constexpr double kSpreadRange = 100.0;
// In pixels, since InterpolateByDistance is called with pixel positions.
constexpr double kCoincident = 0.000001;
// A map of more pixels than this is not computed (8192 x 8192).
constexpr std::int64_t kMaxGridValues = std::int64_t{1} << 26;
const char* const kProgressTitle = "绘图处理中......";

bool IsSet(double v)
{
    return !IsMissingValue(v);
}

// Progress of a pass over the pixels. The window only ever shows positions that are
// multiples of a hundredth of the pass, so only those are reported; the rest would
// cost a clock reading per pixel for nothing.
class PixelProgress {
public:
    // The stride is at least 1, so a pass of fewer than 100 positions reports each one. A pass of
    // 250 has stride 2 and reports 0, 2, 4 and so on.
    explicit PixelProgress(int count) : stride_(count >= 100 ? count / 100 : 1)
    {
        progress_.SetTitle(kProgressTitle);
        progress_.SetMaxValue(count);
    }

    void Step(int position)
    {
        // Compares for equality, so the caller has to pass every position in rising order from 0.
        // If a multiple of the stride were skipped, next_ would never be met again and the display
        // would stand still.
        if (position != next_)
            return;
        progress_.StepTo(position);
        next_ += stride_;
    }

    void Close() { progress_.Close(); }

private:
    CProcessProgress progress_;
    int stride_;
    int next_ = 0;
};

// Number of isoline sample intervals across an extent. Steps below one pixel (or not a
// number) sample every pixel: finer steps add no positions, only repeats.
int SampleIntervals(int extent, double& step)
{
    // Written as a negation so that NaN is caught too. The step is corrected in the caller's
    // variable, because the caller goes on to compute offsets with it.
    if (!(step >= 1.0))
        step = 1.0;
    return ChartGraphDraw::TruncateToPixel(CCommon::Round(extent / step, 1));
}

double SampleOffset(int index, double step)
{
    // Multiplies instead of adding up, so rounding errors do not grow along the row. A step of 2.5
    // gives the offsets 0, 2, 5, 7, 10.
    return std::trunc(index * step);
}

// Calls sample(dx, dy) at every isoline sample position of a plot of w x h pixels, as
// offsets from its top left corner, column by column. The last position of a row or
// column may lie beyond the plot; the caller decides what it samples there.
template <typename Sample>
void ForEachIsolineSample(int w, int h, double stepX, double stepY, Sample&& sample)
{
    // SampleIntervals must run before the loop: it may raise stepX and stepY, and SampleOffset
    // below has to use the raised values. They are copies, so the caller's grid steps stay as they
    // were.
    const int nx = SampleIntervals(w, stepX) + 1;
    const int ny = SampleIntervals(h, stepY) + 1;
    for (int a = 0; a <= nx; ++a)
        for (int b = 0; b <= ny; ++b)
            sample(SampleOffset(a, stepX), SampleOffset(b, stepY));
}

// The colour at step a of 0..1020: blue, cyan, green, yellow, red.
constexpr RgbColour RampColour(int a)
{
    // Steps off the ramp get colours that do not occur on it: black below 0, magenta above 1020.
    // At the joints neighbouring branches agree: 255 is cyan, 510 green, 765 yellow and 1020 red.
    // Step 300 is (0, 255, 210).
    if (a < 0)
        return MakeRgb(0, 0, 0);
    if (a < 255)
        return MakeRgb(0, a, 255);
    if (a < 510)
        return MakeRgb(0, 255, 510 - a);
    if (a < 765)
        return MakeRgb(a - 510, 255, 0);
    if (a <= kRampSteps)
        return MakeRgb(255, kRampSteps - a, 0);
    return MakeRgb(255, 0, 255);
}

// The ramp step of a map value, truncated toward zero; what lies off the ramp (or is no
// number) is kept off it without overflowing an int.
int RampStep(double value, double zmin, double range)
{
    // With zmin 10 and range 20 a value of 15 gives 5 * 1020 / 20 = 255, cyan. The range must not
    // be 0; PaintImage sees to that by its flat test.
    const double t = (value - zmin) * kRampSteps / range;
    // True for NaN as well, which therefore ends at -1, black. Values between -1 and 0 pass and
    // are truncated to step 0.
    if (!(t > -1.0))
        return -1;
    return t < kRampSteps + 1.0 ? static_cast<int>(t) : kRampSteps + 1;
}

void DrawLine(IDeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The smallest of 1, 2, 5 times a power of ten that is at least least (> 0).
double RoundStep(double least)
{
    // For 160 the power is 100 and the result 200; for 300 it is 500. For 800 none of the three
    // factors reaches it, and the next power, 1000, is returned.
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= least)
            return factor * power;
    return 10.0 * power;
}

// Calls tick(value) for every multiple of step in low..high, lowest first.
template <typename Tick>
void ForEachMultiple(double low, double high, double step, Tick&& tick)
{
    const double first = std::ceil(low / step);
    const double last = std::floor(high / step);
    // The negation also stops NaN and infinite bounds, which would otherwise give a loop without a
    // sensible end. When no multiple lies in the range, last is below first and the loop does not
    // run.
    if (!(last - first < kMaxTicks))
        return;
    // The counter is a double, so a large coordinate over a small step cannot overflow an int.
    // Each value is a product, which keeps the ticks free of accumulated rounding.
    for (double k = first; k <= last; k += 1.0)
        tick(k * step);
}

CRect RingAbout(const CRect& symbol)
{
    // Grows the symbol's box by 3 on each side, from 2 to 5 pixels about the well's centre. The
    // argument has to be a symbol box of kSymbolRadius for the ring to get its radius.
    const int grow = kRingRadius - kSymbolRadius;
    return {symbol.left - grow, symbol.top - grow, symbol.right + grow, symbol.bottom + grow};
}

int DecimalsOf(double step)
{
    // Enough decimals for the steps RoundStep returns: 0.2 needs 1, 0.05 needs 2, and 500 gives
    // -2, which is raised to 0.
    return std::max(0, -static_cast<int>(std::floor(std::log10(step))));
}

} // namespace

// One value per pixel of the plot area, its last row and column included, column by
// column.
class CTrendSurfaceDraw::ValueGrid {
public:
    // The initializer of values_ reads rows_, so rows_ has to stay declared before values_.
    // Callers check Fits first, as the allocation is eight bytes a pixel on the usual platforms.
    ValueGrid(int width, int height) : rows_(height + 1), values_(static_cast<std::size_t>(width + 1) * rows_) {}

    static bool Fits(int width, int height)
    {
        // Computed in 64 bits, since the product of two int sizes could overflow. The limit of
        // 2^26 values also guarantees that Count fits an int.
        return (std::int64_t{width} + 1) * (std::int64_t{height} + 1) <= kMaxGridValues;
    }

    int Count() const { return static_cast<int>(values_.size()); }
    double* Data() { return values_.data(); }
    const double* Data() const { return values_.data(); }
    // Column-major, the same order in which the surface methods fill Data with a running index.
    // Neither index is checked, so the caller keeps them within 0..width and 0..height.
    double At(int column, int row) const { return values_[static_cast<std::size_t>(column) * rows_ + row]; }
    int Rows() const { return static_cast<int>(rows_); }

private:
    std::size_t rows_;
    std::vector<double> values_;
};

CTrendSurfaceDraw::CTrendSurfaceDraw() : IsolineFactory(std::make_unique<CIsolineFactory>())
{
    LeftMargin = kMapLeftMargin;
    BottomMargin = kMapBottomMargin;
    RightMargin = kMapRightMargin;
    TopMargin = kMapTopMargin;
    Isoline = IsolineFactory->CreateIsoline();
}

CTrendSurfaceDraw::~CTrendSurfaceDraw() = default;

RgbColour CTrendSurfaceDraw::GetRampColor(int value, int range)
{
    // A range of 0 would divide by zero, so it gives black.
    if (range == 0)
        return MakeRgb(0, 0, 0);
    // The 64-bit product cannot overflow, and the clamp keeps what lies off the ramp one step
    // outside it before the value is narrowed. Value 25 in range 50 gives step 510, green.
    const std::int64_t a = std::int64_t{value} * kRampSteps / range;
    return RampColour(static_cast<int>(std::clamp<std::int64_t>(a, -1, kRampSteps + 1)));
}

// Weighted mean of the points with weight 1/d^5, so the nearest point dominates strongly. Values
// 10 at distance 1 and 43 at distance 2 have weights 1 and 1/32 and give 11. All weights are
// positive, so apart from rounding the result stays between the smallest and largest z. At least
// one point is needed: with none the quotient is 0/0.
double CTrendSurfaceDraw::InterpolateByDistance(const ResidualPoint* points, int count, double x, double y)
{
    double num = 0.0;
    double den = 0.0;
    for (int k = 0; k < count; ++k) {
        const double dx = x - points[k].x;
        const double dy = y - points[k].y;
        const double d2 = dx * dx + dy * dy;
        const double d = std::sqrt(d2);
        // Has to come before the weight, which would divide by zero at the point itself. Of
        // several points at one place the first in the list decides.
        if (d < kCoincident)
            return points[k].z;
        const double weight = 1.0 / (d2 * d2 * d);
        num += points[k].z * weight;
        den += weight;
    }
    return num / den;
}

double CTrendSurfaceDraw::ScaleForRange(double range)
{
    // Stretches a small range to 100: a range of 5 gives 20, one of 0.5 gives 200. A range that is
    // flat, 100 or more, or NaN keeps scale 1, so the scale is never below 1 and the legend can
    // divide by it.
    return range > kFlatRange && range < kSpreadRange ? kSpreadRange / range : 1.0;
}

IIsoline& CTrendSurfaceDraw::Lines()
{
    // Without an isoline object the map is drawn without isolines.
    class NoIsoline final : public IIsoline {
        void AddPoint(double, double, double) override {}
        void TrimByRect(double, double, double, double) override {}
        void GenTINData() override {}
        void GenIsolines(double, IsolineList&) override {}
    };
    // One object shared by every map without isolines, so that the passes can add their points
    // without testing for null.
    static NoIsoline none;
    return Isoline ? *Isoline : none;
}

CTrendSurfaceCalculator* CTrendSurfaceDraw::TrendCalculator() const
{
    // Null when no calculator is set or it is of another type. Draw tests this once; FitAxes, the
    // two surface methods and ApplyResidualView dereference the result and so may only run after
    // that test.
    return dynamic_cast<CTrendSurfaceCalculator*>(CalculatorManager);
}

void CTrendSurfaceDraw::Draw(IDeviceContext& dc, const CRect& rect)
{
    dc.Rectangle(rect);
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    if (calc == nullptr)
        return;
    const CRect plot = PlotArea(rect);
    // Dropped before the first return below, so that a map which ends early does not leave the
    // scale, residual limit or inset box of the map before it.
    georeference_.reset();
    residualLimit_ = kMissingValue;
    crossPlotBox_.reset();
    // Without a full extent there is nothing to map, but the axes still get their pixel range.
    if (!IsSet(calc->GetMinX()) || !IsSet(calc->GetMaxX()) || !IsSet(calc->GetMinY()) || !IsSet(calc->GetMaxY())) {
        HorizontalAxis->SetAxisValue(plot.left + kWellInsetX, plot.right - kWellInsetX, calc->GetMinX(),
                                     calc->GetMaxX());
        VerticalAxis->SetAxisValue(plot.bottom - kWellInsetY, plot.top + kWellInsetY, calc->GetMinY(),
                                   calc->GetMaxY());
        return;
    }
    // Must precede both surfaces: the trend pass reads georeference_, and the residual pass and
    // the well marks translate through the axes.
    FitAxes(plot);
    if (ResidualMode)
        DrawResidualSurface(dc, rect, plot);
    else
        DrawTrendSurface(dc, rect, plot);
}

void CTrendSurfaceDraw::FitAxes(const CRect& plot)
{
    const CTrendSurfaceCalculator& calc = *TrendCalculator();
    const double minX = calc.GetMinX();
    const double minY = calc.GetMinY();
    const double spanX = calc.GetMaxX() - minX;
    const double spanY = calc.GetMaxY() - minY;
    // At least 1, so that a plot smaller than its insets does not divide by zero or turn the scale
    // negative.
    const int width = std::max(1, plot.Width() - 2 * kWellInsetX);
    const int height = std::max(1, plot.Height() - 2 * kWellInsetY);
    // The direction that needs more metres a pixel sets the scale for both. In an inset area of
    // 340 x 260 pixels, spans of 3400 m and 1300 m need 10 and 5; with 10 the extent takes 340 x
    // 130 pixels.
    double metres = std::max(spanX / width, spanY / height);
    // Every well at one point: any scale shows it; one metre a pixel.
    if (!(metres > 0.0) || !std::isfinite(metres))
        metres = 1.0;
    // Whole pixels for the extent, its value ends moved to match, so that both axes have
    // exactly the one scale; the extent centred in the inset plot area.
    const int pixelsX = ChartGraphDraw::TruncateToPixel(std::round(spanX / metres));
    const int pixelsY = ChartGraphDraw::TruncateToPixel(std::round(spanY / metres));
    const int left = plot.left + kWellInsetX + (width - pixelsX) / 2;
    const int bottom = plot.bottom - kWellInsetY - (height - pixelsY) / 2;
    if (pixelsX > 0)
        HorizontalAxis->SetAxisValue(left, left + pixelsX, minX, minX + pixelsX * metres);
    else // no span: the wells in the middle of the inset range
        HorizontalAxis->SetAxisValue(plot.left + kWellInsetX, plot.right - kWellInsetX, minX, minX);
    // The second pixel end is the smaller one, because rows count downwards while northings grow
    // upwards.
    if (pixelsY > 0)
        VerticalAxis->SetAxisValue(bottom, bottom - pixelsY, minY, minY + pixelsY * metres);
    else
        VerticalAxis->SetAxisValue(plot.bottom - kWellInsetY, plot.top + kWellInsetY, minY, minY);
    // The origin is taken from where the axes really put the minimum, after rounding and centring,
    // so the surface and the well symbols share one position.
    const double columnOfMinX = HorizontalAxis->TranslateValue(minX);
    const double rowOfMinY = VerticalAxis->TranslateValue(minY);
    // The origin is the easting and northing of pixel (0, 0), not of the plot's corner. With minX
    // 5000 at column 90 and 10 m a pixel, OriginX is 5000 - 900 = 4100. Y has the opposite sign
    // since northings fall as rows increase.
    georeference_ = MapTransform{minX - columnOfMinX * metres, minY + rowOfMinY * metres, metres};
}

void CTrendSurfaceDraw::DrawTrendSurface(IDeviceContext& dc, const CRect& rect, const CRect& plot)
{
    const CTrendSurfaceCalculator& calc = *TrendCalculator();
    const int w = plot.Width();
    const int h = plot.Height();
    if (w <= 0 || h <= 0 || !ValueGrid::Fits(w, h))
        return;
    const MapTransform& map = *georeference_;
    ValueGrid grid(w, h);
    // Both ends start at a marker that the first real value replaces. If no value does, the IsSet
    // test after the loop ends the pass.
    double zmin = kMissingValue;
    double zmax = -kMissingValue;
    PixelProgress progress(grid.Count());
    double* z = grid.Data();
    int index = 0;
    for (int i = 0; i <= w; ++i) {
        const double x = map.EastingOf(plot.left + i);
        for (int j = 0; j <= h; ++j, ++index) {
            const double value = calc.Evaluate(x, map.NorthingOf(plot.top + j));
            // NaN fails both comparisons and so does not disturb the range; unless the map is
            // flat, RampStep later paints it black.
            if (value < zmin)
                zmin = value;
            if (value > zmax)
                zmax = value;
            z[index] = value;
            progress.Step(index);
        }
    }
    // Closed before the test below, so the progress window is gone on either way out.
    progress.Close();
    if (!IsSet(zmin) || !IsSet(zmax))
        return;

    // The samples below are multiplied by Scale, so it has to be set first. The image uses the
    // unscaled values with zmin and zmax.
    SetScale(zmin, zmax);
    PaintImage(dc, plot, grid, zmin, zmax);
    // The isoline object lives as long as the map, so the points of the previous drawing have to
    // go first.
    Lines().Clear();
    // The surface is known at the pixels only: samples beyond the plot take its edge.
    ForEachIsolineSample(w, h, GridStepX, GridStepY, [&](double offsetX, double offsetY) {
        // The clamp makes the index valid: the grid has w + 1 columns and h + 1 rows, so w and h
        // themselves are its last ones.
        const int xi = static_cast<int>(std::clamp(offsetX, 0.0, static_cast<double>(w)));
        const int yj = static_cast<int>(std::clamp(offsetY, 0.0, static_cast<double>(h)));
        Lines().AddPoint(plot.left + xi, plot.top + yj, grid.At(xi, yj) * Scale);
    });
    FinishPass(dc, rect, plot, kTrendLevelDivisor);
}

void CTrendSurfaceDraw::DrawResidualSurface(IDeviceContext& dc, const CRect& rect, const CRect& plot)
{
    const CTrendSurfaceCalculator& calc = *TrendCalculator();
    std::vector<ResidualPoint> points;
    points.reserve(static_cast<std::size_t>(calc.GetWellCount()));
    double rmin = kMissingValue;
    double rmax = -kMissingValue;
    for (int i = 0; i < calc.GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator* well = calc.GetWell(i);
        // A negative role takes a well out of the map; WellMarks and CrossPlot use the same test.
        if (well == nullptr || well->GetRole() < 0)
            continue;
        // The surface of the residuals the view shows (after correction, those of the
        // result curves), coloured on the scale of the residuals before, so that the two compare.
        const double before = calc.GetResidual(i);
        const double r = ShownResidual(i);
        if (!IsSet(well->X()) || !IsSet(well->Y()) || !IsSet(r))
            continue;
        // Positions are kept in pixels, so the distances in InterpolateByDistance are pixel
        // distances, which one common scale makes proportional to those on the ground.
        points.push_back({static_cast<double>(HorizontalAxis->TranslateValue(well->X())),
                          static_cast<double>(VerticalAxis->TranslateValue(well->Y())), r});
        // With residuals of -2 and 4 before and -0.5 and 1 after, both views have the range -2..4.
        // The view after correction then shows its wells at steps 255 and 510, cyan and green,
        // instead of filling the ramp again.
        for (const double value : {before, r})
            if (IsSet(value)) {
                rmin = std::min(rmin, value);
                rmax = std::max(rmax, value);
            }
    }
    // The range is set only together with a point, so past this test there is at least one and the
    // interpolation has a divisor.
    if (!IsSet(rmin) || !IsSet(rmax))
        return;
    const int w = plot.Width();
    const int h = plot.Height();
    if (w < 0 || h < 0 || !ValueGrid::Fits(w, h))
        return;

    ValueGrid grid(w, h);
    PixelProgress progress(grid.Count());
    const ResidualPoint* p = points.data();
    const int n = static_cast<int>(points.size());
    double* z = grid.Data();
    int index = 0;
    for (int i = 0; i <= w; ++i) {
        const double x = plot.left + i;
        for (int j = 0; j <= h; ++j, ++index) {
            z[index] = InterpolateByDistance(p, n, x, plot.top + j);
            progress.Step(index);
        }
    }
    progress.Close();

    SetScale(rmin, rmax);
    PaintImage(dc, plot, grid, rmin, rmax);
    Lines().Clear();
    // The wells go in with their own values besides the regular samples, so the isolines respect
    // them even where the sample step passes them by.
    for (const ResidualPoint& point : points)
        Lines().AddPoint(point.x, point.y, point.z * Scale);
    ForEachIsolineSample(w, h, GridStepX, GridStepY, [&](double offsetX, double offsetY) {
        const double x = plot.left + offsetX;
        const double y = plot.top + offsetY;
        // Evaluated directly instead of read from the grid, so a sample beyond the plot needs no
        // clamping here.
        Lines().AddPoint(x, y, InterpolateByDistance(p, n, x, y) * Scale);
    });
    FinishPass(dc, rect, plot, kResidualLevelDivisor);
}

void CTrendSurfaceDraw::PaintImage(IDeviceContext& dc, const CRect& plot, const ValueGrid& grid, double zmin,
                                   double zmax)
{
    const double range = zmax - zmin;
    // A flat map is painted green throughout, step 510, which also avoids dividing by a range
    // close to 0.
    const bool flat = std::fabs(range) < kFlatRange;
    const int columns = grid.Count() / grid.Rows();
    const double* z = grid.Data();
    int index = 0;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < grid.Rows(); ++j, ++index) {
            // GetRampColor(v, 1020) is the colour of step v itself.
            const int v = flat ? kRampSteps / 2 : RampStep(z[index], zmin, range);
            dc.SetPixel(plot.left + i, plot.top + j, RampColour(v));
        }
    }
    // The frame follows the pixels because the image includes the right column and the bottom row
    // and would paint over it.
    dc.MoveTo(plot.left, plot.top);
    dc.LineTo(plot.right, plot.top);
    dc.LineTo(plot.right, plot.bottom);
    dc.LineTo(plot.left, plot.bottom);
    dc.LineTo(plot.left, plot.top);
}

void CTrendSurfaceDraw::SetScale(double zmin, double zmax)
{
    // The range 2..7 gives scale 20 and the scaled ends 40 and 140. The isoline samples are
    // multiplied by the same Scale, so they and the contour limits stay in one unit.
    Scale = ScaleForRange(zmax - zmin);
    ScaledMin = Scale * zmin;
    ScaledMax = Scale * zmax;
}

void CTrendSurfaceDraw::FinishPass(IDeviceContext& dc, const CRect& rect, const CRect& plot, int levelDivisor)
{
    ContourPassInput input;
    input.Calculator = CalculatorManager;
    input.Plot = plot;
    input.Low = ScaledMin;
    input.High = ScaledMax;
    input.Scale = Scale;
    input.LevelDivisor = levelDivisor;
    residualLimit_ = kMissingValue;
    crossPlotBox_.reset();
    std::optional<CRect> inset;
    if (Residuals) {
        std::vector<CRect> taken;
        // With a little room around them: an inset touching a ring hides its edge.
        const auto roomy = [](const CRect& box) {
            return CRect{box.left - kCrossPlotGap, box.top - kCrossPlotGap, box.right + kCrossPlotGap,
                         box.bottom + kCrossPlotGap};
        };
        // A first placing without the inset finds where rings and labels would like to be, so that
        // the inset can avoid them. Each well counts with the larger ring, as rings are not
        // assigned until later.
        for (const WellMark& mark : WellMarks(dc, plot, std::nullopt)) {
            taken.push_back(roomy(RingAbout(mark.symbol)));
            if (mark.label)
                taken.push_back(roomy(*mark.label));
        }
        inset = PlaceCrossPlot(plot, taken);
    }
    // Labels are placed again, now keeping clear of the chosen inset. A label the inset covers is
    // dropped here, and its room may go to another well.
    std::vector<WellMark> marks = WellMarks(dc, plot, inset);
    if (Residuals)
        ApplyResidualView(marks);
    for (const WellMark& mark : marks) {
        // The contour pass gets the boxes of everything drawn after it: symbols or rings, labels
        // and the inset.
        input.Reserved.push_back(mark.ring ? RingAbout(mark.symbol) : mark.symbol);
        if (mark.label)
            input.Reserved.push_back(*mark.label);
    }
    if (inset)
        input.Reserved.push_back(*inset);
    // Drawn from the bottom up: symbols over the contours, and the inset after all else so that
    // nothing runs across it.
    DrawContours(dc, Lines(), input);
    DrawWellSymbols(dc, marks);
    DrawCoordinateTicks(dc, rect, plot);
    DrawLegend(dc, rect);
    if (Residuals) {
        DrawResidualLegend(dc, rect);
        if (inset) {
            DrawFeatureCrossPlot(dc, *inset, CrossPlot());
            // Recorded only once the inset is drawn, so the box is empty whenever the map shows
            // none.
            crossPlotBox_ = inset;
        }
    }
}

std::vector<CTrendSurfaceDraw::WellMark> CTrendSurfaceDraw::WellMarks(IDeviceContext& dc, const CRect& plot,
                                                                      const std::optional<CRect>& reserved) const
{
    std::vector<WellMark> marks;
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    if (calc == nullptr || !IsSet(calc->GetMinX()) || !IsSet(calc->GetMaxX()) || calc->GetWellCount() < 1)
        return marks;
    LabelPlacer labels(plot);
    // Reserved before the first well, because Place only compares with boxes that are already
    // there.
    if (reserved)
        labels.Reserve(*reserved);
    for (int i = 0; i < calc->GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator* well = calc->GetWell(i);
        if (well == nullptr || well->GetRole() < 0)
            continue;
        if (!IsSet(well->X()) || !IsSet(well->Y()) || !IsSet(well->GetFeatureValue()))
            continue;
        const int px = HorizontalAxis->TranslateValue(well->X());
        const int py = VerticalAxis->TranslateValue(well->Y());
        WellMark mark{i,
                      {px - kSymbolRadius, py - kSymbolRadius, px + kSymbolRadius, py + kSymbolRadius},
                      std::nullopt,
                      well->GetWellName(),
                      std::nullopt};
        // Measured with the context's current font, so the font has to be the one DrawWellSymbols
        // will draw with.
        const CSize extent = dc.GetTextExtent(mark.name);
        const int half = extent.cx / 2;
        const int gap = Residuals ? kRingLabelGap : kLabelGap;
        // Centred above the well: at (100, 100) with a text of 40 x 12 and gap 6 the box is
        // 80..120 across and 82..94 down.
        const CRect box{px - half, py - gap - extent.cy, px + half, py - gap};
        // Earlier wells have precedence. A well whose label finds no room is still returned and
        // keeps its symbol, only without a name.
        if (labels.Place(box))
            mark.label = box;
        marks.push_back(std::move(mark));
    }
    return marks;
}

double CTrendSurfaceDraw::ShownFeature(int i) const
{
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    if (calc == nullptr)
        return kMissingValue;
    if (!Residuals || !Residuals->After)
        return calc->GetFeatureValue(i);
    const std::vector<double>& after = Residuals->ResultFeatures;
    // ResultFeatures is indexed by the calculator's well number. It may be shorter than the well
    // list; wells past its end count as missing.
    return i >= 0 && i < static_cast<int>(after.size()) ? after[static_cast<std::size_t>(i)] : kMissingValue;
}

double CTrendSurfaceDraw::ShownResidual(int i) const
{
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    const double feature = ShownFeature(i);
    const double trend = calc != nullptr ? calc->GetTrendValue(i) : kMissingValue;
    // The trend is the same in both views and only the feature changes: with trend 50, a feature
    // of 56 before and 51 after gives residuals of 6 and 1. If either is missing, so is the
    // residual.
    return IsSet(feature) && IsSet(trend) ? feature - trend : kMissingValue;
}

void CTrendSurfaceDraw::ApplyResidualView(std::vector<WellMark>& marks)
{
    const CTrendSurfaceCalculator& calc = *TrendCalculator();
    // The limit is the largest residual before correction in either view, and it must be complete
    // before the first ring is coloured. With residuals -8 and 3 the limit is 8, so a residual of
    // 2 after correction gets half its full colour, as the square root of 2/8 is 0.5.
    for (const WellMark& mark : marks)
        if (const double r = calc.GetResidual(mark.index); IsSet(r))
            residualLimit_ = IsSet(residualLimit_) ? std::max(residualLimit_, std::fabs(r)) : std::fabs(r);
    for (WellMark& mark : marks)
        if (const double r = ShownResidual(mark.index); IsSet(r))
            mark.ring = ResidualColour(r, residualLimit_);
}

std::optional<CRect> CTrendSurfaceDraw::PlaceCrossPlot(const CRect& plot, const std::vector<CRect>& wells) const
{
    const int width = std::clamp(plot.Width() * kCrossPlotShare / 100, kCrossPlotMinWidth, kCrossPlotMaxWidth);
    // The width is at least 130, so the upper bound here never falls below the lower bound of 110,
    // as clamp requires. A plot of 500 x 300 gives an inset of 175 x 135.
    const int height = std::clamp(plot.Height() * kCrossPlotHeightShare / 100, kCrossPlotMinHeight, width);
    // The map stays the larger part of the picture.
    if (plot.Width() < 2 * width || plot.Height() < 2 * height)
        return std::nullopt;
    const int left = plot.left + kCrossPlotGap;
    const int right = plot.right - kCrossPlotGap;
    const int top = plot.top + kCrossPlotGap;
    const int bottom = plot.bottom - kCrossPlotGap;
    const auto covered = [&wells](const CRect& place) {
        return static_cast<std::size_t>(
            std::count_if(wells.begin(), wells.end(), [&place](const CRect& well) { return well.Intersects(place); }));
    };
    // The corners first, top right first, where the map has no legend or labels of its
    // own nearby; then places along the edges and inside, an eighth of the room apart;
    // then the same at smaller sizes, down to the smallest that still reads.
    constexpr int kSteps = 8;
    std::optional<CRect> fewestPlace;
    // One more than any count can be, so the first place tried is recorded even if it covers every
    // well.
    std::size_t fewest = wells.size() + 1;
    for (int shrink = 0; shrink <= 2; ++shrink) {
        // Goes to the minimum in two steps: 175 x 135 becomes 153 x 123 and then 130 x 110.
        const int w = width - (width - kCrossPlotMinWidth) * shrink / 2;
        const int h = std::min(w, height - (height - kCrossPlotMinHeight) * shrink / 2);
        std::vector<CRect> places = {
            {right - w, top, right, top + h},
            {left, top, left + w, top + h},
            {right - w, bottom - h, right, bottom},
            {left, bottom - h, left + w, bottom},
        };
        for (int j = 0; j <= kSteps; ++j)
            for (int i = 0; i <= kSteps; ++i) {
                // The size test above leaves positive room, so every place lies inside the plot's
                // gap; index 8 ends exactly at the right edge.
                const int x = left + (right - left - w) * i / kSteps;
                const int y = top + (bottom - top - h) * j / kSteps;
                places.push_back({x, y, x + w, y + h});
            }
        for (const CRect& place : places) {
            const std::size_t count = covered(place);
            if (count == 0)
                return place;
            // Only full-size places are kept as a fallback, since shrinking pays only if it frees
            // the inset entirely. The strict comparison lets the earlier place win a tie, which
            // favours the corners.
            if (shrink == 0 && count < fewest) {
                fewest = count;
                fewestPlace = place;
            }
        }
    }
    return fewestPlace;
}

FeatureCrossPlot CTrendSurfaceDraw::CrossPlot() const
{
    FeatureCrossPlot plot;
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    if (calc == nullptr)
        return plot;
    // Uses the tests of the residual surface on role and position, but asks for a trend and a
    // feature before correction. A well without a result still widens the axes, though it has no
    // point in the view after correction.
    for (int i = 0; i < calc->GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator* well = calc->GetWell(i);
        if (well == nullptr || well->GetRole() < 0 || !IsSet(well->X()) || !IsSet(well->Y()))
            continue;
        const double trend = calc->GetTrendValue(i);
        const double before = calc->GetFeatureValue(i);
        if (!IsSet(trend) || !IsSet(before))
            continue;
        // Both views on the same axes: the values before and after correction alike.
        plot.Extent.push_back(before);
        if (Residuals && i < static_cast<int>(Residuals->ResultFeatures.size()))
            if (const double after = Residuals->ResultFeatures[static_cast<std::size_t>(i)]; IsSet(after))
                plot.Extent.push_back(after);
        if (const double shown = ShownFeature(i); IsSet(shown))
            plot.Points.push_back({trend, shown, WellColourInView(static_cast<std::size_t>(i), well->GetWellName())});
    }
    return plot;
}

void CTrendSurfaceDraw::DrawWellSymbols(IDeviceContext& dc, const std::vector<WellMark>& marks) const
{
    for (const WellMark& mark : marks) {
        {
            const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
            // The ring is filled first and the symbol drawn over its middle; the other order would
            // hide the symbol. The pen and brush of the ring end with this block, so the symbol
            // has the context's own.
            if (mark.ring) {
                const ScopedPen outline(dc, SolidPen{1, kBlack});
                const ScopedBrush fill(dc, SolidBrush{*mark.ring});
                dc.Ellipse(RingAbout(mark.symbol));
            }
            dc.Ellipse(mark.symbol);
        }
        if (mark.label)
            DrawHaloText(dc, mark.label->left, mark.label->top, mark.name);
    }
}

void CTrendSurfaceDraw::DrawResidualLegend(IDeviceContext& dc, const CRect& rect) const
{
    if (!IsSet(residualLimit_) || !Residuals)
        return;
    const int right = rect.right - kResidualLegendInset;
    const int left = right - kResidualBarWidth;
    // The left half of the bottom margin is the colour ramp's.
    if (left < rect.left + rect.Width() / 2)
        return;
    const int barBottom = rect.bottom - kResidualBarBottom;
    const int barTop = barBottom - kResidualBarHeight;
    for (int k = 0; k < kResidualBarWidth; ++k) {
        // Takes the value at the middle of each pixel column, so the bar is symmetric: the first
        // and last columns stand for -119/120 and 119/120 of the limit, and 0 falls between the
        // two middle ones.
        const double value = residualLimit_ * ((k + 0.5) * 2.0 / kResidualBarWidth - 1.0);
        dc.FillSolidRect({left + k, barTop, left + k + 1, barBottom}, ResidualColour(value, residualLimit_));
    }
    {
        const ScopedPen outline(dc, SolidPen{1, kBlack});
        dc.MoveTo(left, barTop);
        dc.LineTo(right, barTop);
        dc.LineTo(right, barBottom);
        dc.LineTo(left, barBottom);
        dc.LineTo(left, barTop);
    }
    const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
    const ScopedTextColour black(dc, kBlack);
    const char* title = Residuals->After ? kResidualAfterTitle : kResidualBeforeTitle;
    const CSize titleSize = dc.GetTextExtent(title);
    dc.TextOut(left, barTop - kResidualLegendGap - titleSize.cy, title);
    // The ends of the scale under the bar's ends, then 0 under its middle where it
    // clears them.
    const int middle = (left + right) / 2;
    {
        const ScopedPen tick(dc, SolidPen{1, kBlack});
        dc.MoveTo(middle, barBottom);
        dc.LineTo(middle, barBottom + kResidualLegendGap);
    }
    // The area is widened because each box below is padded by half the spacing on both sides;
    // without that, a label close to the picture's edge would be refused for its padding alone.
    LabelPlacer labels({rect.left - kResidualLabelSpacing, rect.top, rect.right + kResidualLabelSpacing, rect.bottom});
    const int top = barBottom + kResidualLegendGap;
    const auto label = [&](const std::string& text, int anchor, int align) {
        const CSize size = dc.GetTextExtent(text);
        // A negative align starts the text at the anchor, a positive one ends it there, and 0
        // centres it.
        const int x = align < 0 ? anchor : align > 0 ? anchor - size.cx : anchor - size.cx / 2;
        const int spacing = kResidualLabelSpacing / 2;
        if (labels.Place({x - spacing, top, x + size.cx + spacing, top + size.cy}))
            dc.TextOut(x, top, text);
    };
    // With a limit of 0 both end labels would read zero, so only the one in the middle is tried.
    if (residualLimit_ > 0.0) {
        label(PlainNumberText(-residualLimit_, kResidualDigits), left, -1);
        label(PlainNumberText(residualLimit_, kResidualDigits), right, 1);
    }
    label("0", middle, 0);
}

void CTrendSurfaceDraw::DrawCoordinateTicks(IDeviceContext& dc, const CRect& rect, const CRect& plot) const
{
    if (!georeference_)
        return;
    const MapTransform& map = *georeference_;
    const double metres = map.MetresPerPixel;
    const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
    // Shared by both axes, so an easting label, placed first, wins over a northing label that
    // would overlap it.
    LabelPlacer labels(rect);

    // At 10 m a pixel the least step is 800 m, which becomes 1000 m or 100 pixels. Northings start
    // from 400 m and get 500 m or 50 pixels.
    const double eastingStep = RoundStep(kEastingTickSpacing * metres);
    const int eastingDecimals = DecimalsOf(eastingStep);
    ForEachMultiple(map.EastingOf(plot.left), map.EastingOf(plot.right), eastingStep, [&](double easting) {
        const int column = static_cast<int>(std::lround((easting - map.OriginX) / metres));
        // The tick is drawn even if its label finds no room; this test keeps a tick that rounding
        // moved past the frame from being drawn at all.
        if (column < plot.left || column > plot.right)
            return;
        DrawLine(dc, column, plot.bottom, column, plot.bottom + kTickLength);
        const std::string text = FormatValue(easting, eastingDecimals);
        const CSize extent = dc.GetTextExtent(text);
        const int top = plot.bottom + kTickLength + 1;
        // The right edge is the left one plus the full width, so an odd width does not lose a
        // pixel to the halving.
        const CRect box{column - extent.cx / 2, top, column - extent.cx / 2 + extent.cx, top + extent.cy};
        if (labels.Place(box))
            dc.TextOut(box.left, box.top, text);
    });

    const double northingStep = RoundStep(kNorthingTickSpacing * metres);
    const int northingDecimals = DecimalsOf(northingStep);
    // The bottom row has the lowest northing, so it is passed as the low end; the other way round
    // no tick would appear.
    ForEachMultiple(map.NorthingOf(plot.bottom), map.NorthingOf(plot.top), northingStep, [&](double northing) {
        const int row = static_cast<int>(std::lround((map.OriginY - northing) / metres));
        if (row < plot.top || row > plot.bottom)
            return;
        DrawLine(dc, plot.left - kTickLength, row, plot.left, row);
        const std::string text = FormatValue(northing, northingDecimals);
        const CSize extent = dc.GetTextExtent(text);
        // Right-aligned against the tick; a label wider than the margin starts at the
        // picture's edge.
        const int left = std::max(rect.left, plot.left - kTickLength - 1 - extent.cx);
        const CRect box{left, row - extent.cy / 2, left + extent.cx, row - extent.cy / 2 + extent.cy};
        if (labels.Place(box))
            dc.TextOut(box.left, box.top, text);
    });
}

void CTrendSurfaceDraw::DrawLegend(IDeviceContext& dc, const CRect& rect) const
{
    const CTrendSurfaceCalculator* calc = TrendCalculator();
    if (calc == nullptr || !IsSet(calc->GetMinX()) || !IsSet(calc->GetMaxX()))
        return;
    // Undoes SetScale, so the legend shows the values in their own unit.
    const double maxv = ScaledMax / Scale;
    const double minv = ScaledMin / Scale;
    const double midv = (maxv + minv) * 0.5;
    const int lines = kLegendLines;
    for (int k = 0; k < lines; ++k) {
        const ScopedPen pen(dc, SolidPen{1, GetRampColor(k, lines)});
        DrawLine(dc, rect.left + 1, rect.bottom - 1 - k, rect.left + kLegendWidth, rect.bottom - 1 - k);
    }
    const ScopedBackgroundMode transparent(dc, BackgroundMode::Transparent);
    const int x = rect.left + kLegendWidth;
    const int barTop = rect.bottom - lines;
    const std::string top = FormatValue(maxv, kLegendDigits);
    dc.TextOut(x, barTop, top);
    const std::string middle = FormatValue(midv, kLegendDigits);
    // The three labels line up with the bar: the top one starts at its upper end, this one is
    // centred on its middle, and the last ends at the picture's bottom.
    dc.TextOut(x, (barTop + rect.bottom) / 2 - dc.GetTextExtent(middle).cy / 2, middle);
    const std::string bottom = FormatValue(minv, kLegendDigits);
    dc.TextOut(x, rect.bottom - dc.GetTextExtent(bottom).cy, bottom);
}

} // namespace CurveStandardSpace
