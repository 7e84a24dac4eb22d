#pragma once
// Deleting or renaming a curve in the wells' LAS files of an open project: every other byte
// of each file is kept, each file is replaced atomically and backed up, the change is
// recorded in runs.jsonl (so that undo reverses it) and the curve type registry follows.
// The caller holds the project lock.
#include <filesystem>
#include <string>
#include <vector>

namespace host {

class CWellDataManager;

struct CurveChange {
    bool rename = false;
    std::string name;
    std::string newName;            // rename only
    std::vector<std::string> wells; // empty: every well that has the curve
};

struct CurveChangeResult {
    enum class Status { Done, BadRequest, Failed };
    Status status = Status::Done;
    std::string error;                 // BadRequest: why nothing was tried
    std::vector<std::string> changed;  // "W1 (logs/W1.las)"
    std::vector<std::string> failures; // "W2: reason"
    std::string runId;
};

// store is the project opened from `project`; it is stale afterwards: open the project again.
CurveChangeResult ChangeCurve(CWellDataManager& store, const std::filesystem::path& project, const CurveChange& change);

} // namespace host
