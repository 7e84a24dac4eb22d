#pragma once
// Limiting a triangle mesh to a rectangle.
#include "host/tin/TinTypes.h"

namespace host {

namespace tin {

// The part of the mesh inside the rectangle (border included), as a mesh of its own.
// Triangles inside are kept as they are; triangles crossing the border are cut along it
// and re-triangulated, with z interpolated linearly, so the surface is unchanged inside;
// the rest is dropped. A rectangle without area, or with a non-finite side, keeps nothing.
TriangleMesh TrimMeshToRect(const TriangleMesh& mesh, const Rect& rect);

} // namespace tin

} // namespace host
