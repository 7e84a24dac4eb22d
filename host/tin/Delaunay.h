#pragma once
// Delaunay triangulation of scattered points in the (x, y) plane, z carried to the corners.
#include "host/tin/TinTypes.h"

#include <vector>

namespace host {

namespace tin {

// Points repeating an earlier (x, y) are dropped, so the first value given for a place
// wins; points with a non-finite coordinate or value are ignored. Fewer than three
// distinct points, or all of them on one line, give vertices but no triangles.
TriangleMesh TriangulateDelaunay(const std::vector<Point3D>& points);

} // namespace tin

} // namespace host
