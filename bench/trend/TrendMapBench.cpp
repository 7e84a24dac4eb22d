// One trend map of the dialog's size (305 x 263 pixels), in trend mode at degree 10 over
// 200 wells and in residual mode over 2 000 wells, each against a bare loop that does the same
// arithmetic at every pixel of the plot area into a plain array. Ends with the time per
// pixel and the ratio map / bare loop.
#include "bench/common/RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/TrendSurfaceDraw.h"
#include "trend/TrendSurfaceCalculator.h"

using namespace host;

using namespace CurveStandardSpace;

namespace {

// Both edges of the plot area are drawn and counted, so the loops below run from 0 to Width() and
// 0 to Height() inclusive.
constexpr CRect kMapRect{0, 0, 305, 263};
constexpr int kTrendWells = 200;
constexpr int kResidualWells = 2000;
constexpr int kDegree = 10;

// A surface that only keeps pixels: what the map costs beyond its own work is then no
// more than a store per pixel.
class PixelBufferContext final : public IDeviceContext {
public:
    // The cast comes before the multiplication so that the buffer size is computed in std::size_t,
    // not in int. Every pixel starts white.
    PixelBufferContext(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kWhite)
    {
    }

    void Rectangle(const CRect&) override {}
    void Ellipse(const CRect&) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, std::string_view) override {}
    // A fixed cell of 8 by 16 pixels per byte of text keeps label layout independent of installed
    // fonts: "GR" measures 16 x 16.
    CSize GetTextExtent(std::string_view text) override { return {static_cast<int>(text.size()) * 8, 16}; }
    // As in GDI, selecting returns the previous object, so a caller can put it back when it is
    // done. The brush, mode and text colour setters follow the same rule.
    SolidPen SelectPen(const SolidPen& pen) override { return std::exchange(pen_, pen); }
    SolidBrush SelectBrush(const SolidBrush& brush) override { return std::exchange(brush_, brush); }
    BackgroundMode SetBkMode(BackgroundMode mode) override { return std::exchange(mode_, mode); }
    BackgroundMode GetBkMode() const override { return mode_; }
    RgbColour SetTextColor(RgbColour colour) override { return std::exchange(text_, colour); }
    void FillSolidRect(const CRect&, RgbColour) override {}
    void SetPixel(int x, int y, RgbColour colour) override
    {
        // Pixels outside the buffer are dropped, since the vector access below is unchecked. Rows
        // lie one after another: at width 305, the pixel (2, 1) is element 307.
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
    }
    RgbColour GetPixel(int x, int y) const override
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            return pixels_[static_cast<std::size_t>(y) * width_ + x];
        return kInvalidColour;
    }
    // There is no off-screen surface: creation yields null and BitBlt reports false, so pixels
    // reach the buffer through SetPixel alone.
    std::unique_ptr<IDeviceContext> CreateCompatibleDC() override { return nullptr; }
    std::unique_ptr<IBitmap> CreateCompatibleBitmap(int, int) override { return nullptr; }
    IBitmap* SelectBitmap(IBitmap*) override { return nullptr; }
    bool BitBlt(int, int, int, int, const IDeviceContext&, int, int) override { return false; }

private:
    int width_;
    int height_;
    std::vector<RgbColour> pixels_;
    SolidPen pen_;
    SolidBrush brush_;
    BackgroundMode mode_ = BackgroundMode::Opaque;
    RgbColour text_ = kBlack;
};

// Wells over a 36 x 28 km field in map coordinates, a smooth regional trend plus local
// noise, fitted at degree 10.
class Field {
public:
    explicit Field(int wellCount)
    {
        // The fixed seed gives the same wells on each run. X, Y and the noise come from this one
        // generator in that order, so moving a draw changes the whole field.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> east(487000.0, 523000.0);
        std::uniform_real_distribution<double> north(3981000.0, 4009000.0);
        std::normal_distribution<double> noise(0.0, 2.0);
        for (int i = 0; i < wellCount; ++i) {
            auto record = std::make_unique<CWellCurveData>();
            record->Role = kRoleCorrected;
            record->WellName = "W" + std::to_string(i + 1);
            auto well = std::make_unique<CTrendSurfaceWellCalculator>();
            // The calculator gets a raw pointer to a record that is filled in below, which must be
            // complete before Calculate() runs. Moving the unique_ptr into records_ later leaves
            // the record's address unchanged.
            well->SetRecord(record.get());
            record->X = east(random);
            record->Y = north(random);
            // Both coordinates are scaled to -1..1 about the middle of the field: X = 487000 gives
            // u = -1, 505000 gives 0 and 523000 gives 1.
            const double u = (record->X - 505000.0) / 18000.0;
            const double v = (record->Y - 3995000.0) / 14000.0;
            // The feature is the mean of one sample in the window.
            record->Depths = {0.0};
            record->Values = {60.0 + 8.0 * u - 5.0 * v + 6.0 * std::sin(3.0 * u * v) + noise(random)};
            // The window closes on depth 0, where the only sample lies, and the value limits are
            // wide enough to let any generated value through.
            well->SetTopDepth(0.0);
            well->SetBottomDepth(0.0);
            well->SetMinValue(-1e30);
            well->SetMaxValue(1e30);
            well->Calculate();
            records_.push_back(std::move(record));
            calculator.Add(std::move(well));
        }
        // The degree and all the wells have to be in place before the fit, and the fit before any
        // drawing or reading of coefficients and residuals.
        calculator.SetDegree(kDegree);
        calculator.Analyse();
        // The drawer keeps the address of a sibling member, so a Field must stay where it was
        // built. The static instances below ensure that.
        draw.CalculatorManager = &calculator;
    }

