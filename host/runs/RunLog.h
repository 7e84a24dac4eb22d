#pragma once
// runs.jsonl in the project folder: one JSON object per run, one line each, in the order
// the runs began. A run that writes is recorded ahead: its line is on disk with "state"
// "running" before its first file is replaced (each file then goes into the run's journal
// as it is replaced), and it is rewritten "done" with every file when the run ends. Each
// write replaces the whole file atomically, so a crash never leaves half a line.
#include "host/runs/RunBackup.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

inline constexpr const char* kRunLogFile = "runs.jsonl";

using RunEntry = nlohmann::ordered_json;

const char* ProgramVersion();
// Unique within the project and sorting as the runs were started: "20261218T211742.123456Z".
std::string NewRunId();
// The time now, "2026-12-18T21:17:42Z".
std::string UtcTimeText();

// An entry's "id", "time", "version" and "kind" ("standardize", "curves", "undo") to begin with.
RunEntry NewRunEntry(const std::string& id, const std::string& kind);
nlohmann::ordered_json FilesJson(const std::vector<ReplacedFile>& files);
std::vector<ReplacedFile> FilesFromJson(const nlohmann::ordered_json& files);

struct RunLogContents {
    std::vector<RunEntry> runs;
    std::vector<std::string> problems; // "runs.jsonl:3: reason" for lines that are no object
};
RunLogContents ReadRuns(const std::filesystem::path& project);

inline constexpr const char* kRunRunning = "running";
inline constexpr const char* kRunDone = "done";

// Adds the entry, "done", at the end, then prunes the backups beyond the ones kept. False
// with the reason when the record cannot be written.
bool AppendRun(const std::filesystem::path& project, const RunEntry& entry, std::string& error);
// Adds the entry as "running": from then on its files may be replaced. False with the reason.
bool BeginRun(const std::filesystem::path& project, RunEntry entry, std::string& error);
// Puts the entry, "done", in the place of the running one of the same id, then prunes.
bool CloseRun(const std::filesystem::path& project, RunEntry entry, std::string& error);
// Whether the run was still going when its record was last written (killed, or its
// closing record could not be written).
bool IsUnfinished(const RunEntry& run);

// Every file of a run: those of its record and, for a run that did not finish, those its
// journal names that the record does not (each as it was to become).
std::vector<ReplacedFile> RecordedFiles(const std::filesystem::path& project, const RunEntry& run);

// How many runs keep their backups: the project settings' keep_backups.
std::size_t BackupsKept(const std::filesystem::path& project);
// Removes the backups of the recorded runs older than the last `keep` runs that have any.
void PruneBackups(const std::filesystem::path& project, std::size_t keep);

} // namespace host
