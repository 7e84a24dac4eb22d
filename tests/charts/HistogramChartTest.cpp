/*
 * Draws the histogram chart onto a recording device context and compares the recorded operations
 * with pixels worked out by hand. The fixture ties a record, a calculator and a well draw together
 * for each well; a test sets the axis ranges, adds wells with given bins, draws, and then picks
 * operations by kind, pen or brush. Operations pile up in the one context, so a test that draws a
 * second time clears them first. The closing test places a legend over plain blocks and needs no
 * calculators.
 */
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/DrawManager.h"
#include "charts/HistogramDrawStrategy.h"
#include "charts/HistogramWellDraw.h"
#include "engine/CalculatorManager.h"
#include "engine/HistogramWellCalculator.h"
#include "host/draw/RecordingDeviceContext.h"

using namespace host;

// Readable failure messages for the geometry, found beside the types.
namespace host {

// Prints the edges in the order in which a CRect is initialised here, so a failure message can be
// set directly beside the expected value.
std::ostream& operator<<(std::ostream& out, const CRect& r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

std::ostream& operator<<(std::ostream& out, const CPoint& p)
{
    return out << "(" << p.x << "," << p.y << ")";
}

} // namespace host

namespace {

using namespace CurveStandardSpace;

// rect 350 x 300: plot area left 30, top 20, right 330, bottom 280 (300 wide, 260 high).
const CRect kRect{0, 0, 350, 300};
// With these, a value v lies at x = 30 + 300 * (v - min) / (max - min), and for percentages that
// start at 0, p lies at y = 280 - 260 * p / max. The expected pixels below follow from this.
constexpr int kLeft = 30, kTop = 20, kRight = 330, kBottom = 280;
// Each well in a test gets its own colour, which is how an operation is traced back to the well
// that drew it.
const RgbColour kRed = MakeRgb(200, 0, 0);
const RgbColour kGreen = MakeRgb(0, 200, 0);
const RgbColour kBlue = MakeRgb(0, 0, 200);

// Has a direction: the same line drawn from its other end does not compare equal.
struct Segment {
    CPoint from;
    CPoint to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << s.from << "->" << s.to;
}

// Keeps the drawing order and matches the whole pen, width as well as colour. A well's polyline is
// thus found with {2, colour}.
std::vector<Segment> SegmentsWithPen(const CRecordingDeviceContext& dc, SolidPen pen)
{
    std::vector<Segment> result;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::LineTo))
        if (op.pen == pen)
            result.push_back({op.from, op.to});
    return result;
}

// The default pen draws the frame lines and the ticks. Polylines use a pen of width 2 in the
// well's colour and so do not turn up here.
std::vector<Segment> BlackSegments(const CRecordingDeviceContext& dc)
{
    return SegmentsWithPen(dc, SolidPen{});
}

bool Contains(const std::vector<Segment>& segments, Segment s)
{
    return std::find(segments.begin(), segments.end(), s) != segments.end();
}

// In drawing order, which the tests rely on when they compare whole lists: vertical labels come
// from the bottom up, horizontal ones from left to right.
std::vector<std::string> Texts(const CRecordingDeviceContext& dc)
{
    std::vector<std::string> result;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        result.push_back(op.text);
    return result;
}

// Bar rectangles, without the outer frame (the first rectangle).
std::vector<DrawOp> Bars(const CRecordingDeviceContext& dc)
{
    std::vector<DrawOp> rects = dc.OpsOfKind(DrawOpKind::Rectangle);
    // Erasing the first element of an empty vector is undefined, hence the test. The frame comes
    // first because it is drawn before the wells.
    if (!rects.empty())
        rects.erase(rects.begin());
    return rects;
}

// A histogram given bin by bin, as the chart finds it after a Calculate.
class GivenHistogram : public CHistogramWellCalculator {
public:
    // Each bin is a value and its percentage. The bin count, minimum and step are not derived from
    // the bins; AddWell sets them.
    explicit GivenHistogram(std::vector<HistogramBin> bins) { SetBins(std::move(bins)); }
};

// A chart wired like the facade does it: one record, calculator and well draw per well.
class ChartFixture : public ::testing::Test {
protected:
    // The chart keeps only the address. manager_ is declared before chart_, so it is destroyed
    // after it.
    ChartFixture() { chart_.CalculatorManager = &manager_; }

