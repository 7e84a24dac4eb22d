#include "charts/TrendSurfaceDraw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "charts/MapText.h"
#include "charts/ResidualColour.h"
#include "charts/WellColour.h"
#include "engine/Common.h"
#include "host/TextConvert.h"
#include "host/draw/RecordingDeviceContext.h"
#include "tests/trend/TrendFixture.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

using testing::TrendWells;

// Keeps the points the map hands to its isolines.
class SpyIsoline final : public IIsoline {
public:
    void Clear() override { points.clear(); }
    void AddPoint(double x, double y, double z) override { points.push_back({x, y, z}); }
    void TrimByRect(double, double, double, double) override {}
    void GenTINData() override {}
    void GenIsolines(double, IsolineList&) override {}

    std::vector<tin::Point3D> points;
};

// A 520 x 400 map: plot area 60..460 by 20..320 (400 x 300 pixels); wells are placed on
// 90..430 horizontally and 300..40 vertically.
constexpr CRect kRect{0, 0, 520, 400};
constexpr CRect kPlot{60, 20, 460, 320};

struct Map {
    Map() { draw.CalculatorManager = &wells.calculator; }

    SpyIsoline& Spy()
    {
        auto spy = std::make_unique<SpyIsoline>();
        SpyIsoline& ref = *spy;
        draw.Isoline = std::move(spy);
        return ref;
    }

    void Fit(int degree)
    {
        wells.calculator.SetDegree(degree);
        wells.calculator.Analyse();
    }

    TrendWells wells;
    CTrendSurfaceDraw draw;
    CRecordingDeviceContext dc{kRect.right, kRect.bottom};
};

