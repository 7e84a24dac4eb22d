#pragma once
// Isolines of the trend map: scattered points (x, y, z) in map pixels are triangulated,
// trimmed to the plot rectangle, and asked for the lines of equal value.
#include <memory>
#include <vector>

#include "host/tin/TinTypes.h"

namespace host::tin {
class TriangulatedNetwork;
}

namespace CurveStandardSpace {

// Each isoline is an ordered point sequence with a closed flag (GetCount, GetPoint,
// GetClosed); a list is walked from first to last.
using IsolineList = std::vector<host::tin::LevelLine>;

class IIsoline {
public:
    virtual ~IIsoline();
    // Forgets every point and everything built from them.
    virtual void Clear();
    // Any point is accepted, also one repeating an earlier (x, y) (the earlier one wins)
    // and one outside the later trimming rectangle.
    virtual void AddPoint(double x, double y, double z) = 0;
    // After GenTINData: limits the network to the rectangle, so that no isoline leaves it.
    virtual void TrimByRect(double left, double right, double top, double bottom) = 0;
    // Triangulates the points added so far in the (x, y) plane.
    virtual void GenTINData() = 0;
    // Appends the isolines at the level, in the points' coordinates.
    virtual void GenIsolines(double level, IsolineList& lines) = 0;
};

class CIsoline final : public IIsoline {
public:
    CIsoline();
    ~CIsoline() override;
    CIsoline(const CIsoline&) = delete;
    CIsoline& operator=(const CIsoline&) = delete;

    void Clear() override;
    void AddPoint(double x, double y, double z) override;
    void TrimByRect(double left, double right, double top, double bottom) override;
    void GenTINData() override;
    void GenIsolines(double level, IsolineList& lines) override;

    // The network as built so far, for inspection.
    const host::tin::TriangulatedNetwork& Network() const { return *model_; }

private:
    std::unique_ptr<host::tin::TriangulatedNetwork> model_;
};

} // namespace CurveStandardSpace
