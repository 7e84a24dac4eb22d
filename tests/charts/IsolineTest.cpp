/*
 * Checks how DrawContours turns a value range into level lines on a device context, and that the
 * real network behind it yields lines fit to draw. Each pass test fills a ContourPassInput, runs
 * the pass against one of two IIsoline doubles, then compares what the double stored or what the
 * context recorded with the expected result. The scripted double isolates the pass's own
 * arithmetic and drawing; the recording one forwards to a CIsoline, so the geometry can be checked
 * against its mesh. The fixture's context keeps its operations from pass to pass, so a loop that
 * inspects the drawing of each pass clears it first.
 */
#include "charts/ContourPass.h"
#include "charts/Isoline.h"
#include "charts/IsolineFactory.h"
#include "engine/CalculatorManager.h"
#include "host/draw/RecordingDeviceContext.h"
#include "host/tin/TriangulatedNetwork.h"

#include "tests/host/tin/LevelLineChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace host;

namespace {

using namespace CurveStandardSpace;

// Stands in for the network: records what the pass asks and hands out fixed lines.
class ScriptedIsoline final : public IIsoline {
public:
    void AddPoint(double, double, double) override {}
    void TrimByRect(double left, double right, double top, double bottom) override
    {
        // The arguments arrive as left, right, top, bottom but the rectangle is filled as left,
        // top, right, bottom: a call with (60, 260, 20, 180) is stored as {60, 20, 260, 180}.
        trims.push_back({left, top, right, bottom});
    }
    void GenTINData() override { ++triangulations; }
    void GenIsolines(double level, IsolineList& lines) override
    {
        levels.push_back(level);
        // Appends the same script at every level, so a test that wants it drawn once has to ask
        // for a single level.
        lines.insert(lines.end(), script.begin(), script.end());
    }

    IsolineList script;
    int triangulations = 0;
    std::vector<tin::Rect> trims;
    std::vector<double> levels;
};

// The real network, with every level's lines kept for inspection.
class RecordedIsoline final : public IIsoline {
public:
    void Clear() override { network.Clear(); }
    void AddPoint(double x, double y, double z) override { network.AddPoint(x, y, z); }
    void TrimByRect(double left, double right, double top, double bottom) override
    {
        network.TrimByRect(left, right, top, bottom);
    }
    void GenTINData() override { network.GenTINData(); }
    void GenIsolines(double level, IsolineList& lines) override
    {
        network.GenIsolines(level, lines);
        // Copies the whole list after the call, so an entry holds one level's lines only when the
        // caller passed in an empty list.
        traced.push_back({level, lines});
    }

    struct Level {
        double level;
        IsolineList lines;
    };
    CIsoline network;
    std::vector<Level> traced;
};

class ContourPassTest : public testing::Test {
protected:
    ContourPassTest()
    {
        // With this extent set the pass goes ahead. The levels do not depend on it: they are
        // expected from the input's low and high alone.
        calculator.MinValue = 1000.0;
        calculator.MaxValue = 2000.0;
    }

    ContourPassInput Input(double low, double high, int divisor, double scale = 1.0) const
    {
        // The aggregate is filled by position, and scale comes before divisor here although the
        // parameters have them the other way round.
        return {&calculator, plot, low, high, scale, divisor, {}};
    }

    std::vector<DrawOp> Lines() const
    {
        std::vector<DrawOp> ops;
        for (const DrawOp& op : dc.Ops()) {
            if (op.kind == DrawOpKind::MoveTo || op.kind == DrawOpKind::LineTo)
                ops.push_back(op);
        }
        return ops;
    }