TEST(TrendMapRamp, ColoursFollowTheTable)
{
    struct Case {
        int value, range, r, g, b;
    };
    const Case cases[] = {{0, 1020, 0, 0, 255},     {254, 1020, 0, 254, 255}, {255, 1020, 0, 255, 255},
                          {509, 1020, 0, 255, 1},   {510, 1020, 0, 255, 0},   {764, 1020, 254, 255, 0},
                          {765, 1020, 255, 255, 0}, {1020, 1020, 255, 0, 0},  {1021, 1020, 255, 0, 255},
                          {-1, 1020, 0, 0, 0},      {35, 70, 0, 255, 0},      {69, 70, 255, 15, 0},
                          {INT_MAX, 1020, 255, 0, 255}, {5, 0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CTrendSurfaceDraw::GetRampColor(c.value, c.range), MakeRgb(c.r, c.g, c.b))
            << c.value << " of " << c.range;
}

TEST(TrendMapScale, SpreadsSmallRangesOverAHundredUnits)
{
    EXPECT_DOUBLE_EQ(CTrendSurfaceDraw::ScaleForRange(0.5), 200.0);
    EXPECT_EQ(CTrendSurfaceDraw::ScaleForRange(100.0), 1.0);
    EXPECT_EQ(CTrendSurfaceDraw::ScaleForRange(0.0001), 1.0);
    EXPECT_EQ(CTrendSurfaceDraw::ScaleForRange(250.0), 1.0);
}

TEST(TrendMapInterpolation, TakesWellValuesAndWeighsByDistance)
{
    const ResidualPoint points[] = {{10, 10, 1.0}, {30, 10, 3.0}, {10, 10, 9.0}};
    EXPECT_EQ(CTrendSurfaceDraw::InterpolateByDistance(points, 3, 10, 10), 1.0) << "first coincident point wins";
    EXPECT_EQ(CTrendSurfaceDraw::InterpolateByDistance(points, 2, 30, 10), 3.0);
    EXPECT_DOUBLE_EQ(CTrendSurfaceDraw::InterpolateByDistance(points, 2, 20, 10), 2.0);
    EXPECT_DOUBLE_EQ(CTrendSurfaceDraw::InterpolateByDistance(points, 2, 20, 50), 2.0);
    // Power 5: at a quarter of the way the near well weighs 3^5 times the far one.
    EXPECT_DOUBLE_EQ(CTrendSurfaceDraw::InterpolateByDistance(points, 2, 15, 10), (243.0 * 1 + 3.0) / 244.0);
}

TEST(TrendMap, WithoutCalculatorOrPositionsOnlyTheFrame)
{
    Map map;
    map.draw.CalculatorManager = nullptr;
    map.draw.Draw(map.dc, kRect);
    ASSERT_EQ(map.dc.Ops().size(), 1u);
    EXPECT_EQ(map.dc.Ops()[0].kind, DrawOpKind::Rectangle);

    Map noPositions;
    noPositions.wells.Add(kMissingValue, kMissingValue, 3.0);
    noPositions.Fit(1);
    for (bool residual : {false, true}) {
        noPositions.dc.ClearOps();
        noPositions.draw.ResidualMode = residual;
        noPositions.draw.Draw(noPositions.dc, kRect);
        EXPECT_EQ(noPositions.dc.Ops().size(), 1u);
    }
}

void AddPlane(TrendWells& wells)
{
    // z = x / 10 over a 100 x 60 field.
    for (int i = 0; i <= 4; ++i)
        for (int k = 0; k <= 3; ++k)
            wells.Add(i * 25.0, k * 20.0, i * 2.5);
}

TEST(TrendMap, TrendImageIsTheSurfaceAtEachPixelsPlaceInTheField)
{
    Map map;
    AddPlane(map.wells);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    ASSERT_TRUE(map.draw.Georeference());
    const MapTransform& field = *map.draw.Georeference();
    const double zmin = map.draw.ScaledMin / map.draw.Scale;
    const double range = map.draw.ScaledMax / map.draw.Scale - zmin;
    // z = x / 10 wherever the pixel lies, beyond the wells' extent too.
    for (int i : {1, 150, 199, 399}) {
        const int v = static_cast<int>((field.EastingOf(kPlot.left + i) / 10.0 - zmin) * 1020 / range);
        const RgbColour shown = map.dc.GetPixel(kPlot.left + i, kPlot.top + 150);
        EXPECT_TRUE(shown == CTrendSurfaceDraw::GetRampColor(v, 1020) ||
                    shown == CTrendSurfaceDraw::GetRampColor(v - 1, 1020) ||
                    shown == CTrendSurfaceDraw::GetRampColor(v + 1, 1020))
            << "column " << i;
    }
    // The plot frame is drawn over the image's border.
    EXPECT_EQ(map.dc.GetPixel(kPlot.left, kPlot.top + 150), kBlack);
    EXPECT_EQ(map.dc.GetPixel(kPlot.right, kPlot.top + 150), kBlack);
    // The plot's surface: x / 10 from its left to its right column.
    EXPECT_NEAR(map.draw.ScaledMin / map.draw.Scale, field.EastingOf(kPlot.left) / 10.0, 1e-9);
    EXPECT_NEAR(map.draw.ScaledMax / map.draw.Scale, field.EastingOf(kPlot.right) / 10.0, 1e-9);
    // Every well has a circle; labels need room and so only some are drawn.
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 20u);
    // Beyond the 4 frame lines and the 70 legend lines: the isolines of the plane, 18
    // vertical lines of one or more segments each, inside the plot area.
    std::size_t contourSegments = 0;
    for (const DrawOp& op : map.dc.OpsOfKind(DrawOpKind::LineTo))
        if (op.pen == SolidPen{} && op.from.x == op.to.x && op.from.x > kPlot.left && op.from.x < kPlot.right)
            ++contourSegments;
    EXPECT_GE(contourSegments, 18u);
}

TEST(TrendMap, SurfaceWithoutCoefficientsLeavesOnlyTheFrame)
{
    Map map;
    AddPlane(map.wells);
    map.Fit(6); // 28 terms, 20 wells
    ASSERT_FALSE(map.wells.calculator.HasCoefficients());
    map.draw.Draw(map.dc, kRect);
    EXPECT_EQ(map.dc.Ops().size(), 1u);

    Map narrow;
    AddPlane(narrow.wells);
    narrow.Fit(1);
    narrow.draw.Draw(narrow.dc, {0, 0, 120, 400});
    EXPECT_EQ(narrow.dc.Ops().size(), 1u);
}

TEST(TrendMap, FlatSurfaceIsGreenWithWellsAndLegend)
{
    Map map;
    for (int i = 0; i < 4; ++i)
        map.wells.Add(i * 10.0, (i % 2) * 10.0, 5.0);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    EXPECT_EQ(map.dc.GetPixel(kPlot.left + 1, kPlot.top + 1), MakeRgb(0, 255, 0));
    EXPECT_EQ(map.dc.GetPixel(kPlot.right - 1, kPlot.bottom - 1), MakeRgb(0, 255, 0));
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 4u);
    EXPECT_EQ(map.draw.Scale, 1.0);
    const auto texts = map.dc.OpsOfKind(DrawOpKind::TextOut);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back().text, FormatValue(5.0, 4));
}

