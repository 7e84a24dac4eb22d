/*
 * Records a run in the project's log and keeps the files it replaces until the record is closed.
 * The constructor hands the backup to the store as its replace journal, Begin opens the record and
 * starts the backup, the caller then writes the wells, and Finish closes the record or restores
 * the files. Begin and Finish build their records with the same Entry, told apart by whether an
 * outcome is passed. Without a project folder there is no backup, and both succeed without
 * recording anything.
 */
#include "standardize/RunRecording.h"

#include "host/TextConvert.h"
#include "host/runs/RunLog.h"
#include "host/text/Messages.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/WellData.h"
#include "standardize/OutcomeJson.h"

#include <nlohmann/json.hpp>

#include <set>

using namespace host;

using json = nlohmann::ordered_json;
namespace CurveStandardSpace {

namespace {

const char* StatusName(WriteStatus status)
{
    switch (status) {
    case WriteStatus::Written:
        return "written";
    case WriteStatus::SaveFailed:
        return "save failed";
    case WriteStatus::NotWritten:
        break;
    }
    return "not written";
}

json NumberOrNull(const std::optional<double>& value)
{
    return value ? json(*value) : json(nullptr);
}

} // namespace

CRunRecording::CRunRecording(CWellDataManager& store, std::string method) : store_(store), method_(std::move(method))
{
    // backup_ stays null here, which is what the other methods test before they use it.
    if (store_.GetProjectFolder().empty())
        return;
    project_ = store_.GetProjectFolder();
    backup_ = std::make_unique<RunBackup>(project_, NewRunId());
    // The store gets a plain pointer while this object keeps ownership, so the journal must be
    // detached before the backup is destroyed.
    store_.SetReplaceJournal(backup_.get());
}

CRunRecording::~CRunRecording()
{
    if (backup_ != nullptr)
        backup_->DropUnused();
    // Covers a run that never reached Finish. The journal is cleared only if it is still this one,
    // so another set in the meantime is left alone.
    if (backup_ != nullptr && store_.GetReplaceJournal() == backup_.get())
        store_.SetReplaceJournal(nullptr);
}

std::string CRunRecording::RunId() const
{
    return backup_ != nullptr ? backup_->RunId() : std::string();
}

bool CRunRecording::Begin(const RunDescription& run, const WellSelection& wells, const std::string& resultName,
                          const CStandardFacade& facade, std::string& error)
{
    if (backup_ == nullptr)
        return true;
    // The record is opened first: if that fails, the caller gets the error and the backup is not
    // started.
    if (!BeginRun(project_, Entry(run, wells, resultName, facade, nullptr), error))
        return false;
    backup_->Start();
    return true;
}

bool CRunRecording::Finish(const RunDescription& run, const WellSelection& wells, const std::string& resultName,
                           const CStandardFacade& facade, const Outcome& outcome, std::string& error)
{
    if (backup_ == nullptr)
        return true;
    store_.SetReplaceJournal(nullptr); // the run's saves are over
    // Done before Entry below, which reads the backup's file list into the closing record.
    backup_->DropUnused();
    if (!CloseRun(project_, Entry(run, wells, resultName, facade, &outcome), error)) {
        // Without its record the run could not be undone: it is taken back at once.
        const std::vector<std::string> problems = backup_->RestoreAll();
        // The count is of files put back: 5 files with 2 problems gives 3. The log's own error is
        // passed into the message before the variable is overwritten, and each problem follows on
        // its own line.
        error = MessageText(MessageId::RecordNotClosed, {error, backup_->Files().size() - problems.size()});
        for (const std::string& problem : problems)
            error += "\n" + problem;
        return false;
    }
    // Reached only once the record is closed; the failure path above still needs the backup to
    // restore from.
    backup_->DropJournal();
    return true;
}

// A null outcome builds the opening record, with the wells' names, roles and depths only. With an
// outcome, each well also gets its corrections, status, reason and file.
json CRunRecording::Entry(const RunDescription& run, const WellSelection& selection, const std::string& resultName,
                          const CStandardFacade& facade, const Outcome* outcome) const
{
    json entry = NewRunEntry(backup_->RunId(), "standardize");
    entry["method"] = method_;
    entry["curve"] = run.curve;
    entry["result"] = resultName;
    entry["grade"] = run.grade;
    entry["selection"] = run.selection;
    entry["layer"] = run.layer ? json(*run.layer) : json(nullptr);
    entry["settings"] = run.settings;

    json wells = json::array();
    json files = json::array();
    std::set<std::string> listed; // the files in `files`, by their exact names
    for (int i = 0; i < facade.WellCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // The selection is matched to the facade's wells by index and may be shorter; a well
        // beyond its end gets null for top and bottom.
        const WellChoice* choice = at < selection.wells.size() ? &selection.wells[at] : nullptr;
        const CWellCurveData& record = *facade.Records[at];
        const std::string roleName = OutcomeRoleName(method_, record.Role);
        const char* role = roleName.empty() ? nullptr : roleName.c_str();
        const std::string& name = record.WellName;
        json well = {{"name", name},
                     {"role", role != nullptr ? json(role) : json(nullptr)},
                     {"top", NumberOrNull(choice != nullptr ? choice->top : std::nullopt)},
                     {"bottom", NumberOrNull(choice != nullptr ? choice->bottom : std::nullopt)}};
        if (outcome == nullptr) { // what goes in; the outcome comes with the closing record
            wells.push_back(std::move(well));
            continue;
        }
        json correction = json::array();
        for (std::size_t c = 0; c < run.correctionColumns.size(); ++c) {
            const std::string text =
                at < run.corrections.size() && c < run.corrections[at].size() ? run.corrections[at][c] : std::string();
            // The text is kept beside the parsed value, so a cell that is empty or not a number is
            // recorded as shown, with a null value.
            const auto value = TryParseDouble(text);
            correction.push_back({{"column", run.correctionColumns[c]},
                                  {"text", text},
                                  {"value", value ? json(*value) : json(nullptr)}});
        }
        const WriteOutcome written = facade.GetWriteOutcome(i);
        // The first reason found wins: the error of a failed save, then the reason the caller gave
        // for this well index, then a general one that depends on whether the well has a role. A
        // written well with no given reason keeps null.
        json why = nullptr;
        if (written.Status == WriteStatus::SaveFailed)
            why = written.Error;
        else if (const auto known = outcome->notWrittenWhy.find(i); known != outcome->notWrittenWhy.end())
            why = known->second;
        else if (written.Status == WriteStatus::NotWritten)
            why = role == nullptr ? "不参与" : "未生成结果曲线";
        well["correction"] = correction;
        well["written"] = written.Status == WriteStatus::Written;
        well["status"] = StatusName(written.Status);
        well["why_not"] = why;
        well["file"] = nullptr;
        CWellLog* log = store_.GetWellLog(name);
        // Only a well held in LAS storage whose file the backup knows gets a file name; for the
        // others "file" stays null.
        if (const auto* las = log != nullptr ? dynamic_cast<const LasLogStorage*>(log->GetStorage()) : nullptr) {
            if (const auto replaced = backup_->FileOf(las->File())) {
                json file = FilesJson({*replaced})[0];
                well["file"] = file["file"];
                files.push_back(std::move(file));
                listed.insert(replaced->file);
            }
        }
        wells.push_back(std::move(well));
    }
    for (const ReplacedFile& replaced : backup_->Files()) // a file no well names is still listed
        if (listed.count(replaced.file) == 0)
            files.push_back(FilesJson({replaced})[0]);
    entry["wells"] = std::move(wells);
    entry["files"] = std::move(files); // in well order
    // The result name is listed only when the closing outcome says the run added a new type; the
    // opening record always has an empty list.
    entry["registered"] = outcome != nullptr && outcome->newType ? json::array({resultName}) : json::array();
    return entry;
}

} // namespace CurveStandardSpace
