#pragma once
// The nearest wells on the map, for comparing a well with its region rather than with the
// whole field.
#include <vector>

namespace CurveStandardSpace {

struct MapPoint {
    double X;
    double Y; // either missing: no position
};

// For each point with a position, the indexes of its k nearest other points with a position
// (equal distances in index order). Empty for a point without a position and for every
// point when fewer than k others have one.
std::vector<std::vector<int>> NearestNeighbours(const std::vector<MapPoint>& points, int k);

} // namespace CurveStandardSpace