// The map's geometry through its georeference: every well symbol's pixel lies where the
// well is in the field, at one scale on both axes, and the map sits centred in the plot.
TEST(TrendMap, WellsSitAtTheirFieldPlaceAtOneScaleOnBothAxes)
{
    Map map;
    AddPlane(map.wells); // 100 m wide, 60 m high
    map.Fit(1);
    for (bool residual : {false, true}) {
        map.dc.ClearOps();
        map.draw.ResidualMode = residual;
        map.draw.Draw(map.dc, kRect);
        ASSERT_TRUE(map.draw.Georeference());
        const MapTransform& field = *map.draw.Georeference();
        // 340 x 260 pixels inside the insets: the width decides, 100 / 340 m a pixel.
        EXPECT_DOUBLE_EQ(field.MetresPerPixel, 100.0 / 340.0);
        const auto circles = map.dc.OpsOfKind(DrawOpKind::Ellipse);
        ASSERT_EQ(circles.size(), 20u);
        int top = kRect.bottom;
        int bottom = 0;
        for (std::size_t k = 0; k < circles.size(); ++k) {
            const int cx = circles[k].rect.left + 2;
            const int cy = circles[k].rect.top + 2;
            const double x = static_cast<double>(k / 4) * 25.0;
            const double y = static_cast<double>(k % 4) * 20.0;
            EXPECT_NEAR(field.EastingOf(cx), x, field.MetresPerPixel) << k;
            EXPECT_NEAR(field.NorthingOf(cy), y, field.MetresPerPixel) << k;
            top = std::min(top, cy);
            bottom = std::max(bottom, cy);
        }
        // 60 m high at the same scale: 204 pixels, centred in 40..300.
        EXPECT_NEAR(bottom - top, 204, 1);
        EXPECT_NEAR((top + bottom) / 2.0, 170.0, 1.0);
        // Everything drawn stays inside the picture, the legend included.
        for (const DrawOp& op : map.dc.Ops()) {
            EXPECT_GE(std::min(op.to.x, op.rect.left), kRect.left);
            EXPECT_LE(std::max(op.to.x, op.rect.right), kRect.right);
            EXPECT_LE(std::max(op.to.y, op.rect.bottom), kRect.bottom);
            if (op.kind == DrawOpKind::TextOut) {
                const CSize extent = map.dc.GetTextExtent(op.text);
                EXPECT_LE(op.to.x + extent.cx, kRect.right) << op.text;
                EXPECT_LE(op.to.y + extent.cy, kRect.bottom) << op.text;
            }
        }
    }
}

TEST(TrendMap, LegendBarAndLabels)
{
    Map map;
    AddPlane(map.wells);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    // Bar of 50 lines from blue at the bottom to red at the top, under the easting labels.
    EXPECT_EQ(map.dc.GetPixel(kRect.left + 1, kRect.bottom - 1), MakeRgb(0, 0, 255));
    EXPECT_EQ(map.dc.GetPixel(kRect.left + 29, kRect.bottom - 50), MakeRgb(255, 21, 0));
    const auto texts = map.dc.OpsOfKind(DrawOpKind::TextOut);
    ASSERT_GE(texts.size(), 3u);
    const DrawOp& top = texts[texts.size() - 3];
    const DrawOp& middle = texts[texts.size() - 2];
    const DrawOp& bottom = texts[texts.size() - 1];
    // The surface's values over the plot: x / 10 at its left and right columns.
    const MapTransform& field = *map.draw.Georeference();
    const double high = field.EastingOf(kPlot.right) / 10.0;
    const double low = field.EastingOf(kPlot.left) / 10.0;
    EXPECT_EQ(top.text, FormatValue(high, 4));
    EXPECT_EQ(top.to, (CPoint{30, 350}));
    EXPECT_EQ(middle.text, FormatValue((high + low) / 2, 4));
    EXPECT_EQ(middle.to, (CPoint{30, 375 - 8}));
    EXPECT_EQ(bottom.text, FormatValue(low, 4));
    EXPECT_EQ(bottom.to, (CPoint{30, 400 - 16}));
    EXPECT_EQ(bottom.background, BackgroundMode::Transparent);
    EXPECT_EQ(map.dc.GetBkMode(), BackgroundMode::Opaque);
    EXPECT_EQ(map.dc.CurrentPen(), SolidPen{});
}

