/*
 * Passes each isoline request on to a triangulated network it owns: points come first, then the
 * triangulation, then the trimming, then the levels to trace.
 */
#include "charts/Isoline.h"

#include <iterator>

#include "host/tin/TriangulatedNetwork.h"

using namespace host;

namespace CurveStandardSpace {

IIsoline::~IIsoline() = default;

void IIsoline::Clear() {}

CIsoline::CIsoline() : model_(std::make_unique<tin::TriangulatedNetwork>()) {}

// Defined here because the header only forward-declares the network, and unique_ptr needs the full
// type to delete it.
CIsoline::~CIsoline() = default;

void CIsoline::Clear()
{
    model_->Clear();
}

void CIsoline::AddPoint(double x, double y, double z)
{
    model_->AddPoint({x, y, z});
}

void CIsoline::TrimByRect(double left, double right, double top, double bottom)
{
    model_->TrimByRect({left, top, right, bottom});
}

void CIsoline::GenTINData()
{
    model_->Triangulate();
}

void CIsoline::GenIsolines(double level, IsolineList& lines)
{
    IsolineList traced = model_->TraceLevelLines(level);
    lines.insert(lines.end(), std::make_move_iterator(traced.begin()), std::make_move_iterator(traced.end()));
}

} // namespace CurveStandardSpace
