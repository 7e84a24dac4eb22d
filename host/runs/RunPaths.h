#pragma once
// Where the paths a run record names may lead. A record is a file anyone with the project
// can edit, so every file it names is taken only when it resolves inside the project, and
// every backup only inside that run's own backup folder; nothing on the way may be a
// symbolic link that leads out.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

inline constexpr const char* kRecordFolder = ".curvestd";

// A run id names a folder of its own under the backups: no separators, no leading dot.
bool IsSafeRunId(std::string_view id);

// False with the reason when .curvestd or .curvestd/backup is there but is not a plain
// folder (a symbolic link, a file): backups then cannot be trusted to stay in the project.
bool CheckRecordFolders(const std::filesystem::path& project, std::string& why);

// The file a recorded project-relative path names, as it may be written: inside the
// project, through real folders only; a symbolic link at the end is followed while its
// target stays inside the project, and the target is returned. None with the reason.
std::optional<std::filesystem::path> RecordedProjectFile(const std::filesystem::path& project,
                                                         std::string_view relative, std::string& why);

// The backup a recorded path names: under .curvestd/backup/<run id>/, through real folders
// only, a regular file or none at all. None with the reason.
std::optional<std::filesystem::path> RecordedBackupFile(const std::filesystem::path& project, std::string_view runId,
                                                        std::string_view relative, std::string& why);

// Project-relative paths as a record holds them: UTF-8 text as it is; a name that is not
// UTF-8 also as its exact bytes, percent-escaped ("logs/%B2%E2.las"), so that it can be
// found again byte for byte.
std::string EscapePathBytes(std::string_view bytes);
std::optional<std::string> UnescapePathBytes(std::string_view escaped);

} // namespace host