    // Passing kMissingValue for a pair leaves that axis unset, without ticks or labels.
    void SetRanges(double minValue, double maxValue, double minPercent, double maxPercent)
    {
        manager_.MinValue = minValue;
        manager_.MaxValue = maxValue;
        manager_.MinFrequency = minPercent;
        manager_.MaxFrequency = maxPercent;
    }

    // Three owners share a well: records_ holds the record, manager_ the calculator and chart_ the
    // draw, joined by plain pointers. The returned pointer belongs to the chart and serves to
    // change the strategy afterwards.
    CHistogramWellDraw* AddWell(int role, std::vector<HistogramBin> bins, double minValue = 0.0, double step = 1.0,
                                RgbColour colour = kRed)
    {
        records_.push_back(std::make_unique<CWellCurveData>());
        records_.back()->Role = role;
        // The bins are copied, not moved, because their number is still needed two lines down.
        auto calculator = std::make_unique<GivenHistogram>(bins);
        calculator->SetRecord(records_.back().get());
        calculator->SetBinCount(static_cast<int>(bins.size()));
        calculator->SetMinValue(minValue);
        calculator->SetStep(step);
        // Ownership goes to the manager here, so the plain pointer it returns is what the draw can
        // still be given.
        CWellCalculator* added = manager_.Add(std::move(calculator));
        auto draw = std::make_unique<CHistogramWellDraw>();
        draw->SetCalculator(added);
        draw->Colour = colour;
        return static_cast<CHistogramWellDraw*>(chart_.AddWellDraw(std::move(draw)));
    }

    // The index is the order of the AddWell calls. The cast holds because AddWell is the one place
    // that fills the manager, and it adds nothing but histograms.
    CHistogramWellCalculator& Calculator(int index)
    {
        return static_cast<CHistogramWellCalculator&>(*manager_.GetCalculator(index));
    }

    void Draw() { chart_.Draw(dc_, kRect); }

    CCalculatorManager manager_;
    CDrawManager chart_;
    // Held through pointers so that a record keeps its address when the vector grows; the
    // calculators point to it.
    std::vector<std::unique_ptr<CWellCurveData>> records_;
    CRecordingDeviceContext dc_{kRect.Width(), kRect.Height()};
};

TEST_F(ChartFixture, UnsetRangesDrawTheFramesOnly)
{
    AddWell(kRoleKeyWell, {}); // no data: BinCount 0
    Draw();
    const std::vector<DrawOp> rects = dc_.OpsOfKind(DrawOpKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, kRect);
    // The whole list is compared, so the order bottom, top, left, right and the direction of each
    // line are fixed too. No further line may appear, which rules out ticks.
    EXPECT_EQ(BlackSegments(dc_), (std::vector<Segment>{{{kLeft, kBottom}, {kRight, kBottom}},
                                                        {{kLeft, kTop}, {kRight, kTop}},
                                                        {{kLeft, kBottom}, {kLeft, kTop}},
                                                        {{kRight, kBottom}, {kRight, kTop}}}));
    EXPECT_TRUE(dc_.OpsOfKind(DrawOpKind::TextOut).empty());
}

TEST_F(ChartFixture, WithoutAManagerTheChartIsAnEmptyFrame)
{
    // A chart of its own, as the fixture's is already joined to a manager.
    CDrawManager chart;
    chart.Draw(dc_, kRect);
    EXPECT_EQ(dc_.OpsOfKind(DrawOpKind::Rectangle).size(), 1u);
    EXPECT_EQ(dc_.OpsOfKind(DrawOpKind::LineTo).size(), 4u);
    EXPECT_TRUE(dc_.OpsOfKind(DrawOpKind::TextOut).empty());
}

TEST_F(ChartFixture, EachAxisTestsOnlyItsOwnRange)
{
    // The labels are fifths of the range, rounded to whole percent: 7.4, 14.8, 22.2, 29.6 and 37
    // become 7, 15, 22, 30 and 37.
    SetRanges(kMissingValue, kMissingValue, 0, 37);
    Draw();
    EXPECT_EQ(Texts(dc_), (std::vector<std::string>{"0", "7", "15", "22", "30", "37"}));
    for (const Segment& s : BlackSegments(dc_))
        EXPECT_FALSE(s.from.y == kBottom && s.to.y == kBottom + 5) << s; // no horizontal tick

    dc_.ClearOps();
    // A range running from the negative to the positive missing value counts as unset too, so only
    // the horizontal labels appear.
    SetRanges(0, 30, -kMissingValue, kMissingValue);
    Draw();
    EXPECT_EQ(Texts(dc_), (std::vector<std::string>{"5", "10", "15", "20", "25"}));
}

