/*
 * Takes back a recorded run by restoring its files, adjusting the curve type registry and logging
 * the undo as a run of its own. UndoRun picks the target from the log, hands its files one by one
 * to RestoreFile, then calls FollowRegistry, which opens the project only once the files are back.
 * The undo's log entry names its target, and UndoneBy searches for that mark to refuse a second
 * undo.
 */
#include "host/runs/RunUndo.h"

#include "host/FileIo.h"
#include "host/runs/RunLog.h"
#include "host/runs/Sha256.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"

#include <algorithm>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string StringOf(const json& entry, const char* key)
{
    // Missing keys and values of another type both read as empty, so an odd log entry does not
    // throw.
    return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string();
}

std::vector<std::string> NamesOf(const json& entry, const char* key)
{
    std::vector<std::string> names;
    if (entry.contains(key) && entry[key].is_array())
        for (const json& name : entry[key])
            if (name.is_string())
                names.push_back(name.get<std::string>());
    return names;
}

bool Undoable(const json& entry)
{
    // Undo entries are excluded, so an undo cannot itself be undone.
    return StringOf(entry, "kind") != "undo" && !FilesFromJson(entry.value("files", json())).empty();
}

// Why the file cannot be put back, or empty when it can.
std::string RestoreFile(const fs::path& project, const ReplacedFile& file)
{
    if (!file.after)
        return {}; // never replaced: nothing to put back
    const fs::path path = project / file.file;
    std::string current;
    std::string error;
    std::error_code ec;
    if (!fs::exists(path, ec))
        return MessageText(MessageId::UndoFileGone);
    if (!ReadFileBytes(path, current, error))
        return error;
    // Anything else means the file was edited after the run, and restoring would throw that work
    // away.
    if (Sha256Hex(current) != file.after->sha256)
        return MessageText(MessageId::UndoFileChanged);
    // The run made this file, so putting things back means deleting it.
    if (!file.before) {
        if (!fs::remove(path, ec))
            return ec.message();
        return {};
    }
    std::string kept;
    // An entry without a backup path skips the read and leaves error empty, which selects the
    // message without a cause.
    if (file.backup.empty() || !ReadFileBytes(project / file.backup, kept, error))
        return error.empty() ? MessageText(MessageId::UndoBackupUnreadable)
                             : MessageText(MessageId::UndoBackupUnreadableBecause, {error});
    // A linked backup shares its bytes with any other name or open handle of the old file, so it
    // is checked before it overwrites the current one.
    if (Sha256Hex(kept) != file.before->sha256)
        return MessageText(MessageId::UndoBackupDamaged);
    if (!WriteFileAtomically(path, kept, error))
        return error;
    return {};
}

// The registry follows the logs: added names no log holds go, removed names a log holds come back.
void FollowRegistry(const fs::path& project, const json& run, UndoReport& report, std::vector<std::string>& problems)
{
    const std::vector<std::string> added = NamesOf(run, "registered");
    const std::vector<std::string> removed = NamesOf(run, "unregistered");
    if (added.empty() && removed.empty())
        return;
    ProjectOpenResult opened = OpenProjectFolder(project);
    // The files are already back by now, so a project that does not open is noted as a problem and
    // does not fail the undo.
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
    // A type comes back when a restored log needs it and nobody has registered it again in the
    // meantime.
    for (const std::string& name : removed)
        if (types.IsInUse(name) && types.Find(name) == nullptr) {
            // Only the name is read from the record, so the other arguments are fixed values.
            types.AddType(name, "", "", "", 1);
            report.registered.push_back(name);
            changed = true;
        }
    if (changed && !types.SaveWellLogTypeList())
        problems.push_back(types.GetLastError());
}

} // namespace

std::string UndoneBy(const std::vector<json>& runs, const std::string& runId)
{
    for (const json& entry : runs)
        if (StringOf(entry, "kind") == "undo" && StringOf(entry, "undoes") == runId)
            return StringOf(entry, "id");
    return {};
}

bool UndoRun(const fs::path& project, const std::optional<std::string>& runId, UndoReport& report, std::string& error)
{
    const RunLogContents contents = ReadRuns(project);
    const json* target = nullptr;
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend() && target == nullptr; ++run) {
        const std::string id = StringOf(*run, "id");
        // A given id matches whatever its state, so that the checks below can say why it cannot be
        // undone. Without an id, the newest run still open to undo is taken: for A, B and an undo
        // of B, the undo and B are skipped and A is chosen.
        if (runId ? id == *runId : Undoable(*run) && UndoneBy(contents.runs, id).empty())
            target = &*run;
    }
    if (target == nullptr) {
        error = runId ? MessageText(MessageId::UndoNoSuchRun, {*runId}) : MessageText(MessageId::UndoNothing);
        return false;
    }
    report.runId = StringOf(*target, "id");
    if (const std::string by = UndoneBy(contents.runs, report.runId); !by.empty()) {
        error = MessageText(MessageId::UndoAlreadyUndone, {report.runId, by});
        return false;
    }
    if (!Undoable(*target)) {
        error = MessageText(MessageId::UndoNoFiles, {report.runId});
        return false;
    }
    std::vector<std::string> problems;
    json files = json::array();
    for (const ReplacedFile& file : FilesFromJson((*target)["files"])) {
        // One file that cannot be restored does not stop the others; its reason goes into both the
        // report and the log.
        const std::string why = RestoreFile(project, file);
        if (why.empty()) {
            if (file.after)
                report.restored.push_back(file.file);
        } else {
            report.leftAlone.push_back(file.file + ": " + why);
        }
        files.push_back({{"file", file.file}, {"restored", why.empty()}, {"reason", why.empty() ? json(nullptr) : json(why)}});
    }
    // If at least one file came back, the undo is recorded, and the files left alone cannot be
    // retried by undoing the same run again.
    if (report.restored.empty() && !report.leftAlone.empty()) {
        error = MessageText(MessageId::UndoNothingRestored, {report.runId});
        return false; // nothing changed: the run stays undoable once its files are back
    }
    FollowRegistry(project, *target, report, problems);
    report.undoId = NewRunId();
    json entry = NewRunEntry(report.undoId, "undo");
    entry["undoes"] = report.runId;
    entry["results"] = std::move(files);
    entry["unregistered"] = report.unregistered;
    entry["registered"] = report.registered;
    entry["problems"] = problems;
    // The files have been changed by this point, so a failure here means they are back but the log
    // does not show it.
    if (!AppendRun(project, entry, error))
        return false;
    // Registry problems join the report after the check above, so they do not count as files left
    // alone.
    for (const std::string& problem : problems)
        report.leftAlone.push_back(problem);
    return true;
}
