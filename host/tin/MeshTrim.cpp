/*
 * Cuts a mesh down to a rectangle and builds a new mesh from what remains. A triangle with all
 * corners inside is copied; others are clipped against the four sides in turn, and the polygon
 * left over is filled with a fan of triangles. One builder collects both kinds and merges vertices
 * by exact (x, y), so neighbouring pieces stay joined only if they compute identical points along
 * a shared edge.
 */
#include "host/tin/MeshTrim.h"

#include "host/tin/PointKey.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace host {

namespace tin {
namespace {

struct Bounds {
    double minX;
    double maxX;
    double minY;
    double maxY;

    bool Contains(const Point3D& p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

// One side of the rectangle: the points whose coordinate on `axis` (0 = x, 1 = y) lies
// on the kept side of `bound`.
struct HalfPlane {
    int axis;
    double bound;
    bool keepAbove;

    double Coordinate(const Point3D& p) const { return axis == 0 ? p.x : p.y; }
    bool Keeps(const Point3D& p) const
    {
        return keepAbove ? Coordinate(p) >= bound : Coordinate(p) <= bound;
    }
};

// Linear interpolation held between its two ends: rounding could otherwise land just outside them
// and push a cut point back over a side already clipped.
double Between(double from, double to, double t)
{
    return std::clamp(from + t * (to - from), std::min(from, to), std::max(from, to));
}

bool LexicographicLess(const Point3D& a, const Point3D& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Where the segment meets the half-plane's line. The result depends only on the segment,
// not on its direction, so the two triangles sharing an edge cut it at the same point.
Point3D Cut(const HalfPlane& plane, Point3D a, Point3D b)
{
    // Interpolating from the other end can round differently; without one fixed order the
    // neighbours' cut points could differ in the last bit and would not merge in MeshBuilder.
    if (LexicographicLess(b, a))
        std::swap(a, b);
    const double ca = plane.Coordinate(a);
    const double cb = plane.Coordinate(b);
    if (ca == plane.bound)
        return a;
    if (cb == plane.bound)
        return b;
    // ClipPolygon passes one kept and one dropped end, so cb - ca is not zero. From (0, 0, 0) to
    // (4, 0, 8) with the bound x = 1, t is 0.25 and the cut is (1, 0, 2).
    const double t = (plane.bound - ca) / (cb - ca);
    // The coordinate on the cut axis is then set to the bound itself, so rounding cannot leave the
    // point beside the line.
    Point3D cut{Between(a.x, b.x, t), Between(a.y, b.y, t), Between(a.z, b.z, t)};
    (plane.axis == 0 ? cut.x : cut.y) = plane.bound;
    return cut;
}

// One Sutherland-Hodgman step: follows each side from previous to current and adds a cut where it
// crosses between kept and dropped. A corner exactly on the line may come out twice, as itself and
// as a cut; DropRepeatedPoints removes the double later.
std::vector<Point3D> ClipPolygon(const std::vector<Point3D>& polygon, const HalfPlane& plane)
{
    std::vector<Point3D> kept;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point3D& previous = polygon[(i + n - 1) % n];
        const Point3D& current = polygon[i];
        const bool previousKept = plane.Keeps(previous);
        if (plane.Keeps(current)) {
            if (!previousKept)
                kept.push_back(Cut(plane, previous, current));
            kept.push_back(current);
        } else if (previousKept) {
            kept.push_back(Cut(plane, previous, current));
        }
    }
    return kept;
}

// Ignores z, as the builder's key does. std::unique compares neighbours only, so the loop also
// removes last points equal to the first.
void DropRepeatedPoints(std::vector<Point3D>& polygon)
{
    auto samePlace = [](const Point3D& a, const Point3D& b) { return a.x == b.x && a.y == b.y; };
    polygon.erase(std::unique(polygon.begin(), polygon.end(), samePlace), polygon.end());
    while (polygon.size() > 1 && samePlace(polygon.front(), polygon.back()))
        polygon.pop_back();
}

double TwiceSignedArea(const Point3D& a, const Point3D& b, const Point3D& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Collects the trimmed mesh, storing each place once so that neighbouring pieces share
// their vertices.
class MeshBuilder {
public:
    int Vertex(const Point3D& p)
    {
        // The current size is the index a new vertex will get; a place already known keeps its
        // first z.
        auto [it, added] = index_.try_emplace(PointKey::Of(p.x, p.y), static_cast<int>(mesh_.vertices.size()));
        if (added)
            mesh_.vertices.push_back(p);
        return it->second;
    }

    void Triangle(int a, int b, int c)
    {
        if (a != b && b != c && a != c)
            mesh_.triangles.push_back({a, b, c});
    }

    TriangleMesh Take() { return std::move(mesh_); }

private:
    TriangleMesh mesh_;
    std::unordered_map<PointKey, int, PointKeyHash> index_;
};

// A cut triangle is a convex polygon on the triangle's plane; a fan around its centroid
// keeps every side of it as a triangle edge, even where corners are collinear. The fan
// keeps the triangle's orientation (sign of its area).
void AddConvexPiece(MeshBuilder& builder, const std::vector<Point3D>& polygon, double orientation,
                    const Bounds& bounds)
{
    Point3D centre;
    for (const Point3D& p : polygon) {
        centre.x += p.x;
        centre.y += p.y;
        centre.z += p.z;
    }
    const double n = static_cast<double>(polygon.size());
    centre = {std::clamp(centre.x / n, bounds.minX, bounds.maxX), std::clamp(centre.y / n, bounds.minY, bounds.maxY),
              centre.z / n};
    std::vector<int> corners;
    corners.reserve(polygon.size());
    for (const Point3D& p : polygon)
        corners.push_back(builder.Vertex(p));
    int centreIndex = -1;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const std::size_t next = (i + 1) % polygon.size();
        // Skips fan triangles that are flat or turned over by rounding; the factor lets one test
        // serve clockwise and counter-clockwise input.
        if (TwiceSignedArea(centre, polygon[i], polygon[next]) * orientation <= 0.0)
            continue;
        if (centreIndex < 0)
            centreIndex = builder.Vertex(centre);
        builder.Triangle(centreIndex, corners[i], corners[next]);
    }
}

} // namespace

TriangleMesh TrimMeshToRect(const TriangleMesh& mesh, const Rect& rect)
{
    const Bounds bounds{std::min(rect.left, rect.right), std::max(rect.left, rect.right),
                        std::min(rect.top, rect.bottom), std::max(rect.top, rect.bottom)};
    const bool hasArea = std::isfinite(bounds.minX) && std::isfinite(bounds.maxX) && std::isfinite(bounds.minY) &&
                         std::isfinite(bounds.maxY) && bounds.minX < bounds.maxX && bounds.minY < bounds.maxY;
    if (!hasArea)
        return {};
    // Both triangles at a shared edge meet the sides in this one order, so the edge goes through
    // the same sequence of cuts in each.
    const HalfPlane sides[] = {{0, bounds.minX, true}, {0, bounds.maxX, false}, {1, bounds.minY, true},
                               {1, bounds.maxY, false}};

    MeshBuilder builder;
    for (const auto& triangle : mesh.triangles) {
        std::vector<Point3D> polygon;
        for (int index : triangle)
            polygon.push_back(mesh.vertices[static_cast<std::size_t>(index)]);
        if (std::all_of(polygon.begin(), polygon.end(), [&](const Point3D& p) { return bounds.Contains(p); })) {
            builder.Triangle(builder.Vertex(polygon[0]), builder.Vertex(polygon[1]), builder.Vertex(polygon[2]));
            continue;
        }
        const double orientation = TwiceSignedArea(polygon[0], polygon[1], polygon[2]);
        if (!(orientation != 0.0))
            continue;
        // In the rectangle 0..10 by 0..10, the triangle (5, 5), (15, 5), (5, 15) is first cut at x
        // = 10 to (5, 5), (10, 5), (10, 10), (5, 15), then at y = 10 to a square with (10, 10)
        // listed twice.
        for (const HalfPlane& side : sides) {
            polygon = ClipPolygon(polygon, side);
            if (polygon.empty())
                break;
        }
        DropRepeatedPoints(polygon);
        if (polygon.size() >= 3)
            AddConvexPiece(builder, polygon, orientation, bounds);
    }
    return builder.Take();
}

} // namespace tin

} // namespace host