    // The centring the fit used, rebuilt from the wells for the bare loop.
    struct Span {
        // The limits start inverted, so the first Widen() sets both of them to its value.
        double min = 1e300, max = -1e300;
        void Widen(double q) { min = std::min(min, q), max = std::max(max, q); }
        double Half() const { return (max - min) * 0.5; }
    };
    Span xs, ys, values;

    // Widening with the same wells again changes nothing, so repeated calls are harmless. The
    // benchmark library may enter a benchmark function several times while it settles on an
    // iteration count.
    void Spans()
    {
        for (int i = 0; i < calculator.GetWellCount(); ++i) {
            const CTrendSurfaceWellCalculator& w = *calculator.GetWell(i);
            xs.Widen(w.X()), ys.Widen(w.Y()), values.Widen(w.MeanFeature());
        }
    }

private:
    // Declared before the calculator, so destroyed after it: the records outlive the well
    // calculators that were given pointers to them. For the same reason draw comes last.
    std::vector<std::unique_ptr<CWellCurveData>> records_;

public:
    CTrendSurfaceCalculator calculator;
    CTrendSurfaceDraw draw;
};

// Built and fitted on first use and then shared by the map and its bare loop, so both work on the
// same fit and neither times the fitting.
Field& TrendField()
{
    static Field field(kTrendWells);
    return field;
}

Field& ResidualField()
{
    static Field field(kResidualWells);
    return field;
}

CRect PlotArea()
{
    return TrendField().draw.PlotArea(kMapRect);
}

int PixelCount()
{
    const CRect plot = PlotArea();
    return (plot.Width() + 1) * (plot.Height() + 1);
}

