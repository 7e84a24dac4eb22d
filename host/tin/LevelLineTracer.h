#pragma once
// Level lines of the surface that is linear on every triangle of a mesh.
#include "host/tin/TinTypes.h"

#include <vector>

namespace host {

namespace tin {

// The lines where the surface equals `level`, each an ordered polyline; rings that close
// on themselves are flagged closed, lines ending on the mesh border are open. A crossing
// point on an edge comes from linear interpolation between the edge's two ends, so the
// two triangles sharing the edge give the same point.
//
// Levels met exactly at vertices: a vertex at the level is a point of the line itself;
// an edge lying on the level is given once, unless the surface is flat on both sides of
// it; flat triangles give no line. Where more than two lines meet (a saddle exactly at
// the level) the lines end there. A non-finite level gives no lines.
std::vector<LevelLine> TraceLevelLines(const TriangleMesh& mesh, double level);

} // namespace tin

} // namespace host
