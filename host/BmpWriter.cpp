#include "host/BmpWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint16_t kBitsPerPixel = 32;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::int32_t kPixelsPerMetre = 2835; // 72 dots per inch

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

std::string Reason(int code)
{
    return std::strerror(code);
}

// A name beside the target that no other writer in this or another process picks.
std::string TemporaryName(const std::string& path, int attempt)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(attempt);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
    return true;
}

// Returns 0 on success, otherwise the errno of the step that failed.
int ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(path, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        ::fchmod(fd, target.st_mode & 07777);

    int failure = 0;
    errno = 0;
    if (!WriteFully(fd, bytes) || ::fsync(fd) != 0)
        failure = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(temporary.c_str());
    return failure;
}

} // namespace

bool EncodeBmp(const BmpPixels& image, std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture has no pixels";
        return false;
    }
    const auto width = static_cast<std::uint64_t>(image.width);
    const auto height = static_cast<std::uint64_t>(image.height);
    const std::uint64_t pixelBytes = width * height * 4;
    if (kPixelOffset + pixelBytes > 0xFFFFFFFFu) {
        error = "the picture is too large for a BMP file";
        return false;
    }
    if (image.colours.size() != width * height) {
        error = "the pixel buffer does not match the picture size";
        return false;
    }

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
        error = "no file name given for the picture";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!EncodeBmp(image, bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    if (const int failure = ReplaceAtomically(path, bytes); failure != 0) {
        error = path + ": " + Reason(failure);
        return false;
    }
    return true;
}
