#pragma once
// A triangulated irregular network over scattered points (x, y, z): the points are
// collected, triangulated in the (x, y) plane, optionally trimmed to a rectangle, and
// then asked for the level lines of the surface that is linear on every triangle.
#include "host/tin/TinTypes.h"

#include <vector>

namespace host {

namespace tin {

class TriangulatedNetwork {
public:
    // Forgets every point and everything built from them.
    void Clear();

    // Any point is accepted: one repeating an earlier (x, y) loses to the earlier one, one
    // with a non-finite coordinate or value is ignored at triangulation. Adding a point
    // discards a network built before, until the next Triangulate.
    void AddPoint(const Point3D& point);

    // Delaunay triangulation of the points added so far; fewer than three distinct points,
    // or all on one line, give an empty network.
    void Triangulate();

    // Limits the network built so far to the rectangle, cutting triangles along its sides.
    void TrimByRect(const Rect& rect);

    std::vector<LevelLine> TraceLevelLines(double level) const;

    int PointCount() const { return static_cast<int>(points_.size()); }
    const TriangleMesh& Mesh() const { return mesh_; }

private:
    std::vector<Point3D> points_;
    TriangleMesh mesh_;
};

} // namespace tin

} // namespace host
