#pragma once
// The world file a GIS reads beside a map picture to place it: six lines, the pixel's
// width, two rotation terms (0), the pixel's height as a negative number (rows run
// south), and the easting and northing of the centre of the upper-left pixel.
#include <filesystem>
#include <string>

namespace host {

struct WorldFileGeometry {
    double PixelSize = 1.0;  // metres a pixel, both ways
    double UpperLeftX = 0.0; // centre of the first pixel
    double UpperLeftY = 0.0;
};

// Beside a.bmp it is a.bpw, beside a.png a.pgw: the extension's first and last letter
// and a "w".
std::filesystem::path WorldFilePathOf(const std::filesystem::path& picture);
std::string WorldFileText(const WorldFileGeometry& geometry);
// Writes the world file beside the picture; false with the reason.
bool WriteWorldFile(const std::filesystem::path& picture, const WorldFileGeometry& geometry, std::string& error);

} // namespace host