TEST_F(ChartFixture, HorizontalTicksDivideThePlotWidthInSixths)
{
    SetRanges(0, 30, kMissingValue, kMissingValue);
    Draw();
    const std::vector<Segment> segments = BlackSegments(dc_);
    const std::vector<DrawOp> texts = dc_.OpsOfKind(DrawOpKind::TextOut);
    ASSERT_EQ(texts.size(), 5u);
    // A sixth of 0 to 30 is 5, which is 50 pixels. The label "5" is 8 pixels wide and starts at 80
    // - 4 = 76; "10" starts at 130 - 8 = 122.
    for (int i = 1; i <= 5; ++i) {
        const int x = kLeft + 50 * i;
        EXPECT_TRUE(Contains(segments, {{x, kBottom}, {x, kBottom + 5}})) << x;
        // Centred under the tick, 3 pixels below the plot: 8 pixels per character.
        const DrawOp& label = texts[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(label.to, (CPoint{x - static_cast<int>(label.text.size()) * 4, kBottom + 3})) << label.text;
    }
    EXPECT_EQ(segments.size(), 4u + 5u); // frame lines and ticks; none at the ends
}

// Ticks fall on round values (1, 2, 2.5 or 5 times a power of ten apart, about six of
// them), placed where the value is: a reader counts in them.
TEST_F(ChartFixture, HorizontalTicksFallOnRoundValues)
{
    struct Case {
        double min, max;
        std::vector<std::string> labels;
    };
    // In each case the step is the smallest round value not below a sixth of the range: 92.83 / 6
    // is 15.5 and gives 20, 12.5 / 6 is 2.08 and gives 2.5. Ticks at the very ends are left out,
    // so 0 to 1 has neither 0 nor 1. The range across zero also checks that the middle label reads
    // plainly "0".
    const Case cases[] = {
        {0, 1, {"0.2", "0.4", "0.6", "0.8"}},
        {293.1823, 386.0117, {"300", "320", "340", "360", "380"}},
        {-0.5, 0.6, {"-0.4", "-0.2", "0", "0.2", "0.4"}},
        {1000, 1012.5, {"1002.5", "1005", "1007.5", "1010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        dc_.ClearOps();
        SetRanges(c.min, c.max, kMissingValue, kMissingValue);
        Draw();
        EXPECT_EQ(Texts(dc_), c.labels);
    }
    // 300 of 293.1823..386.0117 on the 300 pixels of the plot: 22 pixels in.
    dc_.ClearOps();
    SetRanges(293.1823, 386.0117, kMissingValue, kMissingValue);
    Draw();
    EXPECT_TRUE(Contains(BlackSegments(dc_), {{kLeft + 22, kBottom}, {kLeft + 22, kBottom + 5}}));
}

TEST_F(ChartFixture, VerticalTicksAndLabels)
{
    SetRanges(kMissingValue, kMissingValue, 0, 37);
    Draw();
    const std::vector<Segment> segments = BlackSegments(dc_);
    // Major ticks stand at fifths of the 260 pixels, 52 apart, and are 6 pixels long; the minor
    // ones are 4 long.
    for (int d : {0, 52, 104, 156, 208, 260})
        EXPECT_TRUE(Contains(segments, {{kLeft, kBottom - d}, {kLeft - 6, kBottom - d}})) << d;
    // Minor ticks every 10.4 pixels, truncated, skipping the major ones.
    for (int d : {10, 20, 31, 41, 62, 249})
        EXPECT_TRUE(Contains(segments, {{kLeft, kBottom - d}, {kLeft - 4, kBottom - d}})) << d;
    EXPECT_FALSE(Contains(segments, {{kLeft, kBottom - 52}, {kLeft - 4, kBottom - 52}}));
    // 25 steps of 10.4 pixels make 26 positions. Six of them are major, which leaves 20 minor
    // ticks beside the four frame lines.
    EXPECT_EQ(segments.size(), 4u + 20u + 6u);

    const std::vector<DrawOp> texts = dc_.OpsOfKind(DrawOpKind::TextOut);
    ASSERT_EQ(texts.size(), 6u);
    // Right-aligned 6 pixels left of the axis, centred on the tick (16 pixels high).
    EXPECT_EQ(texts[0].to, (CPoint{kLeft - 8 - 6, kBottom - 8}));
    // The third label is "15", two characters or 16 pixels wide, so it starts at x = 8; its tick
    // is two major steps up.
    EXPECT_EQ(texts[2].to, (CPoint{kLeft - 16 - 6, kBottom - 8 - 104}));
}

TEST_F(ChartFixture, BarsShareTheirEdges)
{
    // 7 values over 300 pixels: centres at fractional pixels, half width 21.
    SetRanges(0, 7, 0, 50);
    // With 50 as the top, one percent is 5.2 pixels: 10 is 52 high and starts at y = 228, 50 fills
    // the plot, 25 starts at 150 and 5 at 254.
    AddWell(kRoleKeyWell, {{0.5, 10}, {1.5, 50}, {2.5, 25}, {3.5, 5}});
    Draw();
    const std::vector<DrawOp> bars = Bars(dc_);
    ASSERT_EQ(bars.size(), 4u);
    // Truncated centres 51, 94, 137, 180: each bar ends at centre + 21 and the next starts there.
    EXPECT_EQ(bars[0].rect, (CRect{30, 228, 72, kBottom}));
    // Taking centre minus 21 for the left edge would give 73 and leave a gap of one pixel after
    // the first bar. Starting at the previous bar's right edge, 51 + 21 = 72, closes it.
    EXPECT_EQ(bars[1].rect, (CRect{72, kTop, 115, kBottom}));
    EXPECT_EQ(bars[2].rect, (CRect{115, 150, 158, kBottom}));
    EXPECT_EQ(bars[3].rect, (CRect{158, 254, 201, kBottom}));
    for (const DrawOp& bar : bars) {
        EXPECT_EQ(bar.brush.colour, kRed);
        EXPECT_EQ(bar.pen, SolidPen{}); // outlined with the pen in place
    }
    // The bars are filled with a brush of their own, and the earlier one must be back in place
    // afterwards.
    EXPECT_EQ(dc_.CurrentBrush(), SolidBrush{});
}

TEST_F(ChartFixture, WellsAreDrawnBeforeTheAxes)
{
    SetRanges(0, 7, 0, 50);
    AddWell(kRoleKeyWell, {{0.5, 10}});
    Draw();
    const std::vector<DrawOp>& ops = dc_.Ops();
    // Starts at the second operation because the first is the outer frame, which is a rectangle as
    // well.
    const auto bar = std::find_if(ops.begin() + 1, ops.end(),
                                  [](const DrawOp& op) { return op.kind == DrawOpKind::Rectangle; });
    const auto firstLine =
        std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) { return op.kind == DrawOpKind::LineTo; });
    EXPECT_LT(bar - ops.begin(), firstLine - ops.begin());
    // The bar's interior shows in the picture.
    EXPECT_EQ(dc_.GetPixel(50, 270), kRed);
}

TEST_F(ChartFixture, OnlyTheFirstBinCountBinsAreDrawn)
{
    SetRanges(0, 10, 0, 50);
    AddWell(kRoleKeyWell, {{0.5, 1}, {1.5, 2}, {2.5, 3}, {3.5, 4}, {4.5, 5}, {5.5, 6}, {6.5, 7}, {7.5, 8},
                           {8.5, 9}, {9.5, 10}});
    Calculator(0).SetBinCount(5);
    Draw();
    EXPECT_EQ(Bars(dc_).size(), 5u);
    // A bin count beyond the bins held draws what there is.
    dc_.ClearOps();
    // More than the ten bins held: the loop has to stop at the end of the vector as well as at the
    // count.
    Calculator(0).SetBinCount(50);
    Draw();
    EXPECT_EQ(Bars(dc_).size(), 10u);
}

TEST_F(ChartFixture, UnusedWellsAndWellsWithoutBinsDrawNothing)
{
    SetRanges(0, 10, 0, 50);
    // The first well has a bin but is unused, the third has a bin but its count is set to 0 below.
    // Only the middle one may leave a bar.
    AddWell(kRoleUnused, {{1, 10}}, 0, 1, kRed);
    AddWell(kRoleCorrected, {{2, 10}}, 0, 1, kGreen);
    AddWell(kRoleKeyWell, {{3, 10}}, 0, 1, kBlue);
    Calculator(2).SetBinCount(0);
    Draw();
    const std::vector<DrawOp> bars = Bars(dc_);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].brush.colour, kGreen);
}

