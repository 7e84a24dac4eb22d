/*
 * Carries out one curve deletion or renaming as a recorded run. The request is checked in full
 * before anything is written; then the run is begun on disk, the backup is started and handed to
 * the store, and the wells are edited one by one. One well's failure is noted and the others go
 * on. Afterwards the registry follows the files, and the record is closed with what really
 * happened. If it cannot be closed, the files are restored from the backup.
 */
#include "host/runs/CurveManager.h"

#include "host/TextCompare.h"
#include "host/runs/RunLog.h"
#include "host/text/Messages.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/CurveNameRule.h"
#include "host/wells/LasText.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/WellData.h"

#include <algorithm>

namespace host {

namespace {

using json = nlohmann::ordered_json;
using Status = CurveChangeResult::Status;

// Column names are compared without regard to case, so "gr" finds a column named "GR".
bool HoldsCurve(CWellLog& log, const std::string& name)
{
    for (int c = 0; c < log.GetColumnCount(); ++c)
        if (EqualsIgnoreCase(log.GetColumnByIndex(c)->GetName(), name))
            return true;
    return false;
}

// The registry after the files: a name no log holds any more goes, a new name comes in.
void FollowRegistry(const std::filesystem::path& project, const CurveChange& change, json& entry,
                    std::vector<std::string>& failures)
{
    json registered = json::array();
    json unregistered = json::array();
    // The project is opened afresh because the caller's store still describes the logs as they
    // were before the edit, and IsInUse has to answer for the new files.
    ProjectOpenResult opened = OpenProjectFolder(project);
    if (opened.store) {
        CWellLogTypeManager& types = *opened.store->GetWellLogTypeManager();
        bool changed = false;
        // After a change to some wells only, the others may still hold the old name; its type then
        // stays registered.
        if (!types.IsInUse(change.name) && types.RemoveType(change.name)) {
            unregistered.push_back(change.name);
            changed = true;
        }
        // A new name is added only if a log really uses it and no type of that name exists, so an
        // existing type keeps its properties.
        if (change.rename && types.IsInUse(change.newName) && types.Find(change.newName) == nullptr) {
            types.AddType(change.newName, "", "", "", 1);
            registered.push_back(change.newName);
            changed = true;
        }
        if (changed && !types.SaveWellLogTypeList())
            failures.push_back(types.GetLastError());
    } else {
        // The LAS files are already changed by now, so a registry that cannot be opened or saved
        // is reported as a failure of the run rather than stopping it.
        failures.push_back(opened.error);
    }
    entry["registered"] = registered;
    entry["unregistered"] = unregistered;
}

} // namespace

CurveChangeResult ChangeCurve(CWellDataManager& store, const std::filesystem::path& project, const CurveChange& change)
{
    CurveChangeResult result;
    // Every use comes before the run is begun, so BadRequest means that no file, backup or record
    // was touched.
    const auto refuse = [&](std::string why) {
        result.status = Status::BadRequest;
        result.error = std::move(why);
        return result;
    };
    if (change.rename && change.newName.empty())
        return refuse(MessageText(MessageId::CurveChangeNoNewName));
    std::string reason;
    // The host's own naming rule comes first, and a name that passes it must also be one that a
    // LAS file can hold. A deletion skips both checks, so a curve with an odd name can still be
    // removed.
    if (change.rename)
        switch (CheckCurveNameRule(change.newName)) {
        case CurveNameFault::Length:
            return refuse(MessageText(MessageId::CurveChangeBadName,
                                      {change.newName, MessageText(MessageId::CurveNameTooLong)}));
        case CurveNameFault::Characters:
            return refuse(MessageText(MessageId::CurveChangeBadName,
                                      {change.newName, MessageText(MessageId::CurveNameBadCharacters)}));
        case CurveNameFault::None:
            if (!las_text::CheckCurveName(change.newName, reason))
                return refuse(MessageText(MessageId::CurveChangeBadName, {change.newName, reason}));
        }
    // One unknown well refuses the whole request, even when the other wells named are valid.
    for (const std::string& well : change.wells)
        if (store.GetWellPosition()->GetData(well) == nullptr)
            return refuse(MessageText(MessageId::CurveChangeNoWell, {well}));

    RunBackup backup(project, NewRunId());
    json entry = NewRunEntry(backup.RunId(), "curves");
    entry["action"] = change.rename ? "mv" : "rm";
    entry["curve"] = change.name;
    entry["new_name"] = change.rename ? json(change.newName) : json(nullptr);
    // These are the names as requested, for the record of a run that stops early; the outcome of
    // each well replaces them below.
    entry["wells"] = change.wells;
    // On disk before any file changes, so that a run stopped half way can be undone.
    if (!BeginRun(project, entry, reason)) {
        result.status = Status::Failed;
        result.error = MessageText(MessageId::RecordNotStartedBecause, {reason});
        return result;
    }
    // BeforeReplace refuses every file until Start has been called, so no LAS file can be replaced
    // before the record of the run exists.
    backup.Start();
    // The store holds a pointer to a local object from here on; it must be cleared before this
    // function returns.
    store.SetReplaceJournal(&backup);
    json records = json::array();
    json files = json::array();
    for (int i = 0; i < store.GetWellPosition()->GetCount(); ++i) {
        const std::string well = store.GetWellPosition()->GetName(i);
        // An empty list selects every well but names none, and that decides below whether a well
        // without the curve is passed over silently or gets a record.
        const bool named = std::find(change.wells.begin(), change.wells.end(), well) != change.wells.end();
        if (!change.wells.empty() && !named)
            continue;
        CWellLog* log = store.GetWellLog(well);
        // Only logs kept in LAS files can be edited; a missing log or another kind of storage
        // leaves las null and is treated like a log without the curve.
        auto* las = log != nullptr ? dynamic_cast<LasLogStorage*>(log->GetStorage()) : nullptr;
        json record = {{"name", well}, {"done", false}, {"why_not", nullptr}, {"file", nullptr}};
        std::string error;
        if (las == nullptr || !HoldsCurve(*log, change.name)) {
            if (!named)
                continue; // by default only the wells that have it
            // This goes into the record only and is not counted as a failure: with W1 changed and
            // W2 lacking the curve, the run still ends as Done.
            record["why_not"] = MessageText(MessageId::CurveChangeWellLacksCurve, {change.name});
        } else if (las->EditFile( // the file's text is edited: the log's curves are never built
                       *log,
                       [&](const LasSource& source, std::string& text, std::string& why) {
                           // The edit works on the text alone. A renaming needs just the header
                           // read, whereas a removal also needs the positions of the values to cut
                           // from the data lines.
                           return change.rename ? RenameLasCurve(source, change.name, change.newName, text, why)
                                                : RemoveLasCurve(source, change.name, text, why);
                       },
                       error, change.rename ? LasLogStorage::EditReads::Header : LasLogStorage::EditReads::TokenSpans,
                       [&](const LasHeader& header) { return LasRemovalSpans(header, change.name); })) {
            record["done"] = true;
            result.changed.push_back(well + " (" + las->Describe() + ")");
        }
        if (!error.empty()) {
            record["why_not"] = error;
            result.failures.push_back(well + ": " + error);
        }
        // The backup knows the file only if its replacement got as far as BeforeReplace; otherwise
        // "file" stays null.
        if (las != nullptr)
            if (const auto replaced = backup.FileOf(las->File())) {
                record["file"] = replaced->file;
                files.push_back(FilesJson({*replaced})[0]);
            }
        records.push_back(std::move(record));
    }
    store.SetReplaceJournal(nullptr);
    // Entries whose replacement was never completed go now, so that the count of restored files
    // further down covers real replacements only.
    backup.DropUnused();
    if (result.changed.empty() && result.failures.empty())
        result.error = MessageText(MessageId::CurveChangeNoCurve, {change.name});
    entry["wells"] = std::move(records);
    entry["files"] = std::move(files);
    // This comes before CloseRun because the names registered and unregistered are part of the
    // record.
    if (!result.changed.empty())
        FollowRegistry(project, change, entry, result.failures);
    if (!CloseRun(project, entry, reason)) {
        // Without its record the change could not be undone: it is taken back at once.
        const std::vector<std::string> problems = backup.RestoreAll();
        // The number given is of files put back: with three files replaced and one problem it is
        // 2.
        result.failures.push_back(MessageText(MessageId::RecordNotClosed, {reason, backup.Files().size() - problems.size()}));
        result.failures.insert(result.failures.end(), problems.begin(), problems.end());
        result.changed.clear();
    } else {
        // The journal is needed only while the record is open, so it goes once the closed record
        // holds the same facts.
        backup.DropJournal();
    }
    // No well was changed and none failed, so the result carries the error set above and no run
    // id.
    if (result.changed.empty() && result.failures.empty()) {
        result.status = Status::Failed;
        return result;
    }
    result.runId = backup.RunId();
    // A single failure makes the status Failed even if other wells were changed; changed and
    // failures together tell how far it got.
    result.status = result.failures.empty() ? Status::Done : Status::Failed;
    return result;
}

} // namespace host