TEST(TrendMap, IsolineSamplesAreClampedInTrendModeOnly)
{
    struct Case {
        bool residual;
        double step;
        std::vector<double> lastColumns; // the last two sample columns, relative to the plot
    };
    const Case cases[] = {{false, 10.0, {400, 400}}, {true, 10.0, {400, 410}}, {false, 30.0, {390, 400}},
                          {true, 30.0, {390, 420}}};
    for (const Case& c : cases) {
        Map map;
        AddPlane(map.wells);
        map.Fit(1);
        SpyIsoline& spy = map.Spy();
        map.draw.ResidualMode = c.residual;
        map.draw.GridStepX = c.step;
        map.draw.Draw(map.dc, kRect);
        std::vector<double> columns; // wells lie below the top row: only samples
        for (const tin::Point3D& p : spy.points)
            if (p.y == kPlot.top)
                columns.push_back(p.x - kPlot.left);
        ASSERT_GE(columns.size(), 2u);
        const std::size_t expected = c.step == 10.0 ? 42 : 15;
        EXPECT_EQ(columns.size(), expected) << "step " << c.step << (c.residual ? " residual" : " trend");
        EXPECT_EQ(columns[columns.size() - 2], c.lastColumns[0]);
        EXPECT_EQ(columns.back(), c.lastColumns[1]);
    }
}

TEST(TrendMap, ResidualImageTakesEachWellsResidualAtItsPixel)
{
    Map map;
    AddPlane(map.wells);
    map.wells.Add(50.0, 30.0, 9.0);            // 4 above the plane
    map.wells.Add(0.0, 60.0, 100.0, kRoleUnused); // off the plane, not used
    map.Fit(1);
    SpyIsoline& spy = map.Spy();
    map.draw.ResidualMode = true;
    map.draw.Draw(map.dc, kRect);
    double rmin = 1e300, rmax = -1e300;
    for (int i = 0; i < map.wells.calculator.GetWellCount() - 1; ++i) {
        rmin = std::min(rmin, map.wells.calculator.GetResidual(i));
        rmax = std::max(rmax, map.wells.calculator.GetResidual(i));
    }
    const double r = map.wells.calculator.GetResidual(20);
    const int v = static_cast<int>((r - rmin) * 1020 / (rmax - rmin));
    const int px = map.draw.HorizontalAxis->TranslateValue(50.0);
    const int py = map.draw.VerticalAxis->TranslateValue(30.0);
    EXPECT_EQ(map.dc.GetPixel(px, py), CTrendSurfaceDraw::GetRampColor(v, 1020));
    EXPECT_NEAR(map.draw.ScaledMax / map.draw.Scale, rmax, 1e-12);
    // 21 used wells first, then the sample grid; the unused well has no point and no circle.
    ASSERT_GT(spy.points.size(), 21u);
    EXPECT_EQ(spy.points[20].x, px);
    EXPECT_EQ(spy.points[20].y, py);
    EXPECT_DOUBLE_EQ(spy.points[20].z, r * map.draw.Scale);
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 21u);
}

// The black glyphs of the texts written inside the plot: the well labels when the map has
// no isolines.
std::vector<DrawOp> TextsInPlot(const CRecordingDeviceContext& dc)
{
    std::vector<DrawOp> texts;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        if (op.textColour == kBlack && op.to.x >= kPlot.left && op.to.x < kPlot.right && op.to.y >= kPlot.top &&
            op.to.y < kPlot.bottom)
            texts.push_back(op);
    return texts;
}

TEST(TrendMap, LabelsDoNotOverlapAndStayInsideThePlot)
{
    // An extent of 340 x 260 puts one unit on one pixel: x on 90 + x, y on 300 - y.
    Map map;
    map.Spy();
    map.wells.Add(0.0, 0.0, 1.0);
    map.wells.Add(8.0, 0.0, 2.0); // its label box overlaps the first one's
    map.wells.Add(340.0, 260.0, 3.0);
    map.wells.Add(170.0, 130.0, 2.0, kRoleUnused);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    const auto circles = map.dc.OpsOfKind(DrawOpKind::Ellipse);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].rect, (CRect{88, 298, 92, 302}));
    EXPECT_EQ(circles[1].rect, (CRect{96, 298, 100, 302}));
    EXPECT_EQ(circles[0].background, BackgroundMode::Transparent);
    const auto texts = TextsInPlot(map.dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "W1");
    EXPECT_EQ(texts[0].to, (CPoint{90 - 8, 300 - 3 - 16}));
    // The top right well's box reaches up to 40 - 19 = 21, inside the plot.
    EXPECT_EQ(texts[1].text, "W3");
    EXPECT_EQ(texts[1].to, (CPoint{430 - 8, 21}));
}

