#include "advice/Neighbours.h"

#include <algorithm>
#include <utility>

#include "host/MissingValue.h"

namespace CurveStandardSpace {

std::vector<std::vector<int>> NearestNeighbours(const std::vector<MapPoint>& points, int k)
{
    std::vector<std::vector<int>> neighbours(points.size());
    std::vector<int> placed;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!IsMissingValue(points[i].X) && !IsMissingValue(points[i].Y))
            placed.push_back(static_cast<int>(i));
    if (k < 1 || static_cast<int>(placed.size()) <= k)
        return neighbours;
    std::vector<std::pair<double, int>> distances;
    distances.reserve(placed.size());
    for (int i : placed) {
        const MapPoint& from = points[static_cast<std::size_t>(i)];
        distances.clear();
        for (int j : placed) {
            if (j == i)
                continue;
            const MapPoint& to = points[static_cast<std::size_t>(j)];
            const double dx = to.X - from.X;
            const double dy = to.Y - from.Y;
            distances.emplace_back(dx * dx + dy * dy, j);
        }
        std::partial_sort(distances.begin(), distances.begin() + k, distances.end());
        std::vector<int>& nearest = neighbours[static_cast<std::size_t>(i)];
        for (int n = 0; n < k; ++n)
            nearest.push_back(distances[static_cast<std::size_t>(n)].second);
    }
    return neighbours;
}

} // namespace CurveStandardSpace
