/*
 * Keeps the points apart from the mesh derived from them: trimming replaces only the mesh, so a
 * later Triangulate starts from all points again and undoes the trim.
 */
#include "host/tin/TriangulatedNetwork.h"

#include "host/tin/Delaunay.h"
#include "host/tin/LevelLineTracer.h"
#include "host/tin/MeshTrim.h"

namespace host {

namespace tin {

void TriangulatedNetwork::Clear()
{
    points_.clear();
    mesh_ = {};
}

void TriangulatedNetwork::AddPoint(const Point3D& point)
{
    points_.push_back(point);
    mesh_ = {};
}

void TriangulatedNetwork::Triangulate()
{
    mesh_ = TriangulateDelaunay(points_);
}

void TriangulatedNetwork::TrimByRect(const Rect& rect)
{
    mesh_ = TrimMeshToRect(mesh_, rect);
}

std::vector<LevelLine> TriangulatedNetwork::TraceLevelLines(double level) const
{
    // The qualifier selects the free function; unqualified, the name would find this member.
    return tin::TraceLevelLines(mesh_, level);
}

} // namespace tin

} // namespace host
