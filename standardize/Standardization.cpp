/*
 * Carries one standardization from the name check to the closed run record, returning at the first
 * step that rules it out. The order matters: the name, the wells and the overwrite question are
 * settled before the facade gets the result name, the record is begun before Revise runs, and the
 * curve type is registered only once a well was written. Reasons gathered before the writing are
 * used again afterwards for the wells that got no curve. AnalysisMemory stands apart and tells a
 * caller whether shown corrections stem from earlier settings.
 */
#include "standardize/Standardization.h"

#include <algorithm>

#include "host/TextCompare.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/WellData.h"
#include "standardize/ResultName.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// Followed by the reason: the record comes before any file is replaced.
constexpr const char* kRecordNotStarted = "运行记录无法写入，未写入任何文件：\n";
constexpr const char* kRecordNotClosed = "运行记录未能保存：\n";
constexpr const char* kTypeListNotSaved = "曲线类型列表未能保存：\n";

// The result name becomes a curve type of the project; empty, or why the list was not saved.
std::string RegisterResultType(CWellDataManager& store, const std::string& name)
{
    CWellLogTypeManager* types = store.GetWellLogTypeManager();
    types->AddType(name, "", "", "", 1);
    return types->SaveWellLogTypeList() ? std::string() : kTypeListNotSaved + types->GetLastError();
}

// A run taken back leaves no type it registered behind.
std::string ForgetResultType(CWellDataManager& store, const std::string& name)
{
    CWellLogTypeManager* types = store.GetWellLogTypeManager();
    // The list is saved only when RemoveType reports a removal; a name that was not there counts
    // as success.
    if (types->RemoveType(name) && !types->SaveWellLogTypeList())
        return kTypeListNotSaved + types->GetLastError();
    return {};
}

} // namespace

std::string ResultNameProblem(CWellDataManager& store, const std::string& name)
{
    switch (CheckResultNameText(name)) {
    case ResultNameFault::Length:
        return kResultNameLengthMessage;
    case ResultNameFault::Characters:
        return kResultNameCharacterMessage;
    case ResultNameFault::None:
        break;
    }
    // A curve named as the depth index would read back as a second index column.
    for (int i = 0; i < store.GetWellLogCount(); ++i) {
        const CWellLog* log = store.GetWellLogByIndex(i);
        if (EqualsIgnoreCase(log->GetIndexName(), name))
            return std::string(kResultNameIndexMessage) + "（井 " + log->GetWellName() + " 的 " + log->GetIndexName() +
                   "）。";
    }
    return {};
}

bool ResultTypeExists(CWellDataManager& store, const std::string& name)
{
    const CWellLogTypeManager* types = store.GetWellLogTypeManager();
    if (types == nullptr)
        return false;
    std::vector<std::string> registered;
    types->GetTypeList(registered);
    return std::any_of(registered.begin(), registered.end(),
                       [&](const std::string& type) { return EqualsIgnoreCase(type, name); });
}

