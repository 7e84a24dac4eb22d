#pragma once
// The picture area of an open headless dialog painted into a PNG or BMP file.
#include <string>

class CDialogScript;

// False with the reason when the file was not written.
bool SaveChartImage(CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error);
