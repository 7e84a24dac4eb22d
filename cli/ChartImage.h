#pragma once
// The picture area of an open headless dialog painted into a PNG or BMP file.
#include <functional>
#include <string>

namespace host {
class CDialogScript;
class IDeviceContext;
class IPictureMaker;
} // namespace host

// What paints the pictures of a report; null in a build without Qt.
host::IPictureMaker* RasterPictureMaker();

// False with the reason when the file was not written.
bool SaveChartImage(host::CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error);

// Paints the area once, as showing the dialog on a screen would, so that what the dialog
// keeps of its picture exists; false with the reason when there is nothing to paint with.
bool PaintChartArea(host::CDialogScript& script, int pictureAreaId, std::string& error);

// An image of width x height pixels that paint draws into, saved as a PNG or BMP file;
// false with the reason when the file was not written.
bool SavePaintedImage(int width, int height, const std::function<void(host::IDeviceContext&)>& paint,
                      const std::string& path, std::string& error);
