#pragma once
// Writing pictures as uncompressed 32-bit BMP files (bottom-up rows, blue, green, red
// and an unused zero byte per pixel), as the host's bitmap class saves them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// Pixels row by row from the top row, width per row. Each colour has red in the low byte,
// then green, then blue; the top byte is ignored.
struct BmpPixels {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> colours;
};

// The bytes of the file; false with a reason when the size is not positive, does not
// match the colours, or is too large for a BMP file.
bool EncodeBmp(const BmpPixels& image, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes the file through a temporary file beside it and a rename, so that a failed
// write leaves an earlier file as it was; an existing file keeps its permissions.
// False with "<path>: <reason>" on failure.
bool WriteBmpFile(const std::string& path, const BmpPixels& image, std::string& error);

} // namespace host
