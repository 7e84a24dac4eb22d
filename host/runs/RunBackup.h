#pragma once
// The files one run replaces in a project folder: before each is replaced, the file as it
// was is kept under .curvestd/backup/<run id>/ at its path in the project (a hard link,
// or a copy where links cannot be made), with its size and SHA-256 before and after.
// Each file is journalled (backup, both versions) on disk before it is replaced, so a run
// that dies half way can still be undone file by file.
#include "host/wells/FileReplaceJournal.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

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
// In a run's backup folder: one line per file, written before the file is replaced.
inline constexpr const char* kRunJournalFile = "run-journal.jsonl";
std::filesystem::path RunJournalPath(const std::filesystem::path& project, const std::string& runId);

FileVersion VersionOf(std::string_view bytes);
// The versions of a file before and after its replacement, hashed side by side.
std::pair<FileVersion, FileVersion> VersionsOf(std::string_view before, std::string_view after);

class RunBackup : public IFileReplaceJournal {
public:
    RunBackup(std::filesystem::path project, std::string runId);
    ~RunBackup() override;
    RunBackup(const RunBackup&) = delete;
    RunBackup& operator=(const RunBackup&) = delete;

    // The run's record is on disk: files may be replaced from now on. Until then every
    // replacement is refused, so that no file changes without a record to undo it by.
    void Start() { started_ = true; }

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
    // The record holds every file now: the journal goes.
    void DropJournal();
    // Puts back every file the run replaced while it still holds the run's bytes (a file the
    // run made is removed); the problems, "logs/W1.las: reason", for the others.
    std::vector<std::string> RestoreAll();

private:
    std::string Relative(const std::filesystem::path& file) const;
    bool Journal(const ReplacedFile& entry, const FileVersion& after, std::string& error);

    std::filesystem::path project_;
    std::string runId_;
    mutable std::mutex mutex_;
    std::vector<ReplacedFile> files_;
    std::map<std::string, FileVersion> replacements_; // by file: the bytes on their way
    bool started_ = false;
    int journal_ = -1; // the open journal
};

} // namespace host
