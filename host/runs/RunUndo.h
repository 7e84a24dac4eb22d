#pragma once
// Putting back every file of a recorded run: a file is restored from its backup only while
// it still holds the bytes the run wrote (its SHA-256); a file changed since is listed and
// left alone. The curve types the run added are unregistered when no log holds them any
// more, and those it removed come back when a log holds them again. The undo is itself
// recorded, and a run is undone once.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct UndoReport {
    std::string runId;                     // the run undone
    std::string undoId;                    // the record of the undo
    std::vector<std::string> restored;     // project-relative files put back (or removed when the run made them)
    std::vector<std::string> leftAlone;    // "logs/W1.las: reason"
    std::vector<std::string> unregistered; // curve types taken out of the registry
    std::vector<std::string> registered;   // curve types put back
};

// The run of that id, or the last run not undone. False with the reason when there is no
// such run, it was undone already, no file of it could be put back (the report lists
// them; nothing is recorded) or the record cannot be written.
bool UndoRun(const std::filesystem::path& project, const std::optional<std::string>& runId, UndoReport& report,
             std::string& error);

// The id of the run that undid the run, or empty.
std::string UndoneBy(const std::vector<nlohmann::ordered_json>& runs, const std::string& runId);