TEST(TrendMap, LabelTouchingThePlotBorderIsDrawnOneBeyondIsNot)
{
    Map map;
    map.wells.Add(0.0, 0.0, 1.0);
    map.wells.Add(2.0, 100.0, 2.0);   // 8-byte name at x 92: box from 60, the plot's left edge
    map.wells.Add(1.0, 200.0, 3.0);   // 8-byte name at x 91: box from 59, outside
    map.wells.Add(340.0, 260.0, 4.0);
    map.wells.Record(1).WellName = "ABCDEFGH";
    map.wells.Record(2).WellName = "ABCDEFGI";
    map.Fit(1);
    map.Spy();
    map.draw.Draw(map.dc, kRect);
    std::vector<std::string> labels;
    for (const DrawOp& op : TextsInPlot(map.dc))
        labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"W1", "ABCDEFGH", "W4"}));
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 4u);
}

// A well's name is black over a light copy at each of its eight neighbouring pixels, so it
// reads on the ramp's dark ends; the context's text colour is black again afterwards.
TEST(TrendMap, WellLabelsHaveALightHalo)
{
    Map map;
    map.wells.Add(0.0, 0.0, 1.0);
    map.wells.Add(340.0, 0.0, 2.0);
    map.wells.Add(340.0, 260.0, 3.0);
    map.Fit(1);
    map.Spy();
    map.draw.Draw(map.dc, kRect);
    const auto texts = map.dc.OpsOfKind(DrawOpKind::TextOut);
    const auto first = std::find_if(texts.begin(), texts.end(), [](const DrawOp& op) { return op.text == "W1"; });
    ASSERT_GE(texts.end() - first, 9);
    std::vector<CPoint> halo;
    for (auto op = first; op != first + 8; ++op) {
        EXPECT_EQ(op->text, "W1");
        EXPECT_EQ(op->textColour, kHaloColour);
        EXPECT_EQ(op->background, BackgroundMode::Transparent);
        halo.push_back({op->to.x - first[8].to.x, op->to.y - first[8].to.y});
    }
    EXPECT_EQ(halo, (std::vector<CPoint>{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}));
    EXPECT_EQ(first[8].text, "W1");
    EXPECT_EQ(first[8].textColour, kBlack);
    EXPECT_EQ(texts.back().textColour, kBlack) << "the legend after the labels";
}

// The coordinate ticks through the georeference: every easting label below the map names
// the easting of its tick's column, every northing label left of it the northing of its
// tick's row, at round steps; the labels stay in the picture, clear of each other and of
// the legend bar.
TEST(TrendMap, CoordinateTicksNameTheFieldPlaceOfTheirPixel)
{
    Map map;
    for (int i = 0; i <= 4; ++i) // a field away from the origin, 14.3 km by 9.7 km
        for (int k = 0; k <= 3; ++k)
            map.wells.Add(474000.0 + i * 3575.0, 3990000.0 + k * 3233.0, i * 2.5);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    const MapTransform& field = *map.draw.Georeference();
    std::vector<int> eastingColumns;
    std::vector<int> northingRows;
    const auto& ops = map.dc.Ops();
    for (std::size_t k = 1; k < ops.size(); ++k) {
        if (ops[k].kind != DrawOpKind::LineTo || ops[k - 1].kind != DrawOpKind::MoveTo)
            continue;
        const CPoint a = ops[k].from;
        const CPoint b = ops[k].to;
        if (a.x == b.x && a.y == kPlot.bottom && b.y == kPlot.bottom + 4)
            eastingColumns.push_back(a.x);
        if (a.y == b.y && a.x == kPlot.left - 4 && b.x == kPlot.left)
            northingRows.push_back(a.y);
    }
    ASSERT_GE(eastingColumns.size(), 3u);
    ASSERT_GE(northingRows.size(), 3u);

    std::vector<CRect> boxes;
    int eastings = 0;
    int northings = 0;
    for (const DrawOp& op : map.dc.OpsOfKind(DrawOpKind::TextOut)) {
        const CSize extent = map.dc.GetTextExtent(op.text);
        const CRect box{op.to.x, op.to.y, op.to.x + extent.cx, op.to.y + extent.cy};
        if (op.to.y == kPlot.bottom + 5) {
            const int column = (box.left + box.right) / 2;
            ASSERT_NE(std::find(eastingColumns.begin(), eastingColumns.end(), column), eastingColumns.end()) << op.text;
            EXPECT_NEAR(std::stod(op.text), field.EastingOf(column), field.MetresPerPixel / 2) << op.text;
            EXPECT_EQ(std::fmod(std::stod(op.text), 5000.0), 0.0) << op.text;
            ++eastings;
        } else if (box.right <= kPlot.left - 4 && op.to.y < kPlot.bottom) {
            const int row = op.to.y + extent.cy / 2;
            ASSERT_NE(std::find(northingRows.begin(), northingRows.end(), row), northingRows.end()) << op.text;
            EXPECT_NEAR(std::stod(op.text), field.NorthingOf(row), field.MetresPerPixel / 2) << op.text;
            EXPECT_EQ(std::fmod(std::stod(op.text), 2000.0), 0.0) << op.text;
            ++northings;
        } else {
            continue;
        }
        EXPECT_GE(box.left, kRect.left) << op.text;
        EXPECT_LE(box.bottom, kRect.bottom - 50) << op.text << " reaches the legend bar";
        for (const CRect& other : boxes)
            EXPECT_FALSE(box.Intersects(other)) << op.text;
        boxes.push_back(box);
    }
    EXPECT_GE(eastings, 3);
    EXPECT_GE(northings, 3);
}

