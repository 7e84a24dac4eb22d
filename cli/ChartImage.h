#pragma once
// The picture area of an open headless dialog painted into a PNG or BMP file.
#include <functional>
#include <string>

#include "charts/LogTrackDraw.h"

class CDialogScript;
class IDeviceContext;

// False with the reason when the file was not written.
bool SaveChartImage(CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error);

// Paints the area once, as showing the dialog on a screen would, so that what the dialog
// keeps of its picture exists; false with the reason when there is nothing to paint with.
bool PaintChartArea(CDialogScript& script, int pictureAreaId, std::string& error);

// The area painted as PNG bytes; false with the reason when there is nothing to paint with.
bool ChartPng(CDialogScript& script, int pictureAreaId, std::string& png, std::string& error);

// A log track drawn into a width x height picture, as PNG bytes.
bool TrackPng(const CurveStandardSpace::LogTrack& track, int width, int height, std::string& png, std::string& error);

// An image of width x height pixels that paint draws into, saved as a PNG or BMP file;
// false with the reason when the file was not written.
bool SavePaintedImage(int width, int height, const std::function<void(IDeviceContext&)>& paint,
                      const std::string& path, std::string& error);