void DrawMap(benchmark::State& state, Field& field, bool residual)
{
    // The mode is set on each entry because the drawer is shared and keeps whatever was set last.
    field.draw.ResidualMode = residual;
    PixelBufferContext dc(kMapRect.right, kMapRect.bottom);
    for (auto _ : state) {
        field.draw.Draw(dc, kMapRect);
        // Makes the compiler assume that the pixels are read here, so the stores cannot be dropped
        // as dead.
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = PixelCount();
}

void BM_TrendMap(benchmark::State& state)
{
    DrawMap(state, TrendField(), false);
}

void BM_ResidualMap(benchmark::State& state)
{
    DrawMap(state, ResidualField(), true);
}

// The fitted polynomial at every pixel of the plot area, with the fit's centring, into
// a plain array.
void BM_BarePolynomial(benchmark::State& state)
{
    Field& field = TrendField();
    field.Spans();
    const CRect plot = PlotArea();
    const int w = plot.Width();
    const int h = plot.Height();
    // A polynomial of total degree 10 in two variables has 11 * 12 / 2 = 66 terms. The
    // coefficients are copied out before timing, so the loop pays for no matrix access. Changing
    // kDegree means changing this count too.
    std::vector<double> c(66);
    for (int j = 0; j < 66; ++j)
        c[j] = field.calculator.GetCoefficients().GetElement(j, 0);
    const double dx = (field.xs.max - field.xs.min) / w;
    // The step is negative because pixel rows run downwards while north runs upwards.
    const double dy = (field.ys.min - field.ys.max) / h;
    std::vector<double> out(static_cast<std::size_t>(w + 1) * (h + 1));
    for (auto _ : state) {
        std::size_t index = 0;
        for (int i = 0; i <= w; ++i) {
            const double u = (i * dx) / field.xs.Half() - 1.0;
            for (int jr = 0; jr <= h; ++jr, ++index) {
                // Row 0 is the northern edge: (max - min) / Half() - 1 = 1. At row h the steps
                // have used up the whole span, leaving 0 - 1 = -1.
                const double v = (jr * dy + field.ys.max - field.ys.min) / field.ys.Half() - 1.0;
                double up[kDegree + 1], vp[kDegree + 1];
                up[0] = vp[0] = 1.0;
                for (int k = 1; k <= kDegree; ++k) {
                    up[k] = up[k - 1] * u;
                    vp[k] = vp[k - 1] * v;
                }
                double s = 0.0;
                int t = 0;
                // Terms go by total degree k, with the power of v rising inside each: c[0] is the
                // constant, c[1] and c[2] belong to u and v, and c[3] to c[5] to u*u, u*v and v*v.
                for (int k = 0; k <= kDegree; ++k)
                    for (int m = 0; m <= k; ++m, ++t)
                        s += c[t] * (up[k - m] * vp[m]);
                // Undoes the scaling of the values to -1..1. With values from 50 to 70, a sum of 0
                // gives (0 + 1) * 10 + 50 = 60.
                out[index] = (s + 1.0) * field.values.Half() + field.values.min;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = PixelCount();
}

// The inverse-distance sum over the wells' pixel positions at every pixel of the plot
// area, into a plain array.
void BM_BareInverseDistance(benchmark::State& state)
{
    Field& field = ResidualField();
    // Set here as well, since a benchmark filter can run this function without the residual map
    // before it.
    field.draw.ResidualMode = true;
    PixelBufferContext dc(kMapRect.right, kMapRect.bottom);
    field.draw.Draw(dc, kMapRect); // sets the axes
    std::vector<ResidualPoint> points;
    for (int i = 0; i < field.calculator.GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator& well = *field.calculator.GetWell(i);
        // Wells are moved from map coordinates to pixels once, ahead of the timing, so the
        // distances below are in pixels.
        points.push_back({static_cast<double>(field.draw.HorizontalAxis->TranslateValue(well.X())),
                          static_cast<double>(field.draw.VerticalAxis->TranslateValue(well.Y())),
                          field.calculator.GetResidual(i)});
    }
    const CRect plot = PlotArea();
    std::vector<double> out(static_cast<std::size_t>(plot.Width() + 1) * (plot.Height() + 1));
    for (auto _ : state) {
        std::size_t index = 0;
        for (int i = 0; i <= plot.Width(); ++i) {
            const double x = plot.left + i;
            for (int j = 0; j <= plot.Height(); ++j, ++index) {
                const double y = plot.top + j;
                double num = 0.0, den = 0.0, exact = 0.0;
                bool onWell = false;
                for (const ResidualPoint& p : points) {
                    const double d2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
                    const double d = std::sqrt(d2);
                    // A pixel on a well takes that well's residual. Without this exit the distance
                    // of 0 would give an infinite weight and the quotient would be NaN.
                    if (d < 0.000001) {
                        exact = p.z;
                        onWell = true;
                        break;
                    }
                    // The weight is one over the fifth power of the distance: 1 at distance 1, and
                    // 1 / (4 * 4 * 2) = 1/32 at distance 2. Residuals of 3 and -1 at those
                    // distances give 2.969 / 1.031, about 2.88.
                    const double weight = 1.0 / (d2 * d2 * d);
                    num += p.z * weight;
                    den += weight;
                }
                out[index] = onWell ? exact : num / den;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = PixelCount();
}

BENCHMARK(BM_TrendMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePolynomial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidualMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInverseDistance)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double pixels = PixelCount();
    std::printf("\n%-34s %14s %14s %8s\n", "map / bare loop (target <= 1.5)", "map ns/pixel", "bare ns/pixel",
                "ratio");
    const struct {
        // These must equal the names the reporter records. Options such as MinTime add a suffix to
        // a benchmark's name, and the lookup below would then miss it.
        const char* label;
        const char* map;
        const char* bare;
    } pairs[] = {{"trend surface, degree 10, 200 wells", "BM_TrendMap", "BM_BarePolynomial"},
                 {"residual surface, 2000 wells", "BM_ResidualMap", "BM_BareInverseDistance"}};
    for (const auto& pair : pairs) {
        const auto map = reporter.Seconds().find(pair.map);
        const auto bare = reporter.Seconds().find(pair.bare);
        // A pair with a benchmark that was filtered out on the command line gets no row.
        if (map == reporter.Seconds().end() || bare == reporter.Seconds().end())
            continue;
        // Seconds per pass become nanoseconds per pixel: 0.008 s over 80 000 pixels is 100 ns.
        std::printf("%-38s %14.1f %14.1f %8.2f\n", pair.label, map->second / pixels * 1e9,
                    bare->second / pixels * 1e9, map->second / bare->second);
    }
    return 0;
}
