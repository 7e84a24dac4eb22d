#pragma once
// Opens a project folder as the installed well data store for the length of a command.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct ProjectWarning;

namespace cli {

std::string FormatWarning(const ProjectWarning& warning);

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

} // namespace cli
