#include "dialogs/RunRecording.h"

#include "dialogs/KeyWellLayerDlg.h"
#include "host/TextConvert.h"
#include "host/runs/RunLog.h"
#include "host/text/Messages.h"
#include "host/ui/Controls.h"
#include "host/ui/DialogTemplate.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/WellData.h"
#include "resources/ResourceIds.h"

#include <nlohmann/json.hpp>

#include <set>

using json = nlohmann::ordered_json;
using namespace CurveStandardSpace;

namespace {

// Text that does not parse is recorded as null, which keeps it distinct from a real 0.
json NumberOrNull(const std::string& text)
{
    const auto value = TryParseDouble(text);
    return value ? json(*value) : json(nullptr);
}

// Every value control of the dialog under the caption a user reads beside it: its own for
// check boxes and radios, the label before it for edits and boxes.
json DialogSettings(CKeyWellLayerDlg& dialog)
{
    json settings = json::object();
    const DialogTemplate* form = dialog.Template();
    if (form == nullptr)
        return settings;
    std::string label;
    // The walk relies on template order: a caption applies to the value controls after it until
    // another caption, check box or radio replaces it.
    for (const ControlTemplate& control : form->controls) {
        if (control.kind == ControlKind::Label || control.kind == ControlKind::Frame) {
            label = std::string(TrimWhitespace(control.caption));
            continue;
        }
        // Static controls share one id, so they cannot be looked up by it.
        IControl* item = control.id == kStaticControlId ? nullptr : dialog.GetDlgItem(control.id);
        // Which view shares the chart's frame changes nothing a run computes.
        const bool view = control.id >= ResourceId::kRadioViewChart && control.id <= ResourceId::kRadioViewStatistics;
        if (item == nullptr || view)
            continue;
        json value;
        std::string key;
        switch (control.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            key = control.caption;
            value = dialog.IsDlgButtonChecked(control.id);
            label = key; // an edit after a check box holds the check box's value
            break;
        case ControlKind::Edit:
        case ControlKind::DropDownList:
        case ControlKind::DropDownEdit:
            key = label;
            value = item->GetText();
            break;
        default:
            continue;
        }
        // Two edits after one label would share a key, so the later one gets its control id: "X",
        // then "X#1005" for id 1005. An empty caption gives just "#1005".
        if (key.empty() || settings.contains(key))
            key += "#" + std::to_string(control.id);
        settings[key] = value;
    }
    return settings;
}

// The same role is called "corrected" where the table has a key well column and "selected" where
// it has none. Null means that the well takes no part.
const char* RoleName(int role, bool keyWells)
{
    if (role == kRoleKeyWell)
        return "key";
    if (role == kRoleCorrected)
        return keyWells ? "corrected" : "selected";
    return nullptr;
}

// NotWritten leaves the switch and shares the final return with any value outside the enum.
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

} // namespace

CRunRecording::CRunRecording(std::string method) : method_(std::move(method))
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || store->GetProjectFolder().empty())
        return;
    project_ = store->GetProjectFolder();
    // The project folder and run id given here also serve the entry in Finish, which ties the
    // record to its backups.
    backup_ = std::make_unique<RunBackup>(project_, NewRunId());
    store->SetReplaceJournal(backup_.get());
}

CRunRecording::~CRunRecording()
{
    if (backup_ != nullptr)
        backup_->DropUnused();
    // The store holds a bare pointer to backup_, so it must be cleared before the member is
    // destroyed. The comparison leaves a journal set by someone else in place.
    if (CWellDataManager* store = CWellDataManager::Instance(); store != nullptr && backup_ != nullptr &&
                                                                store->GetReplaceJournal() == backup_.get())
        store->SetReplaceJournal(nullptr);
}

bool CRunRecording::Begin(CKeyWellLayerDlg& dialog, const CStandardFacade& facade, std::string& error)
{
    if (backup_ == nullptr)
        return true;
    if (!BeginRun(project_, Entry(dialog, facade, nullptr), error))
        return false;
    backup_->Start();
    return true;
}

bool CRunRecording::Finish(CKeyWellLayerDlg& dialog, const CStandardFacade& facade, const Outcome& outcome,
                           std::string& error)
{
    if (backup_ == nullptr)
        return true;
    CWellDataManager* store = CWellDataManager::Instance();
    if (store != nullptr)
        store->SetReplaceJournal(nullptr); // the run's saves are over
    backup_->DropUnused();
    if (!CloseRun(project_, Entry(dialog, facade, &outcome), error)) {
        // Without its record the run could not be undone: it is taken back at once.
        const std::vector<std::string> problems = backup_->RestoreAll();
        error = MessageText(MessageId::RecordNotClosed, {error, backup_->Files().size() - problems.size()});
        for (const std::string& problem : problems)
            error += "\n" + problem;
        return false;
    }
    backup_->DropJournal();
    return true;
}

json CRunRecording::Entry(CKeyWellLayerDlg& dialog, const CStandardFacade& facade, const Outcome* outcome) const
{
    const WellTableColumns& columns = dialog.TableColumns();
    IGridCtrl* grid = dialog.Grid(ResourceId::kGridWell);
    const bool keyWells = columns.KeyFlag >= 0;
    static constexpr const char* kStyles[] = {"layer", "range", "thickness", "whole_log"};
    const int style = dialog.SelectionStyle();
    CWellDataManager* store = CWellDataManager::Instance();

    json entry = NewRunEntry(backup_->RunId(), "standardize");
    entry["method"] = method_;
    entry["curve"] = dialog.GetDlgItemText(ResourceId::kComboCurve);
    entry["result"] = dialog.GetResultName();
    entry["grade"] = dialog.GetDlgItemText(ResourceId::kComboLayerGrade);
    entry["selection"] = style >= 0 && style < 4 ? kStyles[style] : "";
    entry["layer"] = grid != nullptr && grid->GetRowCount() > 1 && columns.Layer >= 0
                         ? json(grid->GetItemText(1, columns.Layer))
                         : json(nullptr);
    entry["settings"] = DialogSettings(dialog);

    const std::vector<int> noColumns;
    const std::vector<int>& correctionColumns = outcome != nullptr ? outcome->correctionColumns : noColumns;
    json wells = json::array();
    json files = json::array();
    std::set<std::string> listed; // the files in `files`, by their exact names
    for (int i = 0; i < facade.WellCount; ++i) {
        const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
        const int row = i + 1;
        const auto cell = [&](int column) {
            return grid != nullptr && column >= 0 ? grid->GetItemText(row, column) : std::string();
        };
        const char* role = RoleName(record.Role, keyWells);
        json well = {{"name", record.WellName},
                     {"role", role != nullptr ? json(role) : json(nullptr)},
                     {"top", NumberOrNull(cell(columns.Start))},
                     {"bottom", NumberOrNull(cell(columns.End))}};
        if (outcome == nullptr) { // what goes in; the outcome comes with the closing record
            wells.push_back(std::move(well));
            continue;
        }
        json correction = json::array();
        for (int column : correctionColumns)
            correction.push_back({{"column", grid != nullptr ? grid->GetItemText(0, column) : std::string()},
                                  {"text", cell(column)},
                                  {"value", NumberOrNull(cell(column))}});
        const WriteOutcome written = facade.GetWriteOutcome(i);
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
        CWellLog* log = store != nullptr ? store->GetWellLog(record.WellName) : nullptr;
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
    entry["registered"] =
        outcome != nullptr && outcome->newType ? json::array({dialog.GetResultName()}) : json::array();
    return entry;
}