// On the plane z = x / 10 the isolines are vertical: each value written along one is the
// surface's value at the label's centre, the labels inside the plot, apart, and clear of
// the wells' symbols and names.
TEST(TrendMap, ContourValuesAreWrittenAlongTheirLines)
{
    Map map;
    AddPlane(map.wells);
    for (int i = 0; i <= 10; ++i) // a row of wells across the lines' middles
        map.wells.Add(i * 10.0, 30.0, i * 1.0);
    map.Fit(1);
    map.draw.Draw(map.dc, kRect);
    const MapTransform& field = *map.draw.Georeference();
    std::vector<CRect> wellMarks;
    for (const DrawOp& op : map.dc.OpsOfKind(DrawOpKind::Ellipse))
        wellMarks.push_back(op.rect);
    for (const DrawOp& op : TextsInPlot(map.dc))
        if (op.text.front() == 'W') {
            const CSize extent = map.dc.GetTextExtent(op.text);
            wellMarks.push_back({op.to.x, op.to.y, op.to.x + extent.cx, op.to.y + extent.cy});
        }
    std::vector<CRect> boxes;
    for (const DrawOp& op : TextsInPlot(map.dc)) {
        if (op.text.front() == 'W')
            continue; // a well's name
        const CSize extent = map.dc.GetTextExtent(op.text);
        const CRect box{op.to.x, op.to.y, op.to.x + extent.cx, op.to.y + extent.cy};
        for (const CRect& mark : wellMarks)
            EXPECT_FALSE(box.Intersects(mark)) << op.text << " over a well";
        EXPECT_NEAR(std::stod(op.text), field.EastingOf(box.left + extent.cx / 2) / 10.0, 0.05) << op.text;
        EXPECT_LE(box.right, kPlot.right);
        EXPECT_LE(box.bottom, kPlot.bottom);
        for (const CRect& other : boxes)
            EXPECT_FALSE(box.Intersects(other)) << op.text;
        boxes.push_back(box);
    }
    EXPECT_GE(boxes.size(), 10u) << "18 levels across 400 pixels";
}

TEST(TrendMap, DrawsWithoutIsolineObject)
{
    Map map;
    AddPlane(map.wells);
    map.Fit(1);
    map.draw.Isoline.reset();
    map.draw.Draw(map.dc, kRect);
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 20u);
}

TEST(TrendMap, WellsOnOneXAreCentredHorizontally)
{
    Map map;
    map.wells.Add(500.0, 0.0, 1.0);
    map.wells.Add(500.0, 100.0, 2.0);
    map.wells.Add(500.0, 200.0, 3.0);
    map.Fit(1);
    ASSERT_FALSE(map.wells.calculator.HasCoefficients());
    map.draw.ResidualMode = false;
    map.draw.Draw(map.dc, kRect);
    EXPECT_EQ(map.dc.Ops().size(), 1u) << "no surface: only the frame";

    // A degree-0 surface exists: the symbols sit on the middle column of the inset axis.
    map.Fit(0);
    for (bool residual : {false, true}) {
        map.dc.ClearOps();
        map.draw.ResidualMode = residual;
        map.draw.Draw(map.dc, kRect);
        const auto circles = map.dc.OpsOfKind(DrawOpKind::Ellipse);
        ASSERT_EQ(circles.size(), 3u);
        for (const DrawOp& op : circles)
            EXPECT_EQ(op.rect.left + 2, 260);
    }
}