// Index i means the same well in the selection, the facade and the rules, so all three must follow
// one order of wells.
StandardizationOutcome Standardize(const StandardizationRequest& request, CStandardFacade& facade,
                                   CorrectionRules& rules)
{
    StandardizationOutcome outcome;
    // Set ahead for the next two returns: a null store and a broken name rule both end with this
    // status, the former without a message.
    outcome.status = OutcomeStatus::NameRejected;
    if (request.store == nullptr)
        return outcome;
    CWellDataManager& store = *request.store;
    const std::string name(TrimWhitespace(request.resultName));
    outcome.resultName = name;
    if (outcome.message = ResultNameProblem(store, name); !outcome.message.empty())
        return outcome;

    const WellSelection& selection = request.selection;
    // The shorter of the two lists bounds both loops below; max keeps a negative WellCount from
    // becoming a huge vector size.
    const int wells = std::min(static_cast<int>(selection.wells.size()), facade.WellCount);
    std::vector<std::string> reasons(static_cast<std::size_t>(std::max(wells, 0)));
    std::vector<bool> skipped(reasons.size(), false);
    RevisionReport& report = outcome.report;
    report.resultName = name;
    bool anyCorrected = false;
    for (int i = 0; i < wells; ++i) {
        const WellChoice& choice = selection.wells[static_cast<std::size_t>(i)];
        if (choice.role == kRoleUnused)
            continue;
        // Key wells are tested and reported as well, but only a corrected well makes the run worth
        // doing: one usable key well and two corrected wells with reasons still end as
        // NothingUsable.
        std::string& reason = reasons[static_cast<std::size_t>(i)] = rules.WhyNotUsable(i);
        skipped[static_cast<std::size_t>(i)] = !reason.empty();
        if (reason.empty() && choice.role == kRoleCorrected)
            anyCorrected = true;
        if (!reason.empty())
            report.skipped.push_back({choice.name, reason});
    }
    if (!anyCorrected) {
        outcome.status = OutcomeStatus::NothingUsable;
        return outcome;
    }
    // Looked up before the writing, because it decides later whether the type is this run's to
    // register, and to remove again if the run is taken back.
    const bool existing = ResultTypeExists(store, name);
    if (existing && !(request.confirmOverwrite && request.confirmOverwrite())) {
        outcome.status = OutcomeStatus::OverwriteDeclined;
        return outcome;
    }
    facade.SetResultName(name);
    rules.Apply(skipped);
    CRunRecording recording(store, request.method);
    // Begin is handed the facade, so the result name and the corrections must be set on it first.
    if (std::string error; !recording.Begin(request.description, selection, name, facade, error)) {
        outcome.status = OutcomeStatus::RecordNotStarted;
        outcome.message = kRecordNotStarted + error;
        return outcome;
    }
    facade.Revise();

    // The skips listed so far were only planned. The loop below enters each used well by its real
    // outcome, and without this clearing a skipped well would appear twice.
    report.skipped.clear();
    report.attempted = true;
    report.cancelled = facade.WasCancelled();
    CRunRecording::Outcome recorded;
    const WellReasons reasonsAfter(store, selection, &facade);
    for (int i = 0; i < wells; ++i) {
        const WellChoice& choice = selection.wells[static_cast<std::size_t>(i)];
        if (choice.role == kRoleUnused)
            continue;
        const WriteOutcome written = facade.GetWriteOutcome(i);
        const std::string& planned = reasons[static_cast<std::size_t>(i)];
        WellOutcome well{choice.name, choice.role, written.Status, {}, written.Notice};
        if (written.Status == WriteStatus::Written) {
            report.written.push_back(choice.name);
            if (!written.Notice.empty())
                report.notices.push_back({choice.name, written.Notice});
        } else if (written.Status == WriteStatus::SaveFailed) {
            well.reason = MessageText(MessageId::ReasonSaveFailed, {written.Error});
            report.skipped.push_back({choice.name, well.reason});
            outcome.saveFailed = true;
        } else {
            // The most specific cause wins: a reason known before the writing stands even in a
            // cancelled run, then the cancellation, and only then a fresh look at the well's
            // window and data.
            well.reason = !planned.empty()    ? planned
                          : report.cancelled ? MessageText(MessageId::ReasonCancelled)
                                             : reasonsAfter.MissingCorrectionReason(i);
            report.skipped.push_back({choice.name, well.reason});
            recorded.notWrittenWhy[i] = well.reason;
        }
        outcome.wells.push_back(std::move(well));
    }
    const bool wrote = !report.NothingWritten();
    // Registration comes before Finish because recorded.newType is handed to the closing record.
    if (wrote && !existing)
        outcome.typeListError = RegisterResultType(store, name);
    outcome.newType = recorded.newType = !existing && wrote;
    // When Finish fails the files are back as they were, so a type registered above has to go too.
    // The report and the wells still describe the writing as it went; the status tells that it was
    // undone.
    if (std::string error; !recording.Finish(request.description, selection, name, facade, recorded, error)) {
        if (outcome.newType) {
            if (std::string forgot = ForgetResultType(store, name); !forgot.empty())
                outcome.typeListError = std::move(forgot);
            outcome.newType = false;
        }
        outcome.status = OutcomeStatus::RecordNotClosed;
        outcome.message = kRecordNotClosed + error;
        return outcome;
    }
    outcome.runId = recording.RunId();
    outcome.status = wrote ? OutcomeStatus::Written : OutcomeStatus::NothingWritten;
    return outcome;
}

void AnalysisMemory::Remember(std::string settings, std::vector<std::string> shown)
{
    settings_ = std::move(settings);
    shown_ = std::move(shown);
}

// One unchanged, non-empty text is enough. After remembering "1.5" and "2", other settings with
// "1.7" and "2" shown are stale because of the second; with "1.7" and an empty text they are not.
// Before the first Remember nothing is stale.
bool AnalysisMemory::IsStale(const std::string& settings, const std::vector<std::string>& shown) const
{
    if (!settings_ || *settings_ == settings)
        return false;
    for (std::size_t i = 0; i < shown.size() && i < shown_.size(); ++i)
        if (!shown[i].empty() && shown[i] == shown_[i])
            return true; // computed, not typed
    return false;
}

} // namespace CurveStandardSpace
