#pragma once
// 标准化 as one call: a request (the store, the method, the wells chosen, the result name,
// how to answer the overwrite question) and the method's correction rules go in; the outcome
// (per well: written or why not, with the store's notice and the file; the run's id) comes out.
// The same rules for the dialogs, the command line and any other caller:
//   - the result name must meet its rules and must not be a log's depth index;
//   - only wells with a usable correction are written; with no usable corrected well nothing
//     is asked, written or registered;
//   - an existing curve type is written over only when the caller says yes;
//   - the run record is on disk before the first file is replaced and is closed after;
//     a record that cannot be closed takes the run back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/facade/StandardFacade.h"
#include "standardize/CorrectionRules.h"
#include "standardize/RevisionReport.h"
#include "standardize/RunRecording.h"
#include "standardize/WellSelection.h"

namespace host {
class CProcessDialog;
class CWellDataManager;
} // namespace host

namespace CurveStandardSpace {

// The value range and the intervals of the histograms an analysis counts in.
struct ValueBinning {
    std::optional<double> minValue; // a fixed bound; the data's own extreme without one
    std::optional<double> maxValue;
    int binCount = 10;              // intervals (the trend's peak feature counts in these too)
    std::optional<double> binStep;  // intervals of this width instead of a count
};

// What one method takes besides the wells.
struct MethodOptions {
    double lowPercent = 5.0;  // 两点法
    double highPercent = 95.0;
    int degree = 1;           // 趋势面法
    bool meanFeature = false; // 趋势面法: the window's mean instead of its histogram peak
};

struct StandardizationRequest {
    host::CWellDataManager* store = nullptr;
    std::string method; // "histogram", "meanvar", "twopoint" or "trend"
    WellSelection selection;
    std::string resultName; // surrounding white space is dropped
    // Asked before an existing curve type is written over; none answers no.
    std::function<bool()> confirmOverwrite;
    // What the run record keeps besides the wells: the settings as shown.
    RunDescription description;
    // Analysis settings for a caller without a dialog (FieldStandardization).
    ValueBinning binning;
    MethodOptions options;
    // Shown the passes' progress; its IsCancelled stops a pass between wells. Null: none.
    host::CProcessDialog* progress = nullptr;
};

enum class OutcomeStatus {
    Written,          // at least one well got its curve (some saves may have failed)
    NothingWritten,   // the writing ran and no well got a curve
    NameRejected,     // the result name broke a rule: nothing was done
    NothingUsable,    // no corrected well had a usable correction: nothing was done
    OverwriteDeclined,// the existing curve type was not to be written over
    RecordNotStarted, // the run record could not be written: nothing was written
    RecordNotClosed,  // the run record could not be closed: the files are back as they were
    NotAnalysed,      // the analysis the writing needs did not succeed: nothing was done
};

struct WellOutcome {
    std::string well;
    int role = kRoleUnused;
    WriteStatus status = WriteStatus::NotWritten;
    std::string reason; // why nothing was written; empty when written
    std::string notice; // what the store did beyond writing
};

struct StandardizationOutcome {
    OutcomeStatus status = OutcomeStatus::NothingUsable;
    std::string message; // the name's rule, or the record's reason, for those statuses
    std::string resultName; // the name as checked
    RevisionReport report; // the wells written and not, in the words the summary uses
    std::vector<WellOutcome> wells; // one per used well, in selection order
    bool saveFailed = false;
    bool newType = false; // the result name was registered by this run
    std::string typeListError; // the curve type list could not be saved; empty when it was
    std::string runId;    // empty without a run record
    FieldQc qc;           // the used wells' statistics before and after (FieldStandardization)

    bool WroteAny() const { return status == OutcomeStatus::Written; }
    // Everything asked was done: curves written and no save failed.
    bool Succeeded() const { return status == OutcomeStatus::Written && !saveFailed && typeListError.empty(); }
};

// The result name's problem with the store's logs, in the user's words; empty when it has none.
std::string ResultNameProblem(host::CWellDataManager& store, const std::string& name);
// Whether a curve type of that name (case aside) is registered.
bool ResultTypeExists(host::CWellDataManager& store, const std::string& name);

StandardizationOutcome Standardize(const StandardizationRequest& request, CStandardFacade& facade,
                                   CorrectionRules& rules);

// The settings an analysis was made for, and the corrections it showed: a correction shown
// later with other settings was computed for those (typed ones count as shown).
class AnalysisMemory {
public:
    void Remember(std::string settings, std::vector<std::string> shown);
    bool IsStale(const std::string& settings, const std::vector<std::string>& shown) const;

private:
    std::optional<std::string> settings_;
    std::vector<std::string> shown_;
};

} // namespace CurveStandardSpace
