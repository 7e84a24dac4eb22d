#include "host/tin/LevelLineTracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace host {

namespace tin {
namespace {

// A point of a level line is either a mesh vertex lying on the level or the crossing of
// the level with an edge. Its key names it topologically: (v, v) for a vertex, (a, b)
// with a < b for an edge, so the same point is found from every triangle around it.
std::uint64_t VertexKey(int v)
{
    const auto u = static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
    return u << 32 | u;
}

std::uint64_t EdgeKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
}

// The level segments of a mesh as a graph: nodes are line points, edges are segments.
class SegmentGraph {
public:
    SegmentGraph(const TriangleMesh& mesh, double level) : mesh_(mesh), level_(level) {}

    void AddSegment(int from, int to)
    {
        const int id = static_cast<int>(segments_.size());
        segments_.push_back({from, to});
        nodes_[static_cast<std::size_t>(from)].segments.push_back(id);
        nodes_[static_cast<std::size_t>(to)].segments.push_back(id);
    }

    int VertexNode(int v)
    {
        const Point3D& p = mesh_.vertices[static_cast<std::size_t>(v)];
        return Node(VertexKey(v), {p.x, p.y});
    }

    // Both ends lie strictly on opposite sides of the level.
    int CrossingNode(int a, int b)
    {
        if (a > b)
            std::swap(a, b);
        const Point3D& pa = mesh_.vertices[static_cast<std::size_t>(a)];
        const Point3D& pb = mesh_.vertices[static_cast<std::size_t>(b)];
        const double t = (level_ - pa.z) / (pb.z - pa.z);
        return Node(EdgeKey(a, b), {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)});
    }

    std::vector<LevelLine> Chain() const;

private:
    struct GraphNode {
        Point2D point;
        std::vector<int> segments;
    };

    int Node(std::uint64_t key, Point2D point)
    {
        auto [it, added] = index_.try_emplace(key, static_cast<int>(nodes_.size()));
        if (added)
            nodes_.push_back({point, {}});
        return it->second;
    }

    int Degree(int node) const { return static_cast<int>(nodes_[static_cast<std::size_t>(node)].segments.size()); }
    LevelLine Walk(int start, int firstSegment, std::vector<bool>& used) const;

    const TriangleMesh& mesh_;
    double level_;
    std::vector<GraphNode> nodes_;
    std::vector<std::array<int, 2>> segments_;
    std::unordered_map<std::uint64_t, int> index_;
};

// Follows segments from `start` until a line end or a branching point, or back to `start`.
LevelLine SegmentGraph::Walk(int start, int firstSegment, std::vector<bool>& used) const
{
    LevelLine line;
    line.points.push_back(nodes_[static_cast<std::size_t>(start)].point);
    int node = start;
    int segment = firstSegment;
    while (segment >= 0) {
        used[static_cast<std::size_t>(segment)] = true;
        const auto& ends = segments_[static_cast<std::size_t>(segment)];
        node = ends[0] == node ? ends[1] : ends[0];
        if (node == start) {
            line.closed = true;
            break;
        }
        line.points.push_back(nodes_[static_cast<std::size_t>(node)].point);
        segment = -1;
        if (Degree(node) == 2) {
            for (int next : nodes_[static_cast<std::size_t>(node)].segments) {
                if (!used[static_cast<std::size_t>(next)])
                    segment = next;
            }
        }
    }
    return line;
}

bool SamePlace(const Point2D& a, const Point2D& b)
{
    return a.x == b.x && a.y == b.y;
}

// Points of one place in a row (a crossing rounded onto a vertex) collapse into one.
bool Tidy(LevelLine& line)
{
    auto& points = line.points;
    points.erase(std::unique(points.begin(), points.end(), SamePlace), points.end());
    if (line.closed && points.size() > 1 && SamePlace(points.front(), points.back()))
        points.pop_back();
    if (points.size() < 3)
        line.closed = false;
    return points.size() >= 2;
}

std::vector<LevelLine> SegmentGraph::Chain() const
{
    std::vector<LevelLine> lines;
    std::vector<bool> used(segments_.size(), false);
    auto keep = [&lines](LevelLine line) {
        if (Tidy(line))
            lines.push_back(std::move(line));
    };
    // Lines with ends first, so that only rings remain.
    for (std::size_t node = 0; node < nodes_.size(); ++node) {
        if (Degree(static_cast<int>(node)) == 2)
            continue;
        for (int segment : nodes_[node].segments) {
            if (!used[static_cast<std::size_t>(segment)])
                keep(Walk(static_cast<int>(node), segment, used));
        }
    }
    for (std::size_t segment = 0; segment < segments_.size(); ++segment) {
        if (!used[segment])
            keep(Walk(segments_[segment][0], static_cast<int>(segment), used));
    }
    return lines;
}

int Side(double z, double level)
{
    return z < level ? -1 : (z > level ? 1 : 0);
}

} // namespace

std::vector<LevelLine> TraceLevelLines(const TriangleMesh& mesh, double level)
{
    if (!std::isfinite(level))
        return {};
    SegmentGraph graph(mesh, level);
    std::unordered_set<std::uint64_t> edgesOnLevel;
    for (const auto& triangle : mesh.triangles) {
        std::array<int, 3> side{};
        int onLevel = 0;
        for (int k = 0; k < 3; ++k) {
            side[k] = Side(mesh.vertices[static_cast<std::size_t>(triangle[k])].z, level);
            onLevel += side[k] == 0 ? 1 : 0;
        }
        if (onLevel == 3)
            continue;
        if (onLevel == 2) {
            const int other = side[0] != 0 ? 0 : (side[1] != 0 ? 1 : 2);
            const int a = triangle[(other + 1) % 3];
            const int b = triangle[(other + 2) % 3];
            if (edgesOnLevel.insert(EdgeKey(a, b)).second)
                graph.AddSegment(graph.VertexNode(a), graph.VertexNode(b));
            continue;
        }
        if (onLevel == 1) {
            const int at = side[0] == 0 ? 0 : (side[1] == 0 ? 1 : 2);
            const int p = (at + 1) % 3;
            const int q = (at + 2) % 3;
            if (side[p] != side[q])
                graph.AddSegment(graph.VertexNode(triangle[at]), graph.CrossingNode(triangle[p], triangle[q]));
            continue;
        }
        if (side[0] == side[1] && side[1] == side[2])
            continue;
        // The vertex alone on its side, and the two edges leaving it cross the level.
        const int lone = side[0] == side[1] ? 2 : (side[0] == side[2] ? 1 : 0);
        const int p = triangle[(lone + 1) % 3];
        const int q = triangle[(lone + 2) % 3];
        graph.AddSegment(graph.CrossingNode(triangle[lone], p), graph.CrossingNode(triangle[lone], q));
    }
    return graph.Chain();
}

} // namespace tin

} // namespace host