    CCalculatorManager calculator;
    CRect plot{60, 20, 260, 180};
    CRecordingDeviceContext dc{400, 300};
};

struct DivisorCase {
    int divisor;
    std::vector<double> levels; // fractions of the way from low to high
};

class ContourLevelsTest : public ContourPassTest, public testing::WithParamInterface<DivisorCase> {};

TEST_P(ContourLevelsTest, DrawsTheLevelsUpToTheLastButOne)
{
    ScriptedIsoline isoline;
    DrawContours(dc, isoline, Input(10.0, 70.0, GetParam().divisor));
    // Divisors 0 to 2 give no level, yet the pass still triangulates and trims once.
    EXPECT_EQ(isoline.triangulations, 1);
    ASSERT_EQ(isoline.trims.size(), 1u);
    EXPECT_EQ(isoline.trims[0].left, 60.0);
    EXPECT_EQ(isoline.trims[0].right, 260.0);
    EXPECT_EQ(isoline.trims[0].top, 20.0);
    EXPECT_EQ(isoline.trims[0].bottom, 180.0);
    ASSERT_EQ(isoline.levels.size(), GetParam().levels.size());
    for (std::size_t i = 0; i < isoline.levels.size(); ++i)
        EXPECT_NEAR(isoline.levels[i], 10.0 + 60.0 * GetParam().levels[i], 1e-12);
}

// Divisor d gives low + k * (high - low) / d for k from 1 to d - 2. From 10 to 70 with divisor 10
// the step is 6: levels 16, 22 and so on to 58, while 64 is left out.
INSTANTIATE_TEST_SUITE_P(Isoline, ContourLevelsTest,
                         testing::Values(DivisorCase{0, {}}, DivisorCase{1, {}}, DivisorCase{2, {}},
                                         DivisorCase{3, {1.0 / 3.0}},
                                         DivisorCase{10, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}},
                                         DivisorCase{20, {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55,
                                                          0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9}}));

TEST_F(ContourPassTest, DrawsNothingWithoutDataToContour)
{
    CCalculatorManager unplaced; // no well with a position: X extent unset
    unplaced.MaxValue = 5.0;
    struct Case {
        std::string name;
        ContourPassInput input;
    };
    // The scaled span is divided by the scale before it is judged: 0.005 / 100 is 0.00005, below
    // the limit of 0.0001.
    const Case cases[] = {
        {"no calculator", {nullptr, plot, 0.0, 100.0, 1.0, 20, {}}},
        {"X extent unset", {&unplaced, plot, 0.0, 100.0, 1.0, 20, {}}},
        {"all values equal", Input(42.0, 42.0, 20)},
        {"span below 0.0001 unscaled", Input(0.0, 0.005, 20, 100.0)},
        {"span not a number", Input(0.0, std::nan(""), 20)},
    };
    for (const Case& c : cases) {
        ScriptedIsoline isoline;
        // A line that could be drawn, so a pass that wrongly went ahead would also leave
        // operations in the context.
        isoline.script = {{{{1, 1}, {5, 5}}, false}};
        DrawContours(dc, isoline, c.input);
        EXPECT_EQ(isoline.triangulations, 0) << c.name;
        EXPECT_TRUE(isoline.levels.empty()) << c.name;
    }
    // The context is not cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(dc.Ops().empty());

    ScriptedIsoline scaled;
    DrawContours(dc, scaled, Input(0.0, 0.02, 3, 100.0));
    EXPECT_EQ(scaled.levels.size(), 1u) << "a span of 0.0002 unscaled is contoured";
}

TEST_F(ContourPassTest, DrawsEachLineThroughItsTruncatedPoints)
{
    ScriptedIsoline isoline;
    // The empty line is marked closed to show that closing needs a first point to return to. In
    // the last line, -3.7 becomes -3 and -0.4 becomes 0, where rounding down would give -4 and -1.
    isoline.script = {
        {{{0, 0}, {10, 0}, {20, 5}, {20, 15}, {10, 20}, {0, 10}}, true},
        {{{30, 0}, {40, 0}, {50, 5}, {50, 15}, {40, 20}, {30, 10}}, false},
        {{}, true},
        {{{10.9, -0.4}, {-3.7, 99.99}}, false},
    };
    // Divisor 3 asks for one level, so the script is drawn exactly once.
    DrawContours(dc, isoline, Input(0.0, 1.0, 3));
    const auto ops = Lines();
    std::vector<std::pair<DrawOpKind, CPoint>> drawn;
    for (const DrawOp& op : ops)
        drawn.emplace_back(op.kind, op.to);
    using K = DrawOpKind;
    const std::vector<std::pair<DrawOpKind, CPoint>> expected{
        {K::MoveTo, {0, 0}},   {K::LineTo, {10, 0}},  {K::LineTo, {20, 5}},  {K::LineTo, {20, 15}},
        {K::LineTo, {10, 20}}, {K::LineTo, {0, 10}},  {K::LineTo, {0, 0}},   // closed: six segments
        {K::MoveTo, {30, 0}},  {K::LineTo, {40, 0}},  {K::LineTo, {50, 5}},  {K::LineTo, {50, 15}},
        {K::LineTo, {40, 20}}, {K::LineTo, {30, 10}},                        // open: five
        {K::MoveTo, {10, 0}},  {K::LineTo, {-3, 99}},                        // truncated toward zero
    };
    EXPECT_EQ(drawn, expected);
    for (const DrawOp& op : ops)
        EXPECT_EQ(op.pen, SolidPen{}) << "the pass draws with the pen it finds";
}

