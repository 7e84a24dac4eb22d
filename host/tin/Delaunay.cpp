/*
 * Filters the points into mesh vertices, lets CGAL triangulate their (x, y) places, and turns its
 * faces back into index triples. The index stored with each CGAL vertex links the two, so z never
 * enters the triangulation.
 */
#include "host/tin/Delaunay.h"

#include "host/tin/PointKey.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <unordered_set>
#include <utility>

namespace host {

namespace tin {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Each CGAL vertex remembers its index in the mesh's vertex list.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;

bool IsUsable(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

TriangleMesh TriangulateDelaunay(const std::vector<Point3D>& points)
{
    TriangleMesh mesh;
    std::unordered_set<PointKey, PointKeyHash> seen;
    std::vector<std::pair<Kernel::Point_2, int>> sites;
    for (const Point3D& p : points) {
        // The usability test comes first, so a point with a non-finite z does not claim its place
        // and a later good one there is kept.
        if (!IsUsable(p) || !seen.insert(PointKey::Of(p.x, p.y)).second)
            continue;
        // The size before the push is the index this point is about to get.
        sites.emplace_back(Kernel::Point_2(p.x, p.y), static_cast<int>(mesh.vertices.size()));
        mesh.vertices.push_back(p);
    }
    if (sites.size() < 3)
        return mesh;

    Delaunay triangulation;
    // CGAL may insert the range in another order, so each site carries its index along.
    triangulation.insert(sites.begin(), sites.end());
    // Below dimension 2 all sites lie on one line and there are no faces.
    if (triangulation.dimension() < 2)
        return mesh;
    mesh.triangles.reserve(triangulation.number_of_faces());
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face) {
        mesh.triangles.push_back({face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info()});
    }
    return mesh;
}

} // namespace tin

} // namespace host
