#pragma once
// The files one run replaces in a project folder: before each is replaced, the file as it
// was is kept under .curvestd/backup/<run id>/ at its path in the project (a hard link,
// or a copy where links cannot be made), with its size and SHA-256 before and after.
#include "host/wells/FileReplaceJournal.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FileVersion {
    long long size = 0;
    std::string sha256;
};

struct ReplacedFile {
    std::string file;                  // generic path relative to the project folder
    std::optional<FileVersion> before; // none: the run made the file
    std::optional<FileVersion> after;  // none: the replacement failed after the backup
    std::string backup;                // relative to the project folder; empty without before
};

inline constexpr const char* kBackupFolder = ".curvestd/backup";

FileVersion VersionOf(std::string_view bytes);
// The versions of a file before and after its replacement, hashed side by side.
std::pair<FileVersion, FileVersion> VersionsOf(std::string_view before, std::string_view after);

class RunBackup : public IFileReplaceJournal {
public:
    RunBackup(std::filesystem::path project, std::string runId);

    bool BeforeReplace(const std::filesystem::path& file, const std::string* current, std::string_view replacement,
                       std::string& error) override;
    void AfterReplace(const std::filesystem::path& file) override;

    // Every file seen, in the order they were first replaced.
    std::vector<ReplacedFile> Files() const;
    // The file's entry; none when the run did not replace it.
    std::optional<ReplacedFile> FileOf(const std::filesystem::path& file) const;
    const std::string& RunId() const { return runId_; }
    // Drops the backups of files that were not replaced after all (their save failed) and
    // the run's backup folder when nothing is left in it.
    void DropUnused();

private:
    std::string Relative(const std::filesystem::path& file) const;

    std::filesystem::path project_;
    std::string runId_;
    mutable std::mutex mutex_;
    std::vector<ReplacedFile> files_;
    std::map<std::string, FileVersion> replacements_; // by file: the bytes on their way
};
