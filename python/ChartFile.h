#pragma once
// The chart of an analysis saved as a PNG or BMP file: the picture the method's dialog
// shows, at the size its picture area opens with, before or after correction. The trend
// map's PNG gets a world file beside it, so that a GIS places the map.
#include <string>

#include "charts/LogTrackDraw.h"
#include "standardize/TrendMapPicture.h"

namespace CurveStandardSpace {
class FieldStandardization;
}

namespace pycurvestd {

struct ChartChoice {
    bool after = false;    // each well as its result curve will have it
    bool bars = false;     // key-well methods: a bar chart instead of the polyline
    bool residual = false; // trend: the residual surface instead of the trend
    CurveStandardSpace::TrendMapGrid grid;
};

// False with the reason when the file was not written; a build without Qt writes none.
bool SaveMethodChart(CurveStandardSpace::FieldStandardization& run, const ChartChoice& choice, const std::string& path,
                     std::string& error);

// The same picture as PNG bytes, for pages that carry their pictures inline; false with the
// reason when none was painted.
bool MethodChartPng(CurveStandardSpace::FieldStandardization& run, const ChartChoice& choice, std::string& png,
                    std::string& error);

// A well's log track at the report's track size, as PNG bytes.
bool TrackPng(const CurveStandardSpace::LogTrack& track, std::string& png, std::string& error);

} // namespace pycurvestd
