#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::string OsReason(int error)
{
    return std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    // Reports a failing close, which can be the first sign of a lost write. The descriptor is
    // forgotten even then, or the destructor would close a number that may already belong to
    // another file.
    bool Close()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }
    // For use once the rename has succeeded: the temporary name is gone, and the empty path stops
    // the destructor from unlinking it.
    void Release() { path_.clear(); }

    // Links the unnamed file under a free name made from the pattern's trailing XXXXXX, as
    // mkostemp would choose one. False when it cannot be named.
    bool Name(std::string pattern)
    {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        thread_local std::mt19937_64 random(std::random_device{}());
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        const std::size_t suffix = pattern.size() - 6;
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (std::size_t i = suffix; i < pattern.size(); ++i)
                pattern[i] = kLetters[random() % (sizeof kLetters - 1)];
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                path_ = std::move(pattern);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

private:
    int fd_;
    std::string path_;
};

// write may take fewer bytes than offered, so the remainder is offered again until nothing is
// left. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Flushing the file does not cover its new name, which lives in the folder. The parent path of a
// bare file name is empty and stands for the current folder.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // best effort: the rename itself has happened
    ::fsync(fd);
    ::close(fd);
}

constexpr int kMaxLinkHops = 40; // as the kernel allows before ELOOP

} // namespace

std::string NotRegularFileReason(unsigned mode)
{
    const MessageId kind = S_ISDIR(mode)                    ? MessageId::FileKindFolder
                           : S_ISFIFO(mode)                 ? MessageId::FileKindPipe
                           : S_ISSOCK(mode)                 ? MessageId::FileKindSocket
                           : S_ISCHR(mode) || S_ISBLK(mode) ? MessageId::FileKindDevice
                                                            : MessageId::FileKindSpecial;
    return MessageText(MessageId::NotRegularFile, {MessageText(kind)});
}

bool ResolveOutputTarget(const std::filesystem::path& file, std::filesystem::path& target, std::string& error)
{
    namespace fs = std::filesystem;
    if (file.empty()) {
        error = MessageText(MessageId::FileNoName);
        return false;
    }
    target = file;
    for (int hop = 0;; ++hop) {
        struct stat info {};
        // lstat describes the link itself; stat would follow it, and the link branch below would
        // never be reached.
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return true; // a new file (a dangling link makes its target)
            error = OsReason(errno);
            return false;
        }
        if (S_ISREG(info.st_mode))
            return true;
        if (!S_ISLNK(info.st_mode)) {
            error = NotRegularFileReason(info.st_mode);
            return false;
        }
        // Hops 0 to 39 each follow one link, so a chain of 40 links resolves and a 41st, or a
        // loop, ends here.
        if (hop == kMaxLinkHops) {
            error = OsReason(ELOOP);
            return false;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        // A relative link counts from the folder that holds it: /a/link pointing to b/c gives
        // /a/b/c.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error)
{
    std::filesystem::path target;
    return ResolveOutputTarget(file, target, error) && WriteFileAtomically(target, bytes, error);
}

bool ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, bool& whole,
                   std::string& error)
{
    // Some devices act on being opened: what is not a regular file is not even opened.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = OsReason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegularFileReason(info.st_mode);
        return false;
    }
    // Swapped for a FIFO since: without O_NONBLOCK the open would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = OsReason(errno);
        return false;
    }
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        error = statted ? NotRegularFileReason(info.st_mode) : OsReason(errno);
        ::close(fd);
        return false;
    }
    bytes.clear();
    bytes.resize(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    std::size_t used = 0;
    whole = true;
    // The file may have grown since the stat: past the size it had, a small read tells
    // whether there is more, before the string grows (which would copy all of it into a
    // buffer twice its size).
    char beyond[4096];
    for (;;) {
        const bool full = used == bytes.size();
        if (full && used >= maxBytes) {
            whole = false;
            break;
        }
        char* into = full ? beyond : bytes.data() + used;
        const std::size_t room = full ? std::min(sizeof beyond, maxBytes - used) : bytes.size() - used;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = OsReason(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        if (full)
            bytes.append(beyond, static_cast<std::size_t>(got));
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    ::close(fd);
    return true;
}

bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& error)
{
    bool whole = true;
    return ReadFileStart(file, std::numeric_limits<std::size_t>::max(), bytes, whole, error);
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         const std::function<bool(std::string& error)>& beforeRename)
{
    const std::filesystem::path folder = file.parent_path();
    std::string name(1, '.');
    name += file.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();
    // An unnamed file first where the file system has them: its inode is found without
    // holding the folder, which every other save of a pass into that folder waits for, and
    // a crash before it is named leaves nothing behind.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0; // how an unnamed file gets its name
    int fd = canName ? ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = OsReason(errno);
        return false;
    }
    TemporaryFile temporary(fd, unnamed ? std::string() : pattern);
    // Keep the permissions of the file replaced; a new file gets the usual 0644.
    struct stat info {};
    const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    if (!WriteAll(fd, bytes)) {
        error = OsReason(errno);
        return false;
    }
    if (beforeRename) {
        // The disk starts on the bytes while the caller does its part.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (!beforeRename(error))
            return false;
    }
    if (::fsync(fd) != 0) {
        error = OsReason(errno);
        return false;
    }
    if (unnamed && !temporary.Name(std::move(pattern))) {
        error = OsReason(errno);
        return false;
    }
    if (!temporary.Close()) {
        error = OsReason(errno);
        return false;
    }
    if (::rename(temporary.Path().c_str(), file.c_str()) != 0) {
        error = OsReason(errno);
        return false;
    }
    temporary.Release();
    SyncFolder(folder);
    return true;
}

bool ResolvesInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const auto resolved = [](const fs::path& p) {
        std::error_code ec;
        fs::path absolute = fs::absolute(p, ec);
        if (ec)
            absolute = p;
        fs::path canonical = fs::weakly_canonical(absolute, ec);
        return ec ? absolute.lexically_normal() : canonical;
    };
    const fs::path inside = resolved(path).lexically_relative(resolved(folder));
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

bool ReplaceByLink(const std::filesystem::path& file, const std::filesystem::path& kept, std::string& error)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random(std::random_device{}());
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::string name = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const std::size_t suffix = name.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = suffix; i < name.size(); ++i)
            name[i] = kLetters[random() % (sizeof kLetters - 1)];
        if (::link(kept.c_str(), name.c_str()) == 0) {
            if (::rename(name.c_str(), file.c_str()) != 0) {
                error = OsReason(errno);
                ::unlink(name.c_str());
                return false;
            }
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
            return true;
        }
        if (errno != EEXIST) {
            error = OsReason(errno);
            return false;
        }
    }
    error = OsReason(EEXIST);
    return false;
}

} // namespace host