TEST_F(ChartFixture, PolylineWithMarkers)
{
    SetRanges(0, 10, 0, 50);
    CHistogramWellDraw* well = AddWell(kRoleKeyWell, {{1, 10}, {2, 50}, {3, 25}});
    // The strategy is a shared object that the well merely points to, so changing the style means
    // setting another pointer.
    well->Strategy = CHistogramDrawLine::Instance();
    Draw();
    // X(v) = 30 + 30 v; Y(p) = 280 - 5.2 p.
    EXPECT_EQ(SegmentsWithPen(dc_, {2, kRed}),
              (std::vector<Segment>{{{60, 228}, {90, 20}}, {{90, 20}, {120, 150}}}));
    const std::vector<DrawOp> markers = dc_.OpsOfKind(DrawOpKind::FillSolidRect);
    ASSERT_EQ(markers.size(), 3u);
    // Six pixels centred on the point: (60, 228) gives 57 to 63 and 225 to 231. The next marker,
    // on a point at the top edge, reaches up to 17 and is not cut off at the plot's top of 20.
    EXPECT_EQ(markers[0].rect, (CRect{57, 225, 63, 231}));
    EXPECT_EQ(markers[1].rect, (CRect{87, 17, 93, 23}));
    for (const DrawOp& marker : markers) {
        EXPECT_EQ(marker.rect.Width(), 6);
        EXPECT_EQ(marker.rect.Height(), 6);
        EXPECT_EQ(marker.colour, kRed);
    }
    EXPECT_EQ(Bars(dc_).size(), 0u);
    EXPECT_EQ(dc_.CurrentPen(), SolidPen{});
}

