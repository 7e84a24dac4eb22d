/*
 * Writes the new contents to a temporary file in the target's own directory, flushes it with fsync
 * and only then renames it over the target, so whoever opens the path finds either the old bytes
 * or the new ones. The temporary gets a name that was not in use, and a loop feeds it until the
 * last byte is accepted. If a step after its creation fails, it is unlinked and the saved errno
 * becomes the error text.
 */
#include "host/xls/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string SystemReason(int code)
{
    return std::generic_category().message(code);
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& path, std::mt19937_64& random)
{
    std::filesystem::path name = path;
    name += ".tmp" + std::to_string(random() % 1000000000);
    return name;
}

// Opens a file that did not exist before, so no other file is ever overwritten on the way.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary)
{
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryBeside(path, random);
        // O_EXCL makes open fail with EEXIST for a taken name, the one error worth another try.
        // Other errors return at once, with errno still set for the caller.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may accept fewer bytes than offered, so the next round sends only the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error)
{
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and unlink may change errno; it matters only when ok is false.
    int reason = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = SystemReason(reason);
    }
    return ok;
}