using Surface = std::function<double(double, double)>;

// The map's isoline samples: a grid every `step` pixels from the plot's corner, the last
// column and row clamped onto the border (so border samples repeat), optionally with
// samples one step beyond the plot as the residual map adds them.
void AddMapSamples(IIsoline& isoline, const CRect& plot, int step, const Surface& surface, bool beyond)
{
    const int width = plot.Width();
    const int height = plot.Height();
    // Runs one index past the quotient. At step 10 a width of 200 gives columns 0 to 21, the last
    // at 210 or clamped to 200 again; at step 30 the extra column is what reaches the border,
    // since 180 falls short of it.
    for (int a = 0; a <= width / step + 1; ++a) {
        for (int b = 0; b <= height / step + 1; ++b) {
            const int xi = beyond ? a * step : std::min(a * step, width);
            const int yj = beyond ? b * step : std::min(b * step, height);
            const double x = plot.left + xi;
            const double y = plot.top + yj;
            isoline.AddPoint(x, y, surface(x, y));
        }
    }
}

TEST_F(ContourPassTest, RadialBumpGivesClosedRingsOnTheirLevelsInsideThePlot)
{
    // Centred on the plot's middle (160, 100). The value falls to 10, the lowest level, about 64
    // pixels out, within the 80 pixels to the top and bottom borders.
    auto bump = [](double x, double y) {
        return 100.0 * std::exp(-((x - 160) * (x - 160) + (y - 100) * (y - 100)) / 1800.0);
    };
    for (bool beyond : {false, true}) {
        RecordedIsoline isoline;
        isoline.Clear();
        AddMapSamples(isoline, plot, 10, bump, beyond);
        dc.ClearOps();
        DrawContours(dc, isoline, Input(0.0, 100.0, 10));
        ASSERT_EQ(isoline.traced.size(), 8u);
        for (const auto& [level, lines] : isoline.traced) {
            const tin::TriangleMesh& mesh = isoline.network.Network().Mesh();
            tin::testing::ExpectOnLevel(mesh, lines, level);
            tin::testing::ExpectCleanSegments(lines);
            // Levels from 10 % up stay well inside the plot, each one ring round the top.
            ASSERT_EQ(lines.size(), 1u) << level;
            EXPECT_TRUE(lines[0].GetClosed()) << level;
        }
        for (const DrawOp& op : Lines()) {
            EXPECT_GE(op.to.x, plot.left);
            EXPECT_LE(op.to.x, plot.right);
            EXPECT_GE(op.to.y, plot.top);
            EXPECT_LE(op.to.y, plot.bottom);
        }
    }
}

TEST_F(ContourPassTest, LinesCrossingTheBorderStopAtIt)
{
    // A tilted plane, sampled beyond the plot on every side.
    auto plane = [](double x, double y) { return 0.5 * x + 0.25 * y; };
    RecordedIsoline isoline;
    for (double x = 0; x <= 320; x += 13)
        for (double y = 0; y <= 240; y += 11)
            isoline.AddPoint(x, y, plane(x, y));
    // The plane rises in x and y, so these corners hold its least and greatest values in the plot,
    // 35 and 175. The levels run from 42 to 161 in steps of 7, and a straight line at any of them
    // has to leave through the border.
    DrawContours(dc, isoline, Input(plane(60, 20), plane(260, 180), 20));
    ASSERT_EQ(isoline.traced.size(), 18u);
    for (const auto& [level, lines] : isoline.traced) {
        tin::testing::ExpectOnLevel(isoline.network.Network().Mesh(), lines, level);
        for (const tin::LevelLine& line : lines) {
            EXPECT_FALSE(line.GetClosed());
            // Tests the points before truncation: one at x 260.4 would be drawn at 260 but fails
            // here.
            for (const tin::Point2D& p : line.points) {
                EXPECT_GE(p.x, plot.left);
                EXPECT_LE(p.x, plot.right);
                EXPECT_GE(p.y, plot.top);
                EXPECT_LE(p.y, plot.bottom);
            }
        }
    }
}

