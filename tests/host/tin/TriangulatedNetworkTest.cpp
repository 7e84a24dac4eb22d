/*
 * Checks the triangulated network from outside: points go in, Triangulate builds the mesh,
 * TrimByRect optionally cuts it, and TraceLevelLines reads lines off the result. The surfaces are
 * functions with known answers, such as planes, a round bump and shapes with vertices exactly on a
 * level, so that area, position and number of lines can be predicted. Mesh and lines are then
 * judged by geometry, partly through the shared level line checks, and not by the order of
 * triangles or points. Points added after Triangulate discard the network, so the tests add all
 * their points first.
 */
#include "host/tin/TriangulatedNetwork.h"

#include "tests/host/tin/LevelLineChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace host;

namespace {

using tin::LevelLine;
using tin::Point2D;
using tin::Point3D;
using tin::Rect;
using tin::TriangulatedNetwork;
using tin::testing::ExpectCleanSegments;

using Surface = std::function<double(double, double)>;

// Places columns * rows points with the first one at the origin, so the far corner is at ((columns
// - 1) * step, (rows - 1) * step): 21 by 21 points with step 5 span 0..100.
void AddGrid(TriangulatedNetwork& network, int columns, int rows, double step, const Surface& surface)
{
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j)
            network.AddPoint({i * step, j * step, surface(i * step, j * step)});
    }
}

void AddScattered(TriangulatedNetwork& network, int count, double size, const Surface& surface)
{
    // The fixed seed makes each call draw the same sequence, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, size);
    for (int k = 0; k < count; ++k) {
        // x and y are drawn in separate statements because the order in which function arguments
        // are evaluated is unspecified; drawing both inside one call could swap them between
        // compilers.
        const double x = place(random);
        const double y = place(random);
        network.AddPoint({x, y, surface(x, y)});
    }
}

// Has its top of 100 at (50, 50) and falls off equally in all directions. A level L lies at radius
// sqrt(800 * ln(100 / L)), about 35.9 for level 20, so that ring closes well inside the square
// 0..100.
double Bump(double x, double y)
{
    return 100.0 * std::exp(-((x - 50.0) * (x - 50.0) + (y - 50.0) * (y - 50.0)) / 800.0);
}

// Judges the lines against the network's present mesh, so it has to be called before the network
// is trimmed, cleared or given more points.
void ExpectOnLevel(const TriangulatedNetwork& network, const std::vector<LevelLine>& lines, double level)
{
    tin::testing::ExpectOnLevel(network.Mesh(), lines, level);
}

