#pragma once
// Writers of one project folder take turns: a run that writes holds an advisory lock
// (flock) on a file in the folder from before it reads the project until its last write,
// so that no run works from files another is about to replace. Readers never take it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace host {

class ProjectLock {
public:
    static constexpr const char* kFileName = ".curvestd.lock";
    static constexpr std::chrono::milliseconds kDefaultWait{3000};

    // The lock, waiting up to `wait` while another program holds it; null with the reason
    // ("工区正被另一个程序写入（pid N）") when it stays held or the lock file cannot be made.
    // A folder we may not create the lock file in is one we cannot write into either: the
    // lock is then not held and every write fails on its own.
    static std::unique_ptr<ProjectLock> Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                                std::string& error);
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    ProjectLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}

    int fd_;
    std::filesystem::path file_;
};

} // namespace host