// The rings about the well symbols: the ellipses of 10 pixels a side.
std::vector<DrawOp> Rings(const CRecordingDeviceContext& dc)
{
    std::vector<DrawOp> rings;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::Ellipse))
        if (op.rect.Width() == 10)
            rings.push_back(op);
    return rings;
}

bool HasText(const CRecordingDeviceContext& dc, const std::string& text)
{
    const auto texts = dc.OpsOfKind(DrawOpKind::TextOut);
    return std::any_of(texts.begin(), texts.end(), [&](const DrawOp& op) { return op.text == text; });
}

// The plane's twenty wells with three of them off it (wells 0, 5 and 19), fitted with degree 1.
void FitPlaneWithThreeOffWells(Map& map)
{
    AddPlane(map.wells);
    CTrendSurfaceCalculator& calc = map.wells.calculator;
    const std::pair<int, double> offsets[] = {{0, 2.0}, {5, -1.0}, {19, 0.5}};
    for (const auto& [well, offset] : offsets)
        map.wells.SetFeature(well, calc.GetWell(well)->MeanFeature() + offset);
    map.Fit(1);
}

// Before correction each well is ringed in the colour of its residual on a scale set by
// the largest; after it in that of the residual its result curve will have, on the same
// scale: white on the surface, its own colour for a well that gets no curve.
TEST(TrendMap, ResidualViewRingsEveryWellInItsResidualsColourBeforeAndAfter)
{
    Map map;
    FitPlaneWithThreeOffWells(map);
    CTrendSurfaceCalculator& calc = map.wells.calculator;
    map.draw.Residuals = ResidualView{};
    map.draw.Draw(map.dc, kRect);

    double limit = 0.0;
    for (int i = 0; i < 20; ++i)
        limit = std::max(limit, std::fabs(calc.GetResidual(i)));
    ASSERT_GT(limit, 1.0);
    EXPECT_DOUBLE_EQ(map.draw.ResidualLimit(), limit);
    std::vector<DrawOp> symbols;
    for (const DrawOp& op : map.dc.OpsOfKind(DrawOpKind::Ellipse))
        if (op.rect.Width() == 4)
            symbols.push_back(op);
    auto rings = Rings(map.dc);
    ASSERT_EQ(rings.size(), 20u);
    ASSERT_EQ(symbols.size(), 20u);
    for (std::size_t k = 0; k < rings.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rings[k].brush.colour, ResidualColour(calc.GetResidual(static_cast<int>(k)), limit));
        EXPECT_EQ(rings[k].pen, (SolidPen{1, kBlack}));
        const CRect& s = symbols[k].rect;
        EXPECT_EQ(rings[k].rect, (CRect{s.left - 3, s.top - 3, s.right + 3, s.bottom + 3})) << "about the symbol";
        EXPECT_EQ(symbols[k].brush.colour, kWhite) << "the symbol's white inside stays";
    }
    EXPECT_TRUE(HasText(map.dc, "校正前残差"));
    EXPECT_TRUE(HasText(map.dc, PlainNumberText(-limit, 5)));
    EXPECT_TRUE(HasText(map.dc, PlainNumberText(limit, 5)));
    // The legend's bar in the lower right corner: blue, white, red from left to right.
    const int barRow = kRect.bottom - 30;
    const int barLeft = kRect.right - 126;
    for (int k : {1, 30, 60, 119})
        EXPECT_EQ(map.dc.GetPixel(barLeft + k, barRow), ResidualColour(limit * ((k + 0.5) / 60.0 - 1.0), limit)) << k;

    ResidualView after{true, {}};
    for (int i = 0; i < 20; ++i)
        after.ResultFeatures.push_back(calc.GetTrendValue(i));
    after.ResultFeatures[0] = calc.GetFeatureValue(0); // gets no curve
    after.ResultFeatures[7] = kMissingValue;
    map.draw.Residuals = after;
    map.dc.ClearOps();
    map.draw.Draw(map.dc, kRect);
    rings = Rings(map.dc);
    ASSERT_EQ(rings.size(), 19u) << "no ring without a value";
    EXPECT_EQ(rings[0].brush.colour, ResidualColour(calc.GetResidual(0), limit));
    for (std::size_t k = 1; k < rings.size(); ++k)
        EXPECT_EQ(rings[k].brush.colour, kWhite) << k;
    EXPECT_DOUBLE_EQ(map.draw.ResidualLimit(), limit) << "the scale of the residuals before correction";
    EXPECT_TRUE(HasText(map.dc, "校正后残差"));
}

