#pragma once
// A depth track of one well: the source curve and its result overlaid, depth increasing
// downward, the standard layer's window shaded and the picks marked with their names.
#include <string>
#include <vector>

#include "host/draw/Colour.h"
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

struct TrackPick {
    std::string Name;
    double Depth = 0.0;
};

struct LogTrack {
    std::string Title;          // the well
    std::vector<double> Depths; // one per value; missing depths and values break the lines
    std::vector<double> Source;
    std::vector<double> Result; // empty: the well gets no curve, only the source is drawn
    double WindowTop = 0.0;
    double WindowBottom = 0.0;
    std::vector<TrackPick> Picks;
    bool Legend = false; // a line under the track naming the grey and the red curve
};

inline constexpr host::RgbColour kTrackSourceColour = host::MakeRgb(90, 90, 90);
inline constexpr host::RgbColour kTrackResultColour = host::MakeRgb(200, 30, 30);
inline constexpr host::RgbColour kTrackWindowColour = host::MakeRgb(225, 235, 250);

// The depths shown: the window and as much again above and below it, within the samples.
void TrackDepthRange(const LogTrack& track, double& top, double& bottom);

// Draws the track inside rect: the title, the value scale above the plot, the curves, the
// picks with their names below their lines (the window's pick first, names that would
// overlap one already written left out) over the curves, and the legend when asked for.
// A track without a depth range draws only its frame and title.
void DrawLogTrack(host::IDeviceContext& dc, const host::CRect& rect, const LogTrack& track);

} // namespace CurveStandardSpace
