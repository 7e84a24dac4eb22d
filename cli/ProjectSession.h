#pragma once
// Opens a project folder as the installed well data store for the length of a command.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace host {
struct ProjectWarning;
} // namespace host

namespace host {
class ProjectLock;
} // namespace host

namespace cli {

std::string FormatWarning(const host::ProjectWarning& warning);

class ProjectSession {
public:
    // On failure IsOpen() is false and Error() tells why.
    explicit ProjectSession(const std::filesystem::path& folder);
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // Writes the warnings not yet reported, one per line.
    void ReportNewWarnings(std::ostream& err);

private:
    std::filesystem::path folder_;
    bool open_ = false;
    std::string error_;
    std::size_t reported_ = 0;
};

// Takes the project's writer lock before the project is read, so that a run never works from
// files another is replacing; false with the message on err when another writer holds it.
// A path that is no folder takes none (opening the project then says why).
bool LockForWriting(const std::filesystem::path& project, std::unique_ptr<host::ProjectLock>& lock, std::ostream& err);

} // namespace cli
