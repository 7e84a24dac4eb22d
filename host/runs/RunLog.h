#pragma once
// runs.jsonl in the project folder: one JSON object per run, one line each, in the order
// the runs ended. Appending replaces the whole file atomically, so a crash leaves the
// record as it was before or after the run, never half a line.
#include "host/runs/RunBackup.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kRunLogFile = "runs.jsonl";
// The project's run settings: {"keep_backups": N}.
inline constexpr const char* kRunSettingsFile = ".curvestd/settings.json";
inline constexpr std::size_t kDefaultBackupsKept = 10;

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

// Adds the entry at the end, then prunes the backups beyond the ones kept. False with
// the reason when the record cannot be written.
bool AppendRun(const std::filesystem::path& project, const RunEntry& entry, std::string& error);

// How many runs keep their backups: the settings file's keep_backups, else the default.
std::size_t BackupsKept(const std::filesystem::path& project);
// Removes the backups of the recorded runs older than the last `keep` runs that have any.
void PruneBackups(const std::filesystem::path& project, std::size_t keep);