// 残差面 after correction is the surface of the residuals the result curves will have, on
// the scale of those before: with every well brought onto the trend it is one flat colour,
// that of a zero residual, where before it was not.
TEST(TrendMap, TheResidualSurfaceAfterCorrectionIsThatOfTheCorrectedFeatures)
{
    Map map;
    FitPlaneWithThreeOffWells(map);
    CTrendSurfaceCalculator& calc = map.wells.calculator;
    map.draw.ResidualMode = true;
    map.draw.Residuals = ResidualView{};
    const auto surface = [&] {
        map.dc.ClearOps();
        map.draw.Draw(map.dc, kRect);
        std::map<RgbColour, int> colours;
        for (int x = 0; x < kRect.right; x += 7)
            for (int y = 0; y < kRect.bottom; y += 7)
                if (const RgbColour colour = map.dc.GetPixel(x, y); colour != kWhite) // not the margins
                    ++colours[colour];
        return colours;
    };
    const auto commonest = [](const std::map<RgbColour, int>& colours) {
        return std::max_element(colours.begin(), colours.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })->second;
    };
    const std::map<RgbColour, int> before = surface();

    ResidualView after{true, {}};
    for (int i = 0; i < 20; ++i)
        after.ResultFeatures.push_back(calc.GetTrendValue(i));
    map.draw.Residuals = after;
    const std::map<RgbColour, int> corrected = surface();
    EXPECT_GT(commonest(corrected), commonest(before) * 2) << "a flat surface";
    EXPECT_LT(corrected.size(), before.size());
}

// Every corner holds a well: the cross-plot goes where it covers none, and the labels keep
// clear of it.
TEST(TrendMap, CrossPlotCoversNoWellAndLabelsKeepClearOfIt)
{
    Map map;
    map.Spy();
    // One well in the lower left corner, two in each of the others.
    map.wells.Add(0.0, 0.0, 1.0);
    map.wells.Add(340.0, 260.0, 4.0);
    map.wells.Add(300.0, 230.0, 3.0);
    map.wells.Add(0.0, 260.0, 2.0);
    map.wells.Add(30.0, 230.0, 2.5);
    map.wells.Add(340.0, 0.0, 3.5);
    map.wells.Add(300.0, 30.0, 2.0);
    map.Fit(1);
    map.draw.Residuals = ResidualView{};
    map.draw.Draw(map.dc, kRect);
    ASSERT_TRUE(map.draw.CrossPlotBox());
    const CRect box = *map.draw.CrossPlotBox();
    const auto rings = Rings(map.dc);
    ASSERT_EQ(rings.size(), 7u);
    for (const DrawOp& ring : rings)
        EXPECT_FALSE(box.Intersects(ring.rect)) << ring.rect.left << "," << ring.rect.top;
    EXPECT_TRUE(box.left >= kPlot.left && box.right <= kPlot.right && box.top >= kPlot.top && box.bottom <= kPlot.bottom);
    EXPECT_LT(box.Width() * 2, kPlot.Width());
    EXPECT_LT(box.Height() * 2, kPlot.Height());
    for (const DrawOp& op : TextsInPlot(map.dc)) {
        if (op.text[0] != 'W')
            continue;
        const CSize extent = map.dc.GetTextExtent(op.text);
        EXPECT_FALSE(box.Intersects({op.to.x, op.to.y, op.to.x + extent.cx, op.to.y + extent.cy})) << op.text;
    }
    // A point per well in its colour, inside the cross-plot, after the map's own drawing.
    std::vector<RgbColour> points;
    for (const DrawOp& op : map.dc.OpsOfKind(DrawOpKind::FillSolidRect))
        if (op.rect.Width() == kCrossPlotPointSize) {
            EXPECT_TRUE(box.Intersects(op.rect) && op.rect.left >= box.left && op.rect.right <= box.right);
            points.push_back(op.colour);
        }
    std::vector<RgbColour> expected;
    for (int i = 0; i < 7; ++i)
        expected.push_back(WellColourInView(static_cast<std::size_t>(i), "W" + std::to_string(i + 1)));
    EXPECT_EQ(points, expected);

    // Without a residual view the map is as it was: plain circles, no legend, no cross-plot.
    map.draw.Residuals.reset();
    map.dc.ClearOps();
    map.draw.Draw(map.dc, kRect);
    EXPECT_FALSE(map.draw.CrossPlotBox());
    EXPECT_TRUE(Rings(map.dc).empty());
    EXPECT_EQ(map.dc.OpsOfKind(DrawOpKind::Ellipse).size(), 7u);
    EXPECT_FALSE(HasText(map.dc, "校正前残差"));
}

} // namespace
} // namespace CurveStandardSpace
