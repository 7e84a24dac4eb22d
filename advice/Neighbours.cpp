/*
 * Finds the k nearest other points of each point without measuring every pair. The points with a
 * position are sorted by x, and from each one a sweep runs right and left by turns, keeping the
 * best k so far in a heap. Both the result lists and the indexes in them refer to the caller's
 * order, not to the sorted one.
 */
#include "advice/Neighbours.h"

#include <algorithm>
#include <utility>

#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {

std::vector<std::vector<int>> NearestNeighbours(const std::vector<MapPoint>& points, int k)
{
    std::vector<std::vector<int>> neighbours(points.size());
    std::vector<int> placed;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!IsMissingValue(points[i].X) && !IsMissingValue(points[i].Y))
            placed.push_back(static_cast<int>(i));
    // A point is not its own neighbour, so k + 1 placed points are needed: with k = 3, four are
    // enough and three are not.
    if (k < 1 || static_cast<int>(placed.size()) <= k)
        return neighbours;
    // Swept outward along x from each point: once the x distance alone passes the k-th
    // nearest found, nothing further along can be nearer.
    std::stable_sort(placed.begin(), placed.end(), [&](int a, int b) {
        return points[static_cast<std::size_t>(a)].X < points[static_cast<std::size_t>(b)].X;
    });
    const std::size_t wanted = static_cast<std::size_t>(k);
    // Pairs compare by distance, then by index, so the front is the farthest kept point and, among
    // equally far ones, the one with the highest index. That is the one to give up first.
    std::vector<std::pair<double, int>> nearest; // (squared distance, index), a max-heap
    for (std::size_t at = 0; at < placed.size(); ++at) {
        const MapPoint& from = points[static_cast<std::size_t>(placed[at])];
        nearest.clear();
        const auto consider = [&](std::size_t other) {
            const int j = placed[other];
            const MapPoint& to = points[static_cast<std::size_t>(j)];
            const double dx = to.X - from.X;
            const double dy = to.Y - from.Y;
            const std::pair<double, int> candidate{dx * dx + dy * dy, j};
            if (nearest.size() < wanted) {
                nearest.push_back(candidate);
                std::push_heap(nearest.begin(), nearest.end());
            } else if (candidate < nearest.front()) {
                std::pop_heap(nearest.begin(), nearest.end());
                nearest.back() = candidate;
                std::push_heap(nearest.begin(), nearest.end());
            }
        };
        const auto beyondReach = [&](std::size_t other) {
            const double dx = points[static_cast<std::size_t>(placed[other])].X - from.X;
            // The comparison is strict because a point exactly as far as the front can still
            // displace it by a lower index. Until the heap is full nothing is out of reach.
            return nearest.size() == wanted && dx * dx > nearest.front().first;
        };
        std::size_t left = at;
        // The right side starts after the point and the left side reads left - 1, so the point
        // itself is never considered.
        std::size_t right = at + 1;
        bool leftOpen = left > 0;
        bool rightOpen = right < placed.size();
        while (leftOpen || rightOpen) {
            if (rightOpen) {
                // A side once closed can stay closed: further along it the x distance does not
                // shrink, and the front of a full heap never moves farther away.
                if (beyondReach(right))
                    rightOpen = false;
                else {
                    consider(right);
                    rightOpen = ++right < placed.size();
                }
            }
            if (leftOpen) {
                if (beyondReach(left - 1))
                    leftOpen = false;
                else {
                    consider(left - 1);
                    leftOpen = --left > 0;
                }
            }
        }
        // Equal distances in index order, as a full sort would give them.
        std::sort_heap(nearest.begin(), nearest.end());
        std::vector<int>& list = neighbours[static_cast<std::size_t>(placed[at])];
        for (const auto& [distance, j] : nearest)
            list.push_back(j);
    }
    return neighbours;
}

} // namespace CurveStandardSpace