TEST_F(ContourPassTest, LevelsExactlyAtSampleValuesGiveNoDuplicateSegments)
{
    // Integer values on the sample grid; with low 0, high 30 and divisor 3 the level 10
    // falls exactly on many samples.
    auto terraces = [](double x, double y) { return std::floor((x - 60) / 10) + std::floor((y - 20) / 20); };
    // The y term changes every 20 pixels while the rows are 10 apart, so neighbouring rows share
    // values and whole mesh edges can lie on level 10, where two triangles meet on the same
    // segment.
    RecordedIsoline isoline;
    AddMapSamples(isoline, plot, 10, terraces, false);
    DrawContours(dc, isoline, Input(0.0, 30.0, 3));
    ASSERT_EQ(isoline.traced.size(), 1u);
    // Compared exactly, because a level slightly off 10 would miss the sample values and no longer
    // exercise this case.
    EXPECT_EQ(isoline.traced[0].level, 10.0);
    // Without a line the two checks below would have nothing to examine.
    EXPECT_FALSE(isoline.traced[0].lines.empty());
    tin::testing::ExpectCleanSegments(isoline.traced[0].lines);
    tin::testing::ExpectOnLevel(isoline.network.Network().Mesh(), isoline.traced[0].lines, 10.0);
}

TEST_F(ContourPassTest, DegenerateSamplesDrawNothing)
{
    struct Case {
        std::string name;
        std::vector<tin::Point3D> points;
        double low;
        double high;
    };
    const Case cases[] = {
        {"no points", {}, 0, 10},
        {"two points", {{70, 30, 0}, {200, 100, 10}}, 0, 10},
        {"collinear", {{70, 30, 0}, {100, 60, 5}, {130, 90, 10}, {160, 120, 2}}, 0, 10},
        {"one place repeated", {{70, 30, 0}, {70, 30, 10}, {70, 30, 5}}, 0, 10},
        {"levels outside the data", {{70, 30, 0}, {200, 30, 1}, {70, 150, 2}, {200, 150, 3}}, 50, 90},
        {"all outside the plot", {{0, 0, 0}, {50, 0, 10}, {0, 10, 5}, {50, 10, 3}}, 0, 10},
    };
    for (const Case& c : cases) {
        RecordedIsoline isoline;
        for (const tin::Point3D& p : c.points)
            isoline.AddPoint(p.x, p.y, p.z);
        dc.ClearOps();
        DrawContours(dc, isoline, Input(c.low, c.high, 20));
        // The level count follows from the divisor alone, 20 giving 18, so each level is still
        // requested when the samples cannot produce a line.
        EXPECT_EQ(isoline.traced.size(), 18u) << c.name;
        EXPECT_TRUE(Lines().empty()) << c.name;
    }
}

TEST(IsolineFactory, CreatesAFreshNetworkEachTime)
{
    std::unique_ptr<IIsolineFactory> factory = std::make_unique<CIsolineFactory>();
    std::unique_ptr<IIsoline> first = factory->CreateIsoline();
    std::unique_ptr<IIsoline> second = factory->CreateIsoline();
    ASSERT_NE(dynamic_cast<CIsoline*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());

    // Clear makes the object reusable for a new set of points.
    for (int round = 0; round < 2; ++round) {
        first->Clear();
        first->AddPoint(0, 0, 0);
        // The height equals x at all four corners, so level 5 is the line x = 5 whichever diagonal
        // splits the square.
        first->AddPoint(10, 0, 10);
        first->AddPoint(0, 10, 0);
        first->AddPoint(10, 10, 10);
        first->GenTINData();
        first->TrimByRect(0, 10, 0, 10);
        // Starts with a line already in the list; the traced one must land behind it at index 1.
        IsolineList lines{{{{-1, -1}}, false}};
        first->GenIsolines(5.0, lines);
        ASSERT_EQ(lines.size(), 2u) << "the new lines are appended";
        for (const tin::Point2D& p : lines[1].points)
            EXPECT_DOUBLE_EQ(p.x, 5.0);
    }
    // Both rounds add the same four corners and the count stays at four. The unchecked cast relies
    // on the dynamic_cast asserted above.
    EXPECT_EQ(static_cast<CIsoline*>(first.get())->Network().PointCount(), 4);
}

} // namespace