TEST_F(ChartFixture, PolylineOfOneBinIsOnlyItsMarker)
{
    SetRanges(0, 10, 0, 50);
    // A single bin offers no second point to draw a line to. Its marker is centred at x = 30 + 30
    // * 5 = 180 and y = 280 - 5.2 * 20 = 176.
    AddWell(kRoleKeyWell, {{5, 20}})->Strategy = CHistogramDrawLine::Instance();
    Draw();
    EXPECT_TRUE(SegmentsWithPen(dc_, {2, kRed}).empty());
    ASSERT_EQ(dc_.OpsOfKind(DrawOpKind::FillSolidRect).size(), 1u);
    EXPECT_EQ(dc_.GetPixel(180, 176), kRed); // (180, 176) is the point itself
}

TEST_F(ChartFixture, BothStylesInOnePicture)
{
    SetRanges(0, 10, 0, 50);
    // The style is chosen per well, not per chart. Two wells of two bins as lines give one segment
    // and two markers each, hence four markers, and the third well gives the two bars.
    AddWell(kRoleKeyWell, {{1, 10}, {2, 20}}, 0, 1, kRed)->Strategy = CHistogramDrawLine::Instance();
    AddWell(kRoleCorrected, {{1, 30}, {2, 40}}, 0, 1, kGreen)->Strategy = CHistogramDrawLine::Instance();
    AddWell(kRoleCorrected, {{5, 10}, {6, 5}}, 0, 1, kBlue);
    Draw();
    EXPECT_EQ(SegmentsWithPen(dc_, {2, kRed}).size(), 1u);
    EXPECT_EQ(SegmentsWithPen(dc_, {2, kGreen}).size(), 1u);
    EXPECT_EQ(dc_.OpsOfKind(DrawOpKind::FillSolidRect).size(), 4u);
    const std::vector<DrawOp> bars = Bars(dc_);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].brush.colour, kBlue);
}

TEST_F(ChartFixture, EqualValuesAndUnsetRangesDrawWithoutOverflow)
{
    // All data equal: empty value range; wells with bins but unset percentages.
    SetRanges(4, 4, kMissingValue, kMissingValue);
    // With minimum and maximum equal, a plain scale would divide by zero. Values such as 1e300 lie
    // far beyond int, and converting such a double to int is undefined in C++, so pixels must be
    // limited before the conversion.
    AddWell(kRoleKeyWell, {{4, 100}}, 4, 1e-300);
    AddWell(kRoleCorrected, {{1e300, 3e38}}, -1e300, 1e300)->Strategy = CHistogramDrawLine::Instance();
    Draw();
    const std::vector<DrawOp> bars = Bars(dc_);
    ASSERT_EQ(bars.size(), 1u);
    // An empty range puts each value at the middle, (30 + 330) / 2 = 180. The tiny step adds no
    // width to the left.
    EXPECT_EQ(bars[0].rect.left, (kLeft + kRight) / 2); // the middle of the empty value range
    EXPECT_EQ(dc_.OpsOfKind(DrawOpKind::FillSolidRect).size(), 1u);
}

