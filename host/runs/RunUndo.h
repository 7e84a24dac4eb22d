#pragma once
// Putting back the files of a recorded run, file by file: a file is restored from its
// backup while it still holds the bytes the run wrote (its SHA-256); one that already holds
// the bytes it had before counts as restored; one changed since is listed and left alone,
// unless forced (its bytes are then backed up first). A run stays undoable while any of its
// files is left: a later undo takes those. The curve types the run added are unregistered
// when no log holds them any more, and those it removed come back when a log holds them
// again. Every undo is itself recorded. Runs that never finished (killed, or their closing
// record could not be written) are undone from their journal.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct UndoReport {
    std::string runId;                     // the run undone
    std::string undoId;                    // the record of the undo
    std::vector<std::string> restored;     // project-relative files put back (or removed when the run made them)
    std::vector<std::string> wasBefore;    // already as before the run: counted as put back
    std::vector<std::string> forced;       // put back over later changes, which were backed up first
    std::vector<std::string> leftAlone;    // "logs/W1.las: reason"
    std::vector<std::string> unregistered; // curve types taken out of the registry
    std::vector<std::string> registered;   // curve types put back
    bool unfinished = false;               // the run had not finished
};

// The run of that id or, without one, the last run that did not finish and still has
// files to put back, else the last run with files to put back. False with the reason when
// there is no such run, nothing of it is left to put back, no file of it could be put back
// (the report lists them; nothing is recorded) or the record cannot be written. force puts
// back files changed since the run too, each backed up first.
bool UndoRun(const std::filesystem::path& project, const std::optional<std::string>& runId, UndoReport& report,
             std::string& error, bool force = false);

// The id of the undo that put back the last file of the run, or empty while any is left.
std::string UndoneBy(const std::filesystem::path& project, const std::vector<nlohmann::ordered_json>& runs,
                     const std::string& runId);

// How far the undos of a run went: the last undo of it (empty: none) and how many of its
// files are still to be put back.
struct UndoProgress {
    std::string lastUndo;
    std::size_t filesLeft = 0;
};
UndoProgress UndoProgressOf(const std::filesystem::path& project, const std::vector<nlohmann::ordered_json>& runs,
                            const std::string& runId);

} // namespace host
