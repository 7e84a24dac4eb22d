#pragma once
// Checks on traced level lines, shared by the network's tests and the map's isoline tests.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "host/tin/TinTypes.h"

namespace host::tin::testing {

// Every segment a drawing would make from the lines, closing segments included.
inline std::vector<std::pair<Point2D, Point2D>> Segments(const std::vector<LevelLine>& lines)
{
    std::vector<std::pair<Point2D, Point2D>> segments;
    for (const LevelLine& line : lines) {
        for (std::size_t k = 1; k < line.points.size(); ++k)
            segments.emplace_back(line.points[k - 1], line.points[k]);
        if (line.closed)
            segments.emplace_back(line.points.back(), line.points.front());
    }
    return segments;
}

// No segment of zero length and none given twice (in either direction).
inline void ExpectCleanSegments(const std::vector<LevelLine>& lines)
{
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> seen;
    for (const auto& [a, b] : Segments(lines)) {
        auto from = std::make_pair(a.x, a.y);
        auto to = std::make_pair(b.x, b.y);
        EXPECT_NE(from, to) << "zero-length segment at " << a.x << ", " << a.y;
        if (to < from)
            std::swap(from, to);
        EXPECT_TRUE(seen.insert({from, to}).second)
            << "segment given twice: " << a.x << ", " << a.y << " - " << b.x << ", " << b.y;
    }
}

// Whether the point lies on some edge of the mesh where the edge's linear interpolation
// gives the level, both within 1e-9.
inline bool LiesOnLevelAlongAnEdge(const TriangleMesh& mesh, const Point2D& p, double level)
{
    for (const auto& triangle : mesh.triangles) {
        for (int k = 0; k < 3; ++k) {
            const Point3D& a = mesh.vertices[static_cast<std::size_t>(triangle[k])];
            const Point3D& b = mesh.vertices[static_cast<std::size_t>(triangle[(k + 1) % 3])];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
            if (t < -1e-12 || t > 1 + 1e-12)
                continue;
            if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) > 1e-9)
                continue;
            if (std::abs(a.z + t * (b.z - a.z) - level) <= 1e-9)
                return true;
        }
    }
    return false;
}

inline void ExpectOnLevel(const TriangleMesh& mesh, const std::vector<LevelLine>& lines, double level)
{
    for (const LevelLine& line : lines) {
        for (const Point2D& p : line.points)
            EXPECT_TRUE(LiesOnLevelAlongAnEdge(mesh, p, level)) << p.x << ", " << p.y << " level " << level;
    }
}

} // namespace host::tin::testing