// Adds up half the absolute cross product per triangle, so the winding of the triangles doesn't
// matter. Overlapping triangles count twice and gaps are missing, which is why comparing the sum
// with a known area tests the covering.
double MeshArea(const tin::TriangleMesh& mesh)
{
    double area = 0.0;
    for (const auto& t : mesh.triangles) {
        const Point3D& a = mesh.vertices[static_cast<std::size_t>(t[0])];
        const Point3D& b = mesh.vertices[static_cast<std::size_t>(t[1])];
        const Point3D& c = mesh.vertices[static_cast<std::size_t>(t[2])];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    return area;
}

// The name becomes part of the test's name, so it must be unique within the suite and consist of
// letters, digits and underscores.
struct DegenerateInput {
    std::string name;
    std::vector<Point3D> points;
};

class DegenerateInputTest : public testing::TestWithParam<DegenerateInput> {};

TEST_P(DegenerateInputTest, GivesNoTrianglesAndNoLines)
{
    TriangulatedNetwork network;
    for (const Point3D& p : GetParam().points)
        network.AddPoint(p);
    network.Triangulate();
    // Trimming a mesh without triangles is part of the check: it must leave the mesh empty and not
    // fail.
    network.TrimByRect({-10, -10, 10, 10});
    EXPECT_TRUE(network.Mesh().triangles.empty());
    for (double level : {0.0, 0.5, 1.0, 2.0})
        EXPECT_TRUE(network.TraceLevelLines(level).empty());
}

// NaN compares false with everything, itself included, so range tests and duplicate searches may
// behave unexpectedly on it. These values serve as coordinates, as heights and as levels.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// None of these inputs has three usable points off one line. In three_as_two the place (0, 0)
// comes three times, once as -0.0, which equals 0.0, so two places remain. In non_finite three of
// the five points have a NaN or an infinity in x, y or z, which leaves two.
INSTANTIATE_TEST_SUITE_P(
    Tin, DegenerateInputTest,
    testing::Values(DegenerateInput{"no_points", {}}, DegenerateInput{"one_point", {{0, 0, 1}}},
                    DegenerateInput{"two_points", {{0, 0, 0}, {1, 1, 2}}},
                    DegenerateInput{"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 0}, {-1, -1, 2}}},
                    DegenerateInput{"three_as_two", {{0, 0, 0}, {1, 0, 2}, {0, 0, 2}, {-0.0, 0, 1}}},
                    DegenerateInput{"non_finite", {{0, 0, 0}, {1, 0, 2}, {kNaN, 1, 1}, {0, kInf, 1}, {1, 1, kNaN}}}),
    [](const auto& info) { return info.param.name; });

// Five points at three places must give one triangle. The later values 9 and -9 must not show up
// in the vertices, neither as replacements nor averaged in.
TEST(TriangulatedNetwork, RepeatedPlaceKeepsTheFirstValue)
{
    TriangulatedNetwork network;
    network.AddPoint({0, 0, 1});
    network.AddPoint({4, 0, 1});
    network.AddPoint({0, 4, 1});
    network.AddPoint({0, 0, 9});
    network.AddPoint({4, 0, -9});
    network.Triangulate();
    ASSERT_EQ(network.Mesh().triangles.size(), 1u);
    for (const Point3D& v : network.Mesh().vertices)
        EXPECT_EQ(v.z, 1.0);
    EXPECT_TRUE(network.TraceLevelLines(1.0).empty()) << "a flat triangle has no level line";
}

TEST(TriangulatedNetwork, TrimmingKeepsTheSurfaceAndOnlyTheRectangle)
{
    // A plane is reproduced exactly by linear interpolation, apart from rounding. A vertex created
    // by cutting a triangle must therefore still satisfy the formula, wherever the cut falls.
    auto plane = [](double x, double y) { return 2.0 * x - 3.0 * y + 1.0; };
    TriangulatedNetwork network;
    AddScattered(network, 300, 100.0, plane);
    // The four corners make the convex hull the full square. Scattered points alone would leave
    // uncovered strips along the border and the area would fall short of 10000.
    network.AddPoint({0, 0, plane(0, 0)});
    network.AddPoint({100, 0, plane(100, 0)});
    network.AddPoint({0, 100, plane(0, 100)});
    network.AddPoint({100, 100, plane(100, 100)});
    network.Triangulate();
    EXPECT_NEAR(MeshArea(network.Mesh()), 100.0 * 100.0, 1e-6);

    // Given with top below bottom, as in pixel coordinates turned upside down.
    network.TrimByRect({12.5, 80.25, 61.0, 33.0});
    // The width is 61 - 12.5 = 48.5 and the height 80.25 - 33 = 47.25. The rectangle lies wholly
    // inside the mesh, so all of it must remain covered.
    EXPECT_NEAR(MeshArea(network.Mesh()), 48.5 * 47.25, 1e-6);
    for (const Point3D& v : network.Mesh().vertices) {
        EXPECT_GE(v.x, 12.5);
        EXPECT_LE(v.x, 61.0);
        EXPECT_GE(v.y, 33.0);
        EXPECT_LE(v.y, 80.25);
        EXPECT_NEAR(v.z, plane(v.x, v.y), 1e-9);
    }
    // Level lines of a plane are straight lines from border to border.
    const double level = plane(40.0, 50.0);
    // The level is 2 * 40 - 3 * 50 + 1 = -69. Its line enters the rectangle at (14.5, 33) and
    // leaves it at (61, 64), hence one open line.
    const auto lines = network.TraceLevelLines(level);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    for (const Point2D& p : lines[0].points)
        EXPECT_NEAR(plane(p.x, p.y), level, 1e-9);
}

// Left and right are both 1, so the rectangle has height but no width. It lies on a column of grid
// vertices, where triangles touch it without sharing any area with it.
TEST(TriangulatedNetwork, TrimToRectangleWithoutAreaKeepsNothing)
{
    TriangulatedNetwork network;
    AddGrid(network, 5, 5, 1.0, [](double x, double) { return x; });
    network.Triangulate();
    network.TrimByRect({1, 1, 1, 3});
    EXPECT_TRUE(network.Mesh().triangles.empty());
    EXPECT_TRUE(network.TraceLevelLines(1.0).empty());
}

TEST(TriangulatedNetwork, ScatteredPointsPartlyOutsideTheRectangle)
{
    auto wave = [](double x, double y) { return std::sin(x / 9.0) * std::cos(y / 13.0) * 50.0 + x * 0.3; };
    TriangulatedNetwork network;
    AddScattered(network, 400, 120.0, wave);
    network.Triangulate();
    const Rect rect{10.0, 15.0, 105.0, 98.0};
    network.TrimByRect(rect);
    // Counts the lines over all levels, since the checks inside the loop pass trivially for a
    // level without lines. The final comparison makes sure that enough lines were examined.
    int lineCount = 0;
    for (double level = -40.0; level <= 60.0; level += 7.5) {
        const auto lines = network.TraceLevelLines(level);
        lineCount += static_cast<int>(lines.size());
        ExpectOnLevel(network, lines, level);
        ExpectCleanSegments(lines);
        for (const LevelLine& line : lines) {
            for (const Point2D& p : line.points) {
                // The bounds are compared without tolerance, so a point on a cut edge may not
                // overshoot the border even by a rounding error.
                EXPECT_GE(p.x, rect.left);
                EXPECT_LE(p.x, rect.right);
                EXPECT_GE(p.y, rect.top);
                EXPECT_LE(p.y, rect.bottom);
            }
        }
    }
    EXPECT_GT(lineCount, 10);
}

// The rectangle equals the extent of the grid, so trimming has nothing to cut off and must not
// break the rings open.
TEST(TriangulatedNetwork, RadialBumpGivesOneClosedRingPerLevel)
{
    TriangulatedNetwork network;
    AddGrid(network, 21, 21, 5.0, Bump);
    network.Triangulate();
    network.TrimByRect({0, 0, 100, 100});
    for (double level : {20.0, 45.5, 70.0, 95.0}) {
        const auto lines = network.TraceLevelLines(level);
        ASSERT_EQ(lines.size(), 1u) << level;
        EXPECT_TRUE(lines[0].closed);
        EXPECT_GE(lines[0].points.size(), 4u);
        ExpectOnLevel(network, lines, level);
        // The ring goes round the top once: its points turn monotonically about the centre.
        double turned = 0.0;
        const auto& points = lines[0].points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point2D& a = points[k];
            const Point2D& b = points[(k + 1) % points.size()];
            // The angle from atan2 jumps by a full turn on the left side of the centre. The
            // remainder folds the difference into -pi..pi: a step from 3.1 to -3.1 is -6.2 at
            // first and becomes about 0.083.
            double step = std::atan2(b.y - 50.0, b.x - 50.0) - std::atan2(a.y - 50.0, a.x - 50.0);
            step = std::remainder(step, 2.0 * M_PI);
            turned += step;
        }
        // The absolute value allows either direction of travel. A ring beside the centre would sum
        // to about 0, and one going round twice to 4 pi.
        EXPECT_NEAR(std::abs(turned), 2.0 * M_PI, 1e-9);
    }
}

// This grid has a vertex at (50, 50), so the data reach exactly 100 and stay above 0. The finite
// levels lie outside that range, and NaN and the infinities must give an empty result as well.
TEST(TriangulatedNetwork, LevelsOutsideTheDataGiveNoLines)
{
    TriangulatedNetwork network;
    AddGrid(network, 11, 11, 10.0, Bump);
    network.Triangulate();
    for (double level : {-1.0, 100.5, 1e300, kNaN, kInf, -kInf})
        EXPECT_TRUE(network.TraceLevelLines(level).empty()) << level;
}

// Integer values on an integer grid put many vertices exactly on the levels.
struct ExactLevelCase {
    std::string name;
    Surface surface;
    double level;
    std::size_t lines;
    // Compared with each traced line, so it has no effect in cases that expect zero lines.
    bool closed;
};

class ExactLevelTest : public testing::TestWithParam<ExactLevelCase> {};

// The 9 by 9 grid covers 0..8 with its centre at (4, 4), the point around which most of the
// surfaces are built. Clean segments are checked besides the count, because a line along a shared
// edge could be produced by both triangles.
TEST_P(ExactLevelTest, GivesNoDuplicateOrDegenerateSegments)
{
    const ExactLevelCase& c = GetParam();
    TriangulatedNetwork network;
    AddGrid(network, 9, 9, 1.0, c.surface);
    network.Triangulate();
    const auto lines = network.TraceLevelLines(c.level);
    ExpectCleanSegments(lines);
    ExpectOnLevel(network, lines, c.level);
    EXPECT_EQ(lines.size(), c.lines);
    for (const LevelLine& line : lines)
        EXPECT_EQ(line.closed, c.closed);
}

// The expected counts follow from the formulas. For plateau_rim the surface is 0 where both |x -
// 4| and |y - 4| are at most 2, so the rim is the square from 2 to 6. For saddle the level 0 lies
// on the diagonals y = x and y = 8 - x, which meet at (4, 4) and give four open arms.
INSTANTIATE_TEST_SUITE_P(
    Tin, ExactLevelTest,
    testing::Values(
        // A diagonal through grid vertices, running along triangle edges or across them.
        ExactLevelCase{"diagonal", [](double x, double y) { return x + y; }, 8.0, 1, false},
        ExactLevelCase{"grid_column", [](double x, double) { return x; }, 3.0, 1, false},
        // Peak and pit exactly at the level touch it in one point: no line.
        ExactLevelCase{"peak", [](double x, double y) { return -std::abs(x - 4) - std::abs(y - 4); }, 0.0, 0, false},
        ExactLevelCase{"pit", [](double x, double y) { return std::abs(x - 4) + std::abs(y - 4); }, 0.0, 0, false},
        // A ridge exactly at the level is drawn once, not once from each side.
        ExactLevelCase{"ridge", [](double x, double) { return -std::abs(x - 4); }, 0.0, 1, false},
        ExactLevelCase{"valley", [](double x, double) { return std::abs(x - 4); }, 0.0, 1, false},
        // A plateau at the level: its rim is the line, a ring round the flat part.
        ExactLevelCase{"plateau_rim", [](double x, double y) { return std::min(0.0, 2.0 - std::max(std::abs(x - 4), std::abs(y - 4))); },
                       0.0, 1, true},
        // Two lines crossing at a saddle exactly at the level end there: four arms.
        ExactLevelCase{"saddle", [](double x, double y) { return (x - 4) * (x - 4) - (y - 4) * (y - 4); }, 0.0, 4,
                       false},
        ExactLevelCase{"ring_through_vertices", [](double x, double y) { return std::abs(x - 4) + std::abs(y - 4); }, 2.0, 1,
                       true}),
    [](const auto& info) { return info.param.name; });

TEST(TriangulatedNetwork, ClearAndAddingPointsDiscardTheNetwork)
{
    TriangulatedNetwork network;
    AddGrid(network, 5, 5, 1.0, [](double x, double) { return x; });
    network.Triangulate();
    EXPECT_EQ(network.TraceLevelLines(1.5).size(), 1u);
    // One added point is enough to make the old mesh unusable for tracing: no lines come back
    // until Triangulate runs again, even though the earlier points are still there.
    network.AddPoint({10, 10, 0});
    EXPECT_TRUE(network.TraceLevelLines(1.5).empty());
    network.Clear();
    EXPECT_EQ(network.PointCount(), 0);
    network.Triangulate();
    EXPECT_TRUE(network.Mesh().triangles.empty());
    // The second surface rises with y instead of x. Points left over from the first filling would
    // bend the line away from y = 2.5.
    AddGrid(network, 5, 5, 1.0, [](double, double y) { return y; });
    network.Triangulate();
    const auto lines = network.TraceLevelLines(2.5);
    ASSERT_EQ(lines.size(), 1u);
    for (const Point2D& p : lines[0].points)
        EXPECT_DOUBLE_EQ(p.y, 2.5);
}

} // namespace
