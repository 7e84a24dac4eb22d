#pragma once
// Plain value types of the triangulated network: points, the trimming rectangle, the
// mesh, and the level lines traced through it.
#include <array>
#include <cstddef>
#include <vector>

namespace host {

namespace tin {

struct Point2D {
    double x = 0.0;
    double y = 0.0;
};

struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// An axis-aligned rectangle; the sides may come in either order (left > right is the
// same rectangle as left < right), which suits pixel coordinates with y growing down.
struct Rect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Triangles index into the vertices; every triangle has positive area. A vertex is
// stored once, so neighbouring triangles share the indices of their common edge.
struct TriangleMesh {
    std::vector<Point3D> vertices;
    std::vector<std::array<int, 3>> triangles;
};

// One level line: an ordered point sequence. A closed ring does not repeat its first
// point at the end; the segment from the last point back to the first is implied.
struct LevelLine {
    std::vector<Point2D> points;
    bool closed = false;

    int GetCount() const { return static_cast<int>(points.size()); }
    const Point2D& GetPoint(int index) const { return points[static_cast<std::size_t>(index)]; }
    bool GetClosed() const { return closed; }
};

} // namespace tin

} // namespace host