TEST(HistogramWellDraw, StartsWithARandomColourAndTheSharedBars)
{
    // The colour is random, so one draw would prove little; twenty are tried. A limit of 254 per
    // channel keeps the colour from being pure white.
    for (int i = 0; i < 20; ++i) {
        const CHistogramWellDraw draw;
        EXPECT_LE(RedOf(draw.Colour), 254);
        EXPECT_LE(GreenOf(draw.Colour), 254);
        EXPECT_LE(BlueOf(draw.Colour), 254);
        EXPECT_EQ(draw.Strategy, CHistogramDrawDefault::Instance());
        EXPECT_EQ(draw.Calculator, nullptr);
        EXPECT_EQ(draw.HorizontalAxis, nullptr);
    }
    // The same pointer each time, which lets wells share a strategy and lets a style be recognised
    // by comparing addresses.
    EXPECT_EQ(CHistogramDrawLine::Instance(), CHistogramDrawLine::Instance());
}

TEST(HistogramDrawStrategy, MissingWellsDrawNothing)
{
    CRecordingDeviceContext dc(10, 10);
    // Covers both gaps: a strategy called with no well at all, and below a well that has no
    // calculator. Neither may record an operation.
    CHistogramDrawDefault::Instance()->Draw(nullptr, dc, {0, 0, 10, 10});
    CHistogramDrawLine::Instance()->Draw(nullptr, dc, {0, 0, 10, 10});
    CHistogramWellDraw withoutCalculator;
    withoutCalculator.Draw(dc, {0, 0, 10, 10});
    EXPECT_TRUE(dc.Ops().empty());
}

} // namespace

namespace {

// Fills a part of the plot, as bars would.
class CBlockDraw final : public CWellDraw {
public:
    // The block is given in pixels of the context, and Draw ignores the chart's rectangle, so a
    // test decides exactly which part of the plot is covered.
    explicit CBlockDraw(CRect block) : block_(block) {}
    void Draw(IDeviceContext& dc, const CRect&) override { dc.FillSolidRect(block_, MakeRgb(200, 30, 30)); }

private:
    CRect block_;
};

// Takes the first white fill narrower than 200 pixels for the legend's background; in a chart 360
// wide this passes over a white fill of the full width. Without a match the rectangle is empty.
CRect LegendBox(const CRecordingDeviceContext& dc)
{
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::FillSolidRect))
        if (op.colour == kWhite && op.rect.Width() < 200)
            return op.rect;
    return {};
}

} // namespace

// The legend goes where it hides the least of the wells' drawing: the top right corner
// when that is free, else along the top to the left, else lower down.
TEST(ChartLegend, TakesThePlaceThatHidesTheFewestBars)
{
    const CRect rect{0, 0, 360, 300};
    // Each call builds its own chart and context, so no blocks carry over. The chart ends with the
    // call, while the returned context still holds the recording.
    const auto draw = [&](const std::vector<CRect>& blocks) {
        CDrawManager chart;
        for (const CRect& block : blocks)
            chart.AddWellDraw(std::make_unique<CBlockDraw>(block));
        chart.Legend = {{"W1", kBlack}, {"塔1", kBlack}, {"文10-3", kBlack}};
        auto dc = std::make_unique<CRecordingDeviceContext>(rect.right, rect.bottom);
        chart.Draw(*dc, rect);
        return dc;
    };
    // Asked of a bare chart with neither wells nor legend, so the checks rely on the plot area
    // depending on the rectangle alone.
    const CRect plot = CDrawManager().PlotArea(rect);
    const CRect free = LegendBox(*draw({}));
    EXPECT_EQ(free.right, plot.right - 4) << "top right when nothing is drawn there";
    EXPECT_EQ(free.top, plot.top + 4);

    // Covers the right half at full height. Room remains at the top left, so the legend has to
    // move sideways and keep its height.
    const CRect rightBars{plot.left + plot.Width() / 2, plot.top, plot.right, plot.bottom};
    const CRect moved = LegendBox(*draw({rightBars}));
    EXPECT_FALSE(moved.Intersects(rightBars)) << moved.left << ".." << moved.right;
    EXPECT_EQ(moved.top, plot.top + 4);

    // Covers the top third over the whole width, so that no place along the top is free and moving
    // sideways cannot help.
    const CRect topBars{plot.left, plot.top, plot.right, plot.top + plot.Height() / 3};
    const CRect lower = LegendBox(*draw({topBars}));
    EXPECT_FALSE(lower.Intersects(topBars)) << "below the tall bars";
}
