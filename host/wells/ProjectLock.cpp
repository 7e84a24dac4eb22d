#include "host/wells/ProjectLock.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace host {

namespace {

constexpr std::chrono::milliseconds kPoll{50};

// The pid the holder wrote into the file, as text; empty when it cannot be told.
std::string HolderPid(const std::filesystem::path& file)
{
    std::string bytes;
    std::string ignored;
    if (!ReadFileBytes(file, bytes, ignored))
        return {};
    const std::size_t end = bytes.find_first_not_of("0123456789");
    return bytes.substr(0, end);
}

// The holder unlinks the file before it lets go: a lock won on an unlinked file (or on
// one replaced since it was opened) locks nothing another writer would find.
bool StillTheFile(int fd, const std::filesystem::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<ProjectLock> ProjectLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                                  std::string& error)
{
    const std::filesystem::path file = folder / kFileName;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            if (errno == EACCES || errno == EROFS || errno == EPERM)
                return std::unique_ptr<ProjectLock>(new ProjectLock(-1, file));
            error = file.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillTheFile(fd, file)) {
                // The pid only makes the waiting writers' message clearer: best effort.
                const std::string pid = std::to_string(::getpid()) + "\n";
                const bool told = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
                static_cast<void>(told);
                return std::unique_ptr<ProjectLock>(new ProjectLock(fd, file));
            }
            ::close(fd);
            continue;
        }
        const int reason = errno;
        ::close(fd);
        if (reason != EWOULDBLOCK && reason != EINTR) {
            error = file.string() + ": " + std::strerror(reason);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string pid = HolderPid(file);
            error = pid.empty() ? MessageText(MessageId::ProjectLocked) : MessageText(MessageId::ProjectLockedBy, {pid});
            return nullptr;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

ProjectLock::~ProjectLock()
{
    if (fd_ < 0)
        return;
    // Unlinked while still held, so that the folder keeps no trace of the run.
    ::unlink(file_.c_str());
    ::close(fd_);
}

} // namespace host
