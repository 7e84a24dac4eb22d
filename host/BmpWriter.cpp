/*
 * Turns a block of 32-bit pixels into the bytes of a BMP file and saves them. EncodeBmp does all
 * the checking and builds the whole file in memory, two headers and then the rows, through a small
 * little-endian writer. WriteBmpFile runs it first and hands the finished bytes to
 * WriteOutputFile, so an image that is refused never reaches the disk.
 */
#include "host/BmpWriter.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <string_view>

namespace host {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint16_t kBitsPerPixel = 32;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::int32_t kPixelsPerMetre = 2835; // 72 dots per inch

// Appends integers lowest byte first whatever the machine's own byte order: U32(54) adds 36 00 00
// 00 in hex. It holds a reference, so the vector must outlive it.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value)
    {
        U8(static_cast<std::uint8_t>(value));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value)
    {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

private:
    std::vector<std::uint8_t>& bytes_;
};

} // namespace

bool EncodeBmp(const BmpPixels& image, std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (image.width <= 0 || image.height <= 0) {
        error = MessageText(MessageId::BmpNoPixels);
        return false;
    }
    const auto width = static_cast<std::uint64_t>(image.width);
    const auto height = static_cast<std::uint64_t>(image.height);
    // In 64 bits this cannot wrap, even for the largest two int sizes. A 2 by 3 image gives 24
    // bytes, a file of 78.
    const std::uint64_t pixelBytes = width * height * 4;
    if (kPixelOffset + pixelBytes > 0xFFFFFFFFu) {
        error = MessageText(MessageId::BmpTooLarge);
        return false;
    }
    // The pixel loop indexes colours without a check of its own and relies on this equality.
    if (image.colours.size() != width * height) {
        error = MessageText(MessageId::BmpBufferMismatch);
        return false;
    }

    // Cleared only after the checks, so a refused image leaves the caller's bytes as they were.
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(kPixelOffset + pixelBytes));
    LittleEndianWriter out(bytes);
    out.U8('B');
    out.U8('M');
    out.U32(static_cast<std::uint32_t>(kPixelOffset + pixelBytes));
    out.U32(0); // reserved
    out.U32(kPixelOffset);

    out.U32(kInfoHeaderSize);
    out.I32(image.width);
    out.I32(image.height); // positive: the bottom row comes first
    out.U16(1);            // planes
    out.U16(kBitsPerPixel);
    out.U32(kUncompressed);
    out.U32(static_cast<std::uint32_t>(pixelBytes));
    out.I32(kPixelsPerMetre);
    out.I32(kPixelsPerMetre);
    out.U32(0); // colours in the palette
    out.U32(0); // important colours

    // 4 bytes per pixel keep every row 4-byte aligned without padding.
    for (std::uint64_t row = height; row-- > 0;) {
        for (std::uint64_t column = 0; column < width; ++column) {
            // A colour of 0x00112233 is written as 11 22 33 00.
            const std::uint32_t colour = image.colours[static_cast<std::size_t>(row * width + column)];
            out.U8(static_cast<std::uint8_t>(colour >> 16)); // blue
            out.U8(static_cast<std::uint8_t>(colour >> 8));  // green
            out.U8(static_cast<std::uint8_t>(colour));       // red
            out.U8(0);
        }
    }
    return true;
}

bool WriteBmpFile(const std::string& path, const BmpPixels& image, std::string& error)
{
    if (path.empty()) {
        error = MessageText(MessageId::BmpNoFileName);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!EncodeBmp(image, bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    // Only a view: bytes has to stay alive and unchanged until the write returns.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!WriteOutputFile(path, text, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

} // namespace host
