/*
 * Undoes a recorded run by putting its files back and records the undo as a run of its own. What
 * is left to do is not stored but worked out each time: the files RecordedFiles gives for the run,
 * less those that earlier undo entries mark as restored. An undo can therefore be partial and be
 * repeated for the rest. UndoRun chooses the run, restores file by file, brings the log type
 * registry in line, and writes the record last.
 */
#include "host/runs/RunUndo.h"

#include "host/runs/FileRestore.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunPaths.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"

#include <algorithm>
#include <set>

namespace host {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string StringOf(const json& entry, const char* key)
{
    return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string();
}

// A missing key, a value that is no array and elements that are no text are passed over, so a
// damaged entry gives fewer names and no exception.
std::vector<std::string> NamesOf(const json& entry, const char* key)
{
    std::vector<std::string> names;
    if (entry.contains(key) && entry[key].is_array())
        for (const json& name : entry[key])
            if (name.is_string())
                names.push_back(name.get<std::string>());
    return names;
}

// What the undos of a run have put back so far, and the last of them.
struct UndoHistory {
    std::set<std::string> restored;
    std::string lastUndo;
};

UndoHistory HistoryOf(const std::vector<json>& runs, const std::string& runId)
{
    UndoHistory history;
    for (const json& entry : runs) {
        if (StringOf(entry, "kind") != "undo" || StringOf(entry, "undoes") != runId)
            continue;
        // Entries are read in record order, so the last match stays. It is set even when the
        // entry's results cannot be read.
        history.lastUndo = StringOf(entry, "id");
        if (!entry.contains("results") || !entry["results"].is_array())
            continue;
        for (const json& result : entry["results"])
            if (result.is_object() && result.value("restored", false))
                for (const ReplacedFile& file : FilesFromJson(json::array({result})))
                    history.restored.insert(file.file);
    }
    return history;
}

// The files of the run still to be put back.
std::vector<ReplacedFile> FilesLeft(const fs::path& project, const json& run, const UndoHistory& history)
{
    std::vector<ReplacedFile> left;
    // An undo has nothing left by definition, so it is never chosen or undone itself.
    if (StringOf(run, "kind") == "undo")
        return left;
    for (ReplacedFile& file : RecordedFiles(project, run))
        if ((file.after || file.before) && history.restored.count(file.file) == 0)
            left.push_back(std::move(file));
    return left;
}

// The registry follows the logs: added names no log holds go, removed names a log holds come back.
void FollowRegistry(const fs::path& project, const json& run, UndoReport& report, std::vector<std::string>& problems)
{
    std::vector<std::string> added = NamesOf(run, "registered");
    const std::vector<std::string> removed = NamesOf(run, "unregistered");
    // A run that never finished may have registered its result before it was stopped.
    if (IsUnfinished(run) && !StringOf(run, "result").empty())
        added.push_back(StringOf(run, "result"));
    if (added.empty() && removed.empty())
        return;
    ProjectOpenResult opened = OpenProjectFolder(project);
    if (!opened.store) {
        problems.push_back(opened.error);
        return;
    }
    CWellLogTypeManager& types = *opened.store->GetWellLogTypeManager();
    bool changed = false;
    for (const std::string& name : added)
        if (!types.IsInUse(name) && types.RemoveType(name)) {
            report.unregistered.push_back(name);
            changed = true;
        }
    for (const std::string& name : removed)
        if (types.IsInUse(name) && types.Find(name) == nullptr) {
            // The record holds the name alone, so the type's text fields come back empty.
            types.AddType(name, "", "", "", 1);
            report.registered.push_back(name);
            changed = true;
        }
    if (changed && !types.SaveWellLogTypeList())
        problems.push_back(types.GetLastError());
}

// Without an id the newest unfinished run with files left is taken, then the newest run of any
// state with files left. With an id the run is returned even if nothing is left, so that UndoRun
// can say why. The result points into runs, which must outlive it.
const json* ChooseRun(const fs::path& project, const std::vector<json>& runs, const std::optional<std::string>& runId)
{
    if (runId) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            if (StringOf(*run, "id") == *runId)
                return &*run;
        return nullptr;
    }
    const auto hasFilesLeft = [&](const json& run) {
        return !FilesLeft(project, run, HistoryOf(runs, StringOf(run, "id"))).empty();
    };
    // What a crash left half done comes first.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (IsUnfinished(*run) && hasFilesLeft(*run))
            return &*run;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (hasFilesLeft(*run))
            return &*run;
    return nullptr;
}

} // namespace

