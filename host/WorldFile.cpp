/*
 * Derives the world file's path from the picture's, writes its values as plain decimals, one a
 * line, and returns what WriteOutputFile reports.
 */
#include "host/WorldFile.h"

#include "host/FileIo.h"
#include "host/TextConvert.h"

namespace host {

std::filesystem::path WorldFilePathOf(const std::filesystem::path& picture)
{
    // The extension includes its dot, so a size below 3 means at most one letter: a.b gives a.bw.
    const std::string extension = picture.extension().string();
    std::filesystem::path world = picture;
    if (extension.size() < 3)
        return world.replace_extension(extension + "w");
    // In the picture extension's case: .PNG gives .PGW.
    const char w = extension.back() >= 'A' && extension.back() <= 'Z' ? 'W' : 'w';
    // Longer extensions shrink too: .jpeg gives .jgw.
    return world.replace_extension(extension.substr(0, 2) + extension.back() + w);
}

std::string WorldFileText(const WorldFileGeometry& geometry)
{
    std::string text;
    for (double value : {geometry.PixelSize, 0.0, 0.0, -geometry.PixelSize, geometry.UpperLeftX, geometry.UpperLeftY})
        text += PlainNumberText(value) + "\n";
    return text;
}

bool WriteWorldFile(const std::filesystem::path& picture, const WorldFileGeometry& geometry, std::string& error)
{
    return WriteOutputFile(WorldFilePathOf(picture), WorldFileText(geometry), error);
}

} // namespace host