UndoProgress UndoProgressOf(const fs::path& project, const std::vector<json>& runs, const std::string& runId)
{
    const auto run = std::find_if(runs.begin(), runs.end(), [&](const json& r) { return StringOf(r, "id") == runId; });
    if (run == runs.end())
        return {};
    UndoHistory history = HistoryOf(runs, runId);
    // The id may be moved out first because FilesLeft reads only the restored set of the history.
    return {std::move(history.lastUndo), FilesLeft(project, *run, history).size()};
}

// Names the last undo only once no file is left. With two of three files back the answer is still
// empty, as it is for an unknown run or one without files that was never undone.
std::string UndoneBy(const fs::path& project, const std::vector<json>& runs, const std::string& runId)
{
    UndoProgress progress = UndoProgressOf(project, runs, runId);
    return progress.filesLeft == 0 ? std::move(progress.lastUndo) : std::string();
}

bool UndoRun(const fs::path& project, const std::optional<std::string>& runId, UndoReport& report, std::string& error,
             bool force)
{
    const RunLogContents contents = ReadRuns(project);
    const json* target = ChooseRun(project, contents.runs, runId);
    if (target == nullptr) {
        error = runId ? MessageText(MessageId::UndoNoSuchRun, {*runId}) : MessageText(MessageId::UndoNothing);
        return false;
    }
    report.runId = StringOf(*target, "id");
    report.unfinished = IsUnfinished(*target);
    const UndoHistory history = HistoryOf(contents.runs, report.runId);
    const std::vector<ReplacedFile> left = FilesLeft(project, *target, history);
    if (left.empty()) {
        // Nothing left has two causes: an earlier undo dealt with the run, or the run has no files
        // that can be put back.
        if (!history.lastUndo.empty())
            error = MessageText(MessageId::UndoAlreadyUndone, {report.runId, history.lastUndo});
        else
            error = MessageText(MessageId::UndoNoFiles, {report.runId});
        return false;
    }
    // The id names the backup folder the files come from, so it is checked before any file is
    // touched.
    if (!IsSafeRunId(report.runId)) {
        error = MessageText(MessageId::RecordBackupOutside, {report.runId});
        return false;
    }

    report.undoId = NewRunId();
    RunBackup kept(project, report.undoId); // what a forced undo would lose
    // Until it is started, a RunBackup refuses every replacement, so this must come before the
    // first restore.
    kept.Start();
    json results = json::array();
    for (const ReplacedFile& file : left) {
        // Only a forced undo passes the backup on, so what it replaces is kept under the undo's
        // own id.
        const FileRestore restore = RestoreRecordedFile(project, report.runId, file, force ? &kept : nullptr);
        switch (restore.outcome) {
        case RestoreOutcome::Restored:
            (restore.forced ? report.forced : report.restored).push_back(file.file);
            break;
        case RestoreOutcome::WasBefore:
            report.wasBefore.push_back(file.file);
            break;
        case RestoreOutcome::LeftAlone:
            report.leftAlone.push_back(file.file + ": " + restore.why);
            break;
        }
        json result = FilesJson({file})[0];
        // A file that already was as before the run counts as back too, so the next undo does not
        // take it up again.
        const bool back = restore.outcome != RestoreOutcome::LeftAlone;
        results.push_back({{"file", result["file"]},
                           {"restored", back},
                           {"reason", back ? json(nullptr) : json(restore.why)},
                           {"forced", restore.forced}});
        // The exact bytes go along with the text; without them HistoryOf could not match a name
        // that is not UTF-8.
        if (result.contains("file_bytes"))
            results.back()["file_bytes"] = result["file_bytes"];
    }
    kept.DropUnused();
    // When every file was left alone no undo is recorded, and the registry is not touched either.
    if (report.restored.empty() && report.forced.empty() && report.wasBefore.empty()) {
        kept.DropJournal();
        error = MessageText(MessageId::UndoNothingRestored, {report.runId});
        return false; // nothing changed: the run stays undoable once its files are back
    }
    std::vector<std::string> problems;
    FollowRegistry(project, *target, report, problems);
    json entry = NewRunEntry(report.undoId, "undo");
    entry["undoes"] = report.runId;
    entry["results"] = std::move(results);
    entry["files"] = FilesJson(kept.Files());
    entry["unregistered"] = report.unregistered;
    entry["registered"] = report.registered;
    entry["problems"] = problems;
    // The journal may go only after this attempt to record the undo, as until then it is what
    // names the files kept on disk.
    const bool recorded = AppendRun(project, entry, error);
    kept.DropJournal();
    if (!recorded)
        return false;
    // Registry troubles are reported beside the files left alone, but the undo still counts as
    // done.
    for (const std::string& problem : problems)
        report.leftAlone.push_back(problem);
    return true;
}

} // namespace host
