#pragma once
// What the method commands share: the options of the well selection and of the
// outputs, and a run that works an open standardization dialog on the headless toolkit
// as a user would, in the order a user would.
#include "host/text/MessageId.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class CKeyWellLayerDlg;
namespace host {
class CDialogScript;
class CHeadlessToolkit;
class IGridCtrl;
class IWindow;
struct ShownMessage;
} // namespace host

namespace CLI {
class App;
}

namespace CurveStandardSpace {
class CStandardFacade;
}

namespace cli {

// An option that names something the project or the dialog does not offer.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A signal asked the run to stop: what was written stays, nothing more is done.
class StoppedBySignal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message box that ended a step: the run stops there.
class StoppedByMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DialogOptions {
    std::filesystem::path project;
    std::optional<std::string> curve;
    std::optional<std::string> result;
    std::optional<std::string> grade; // 1..5 or 一级..五级
    // The standard layer: one of layer (分层), range (界限点: from, to) or thick
    // (界限点+厚度: base stratum, thickness).
    std::optional<std::string> layer;
    std::vector<std::string> range;
    std::vector<std::string> thick;
    std::optional<std::string> window; // 全井段: TOP:BOTTOM for every well, or "all" for each log's range
    std::vector<std::string> depths; // WELL=TOP:BOTTOM
    bool analyseOnly = false;
    bool yes = false;
    bool json = false;
    std::optional<std::filesystem::path> xls;
    std::optional<std::filesystem::path> chart;
    std::optional<std::filesystem::path> report; // the QC report (.html)
};

// PROJECT, --curve, --result, --grade, --layer | --range | --thick and --depth.
void AddSelectionOptions(CLI::App& command, DialogOptions& options);
// --analyse-only, --yes, --xls, --chart and --json.
void AddOutputOptions(CLI::App& command, DialogOptions& options);

// Names given as W,W,... in one or more arguments.
std::vector<std::string> SplitList(const std::vector<std::string>& items);

// A number column of the well table the JSON reports for every well, under its key.
struct ValueColumn {
    std::string key;
    int column = 0;
};

// Where a dialog's well table keeps what the run reads and types.
struct WellTableLayout {
    int layer = 0;
    int start = 0;
    int end = 0;
    int value = 0;   // the result column the JSON reports
    int colour = -1; // the well colour column, printed as #RRGGBB; -1 for none
};

class CDialogRun {
public:
    // The dialog is open on the toolkit; method names the run in the JSON output. Without a
    // report, whose log tracks draw whole curves, the facade keeps only each well's window.
    CDialogRun(std::string method, const DialogOptions& options, host::CHeadlessToolkit& toolkit, CKeyWellLayerDlg& dialog,
               CurveStandardSpace::CStandardFacade& facade, WellTableLayout layout, std::ostream& err);
    virtual ~CDialogRun();
    CDialogRun(const CDialogRun&) = delete;
    CDialogRun& operator=(const CDialogRun&) = delete;

    // Curve and grade, standard layer, depth overrides, the method's flags and settings,
    // the analysis and, unless analyse-only, the standardization; then the table and the chart.
    void Run();
    // The well table as the dialog shows it, the method's summary, then one line per
    // well a result curve was written into.
    void WriteTable(std::ostream& out);
    void WriteJson(std::ostream& out);
    // Some wells were written but not all that should have been (a save failed).
    // Something the run was asked for failed (a save, an export) while the rest was done.
    bool Incomplete() const { return incomplete_; }

protected:
    virtual void FlagWells() = 0;
    virtual void ApplySettings() = 0;
    // "key", "corrected", "selected"... or empty for a well that takes no part.
    virtual std::string RoleName(int role) const = 0;
    // The method's numbers per well in the JSON: "value", the layout's value column.
    virtual std::vector<ValueColumn> ValueColumns() const { return {{"value", layout_.value}}; }
    // The goodness of fit as the dialog shows it; empty when the method has none.
    virtual std::optional<std::string> FitText() { return std::nullopt; }
    // The fit's coefficient of determination (R²), unrounded; empty without a fit.
    virtual std::optional<double> RSquared() { return std::nullopt; }
    // The chart as a .png or .bmp file of the picture area.
    virtual void SaveChart();

    host::CDialogScript& Script() { return *script_; }
    host::CHeadlessToolkit& Toolkit() { return toolkit_; }
    host::IGridCtrl& Grid();
    // Every message the dialog showed since the last call ends the run unless answered Yes
    // or only informing (a list of what was not written, reported on stderr).
    void StopOnMessage();
    // After 标准化: its outcome says whether the run goes on, ends with a failure after
    // writing some wells, or stops.
    void FollowOutcome();
    // Ends the run after a step a signal stopped.
    void StopOnSignal();
    // The table row of the well; a usage error when the project has none of that name.
    int RowOf(const std::string& well);
    // Selects the entry of a box; a usage error when the box does not offer it.
    // notFound: the usage error when the box has no such entry.
    void Select(int boxId, const std::string& entry, host::MessageId notFound);

private:
    void CheckOutputPaths() const;
    void ChooseCurveAndGrade();
    void ChooseStandardLayer();
    // 全井段: each row gets its log's range, or the one window given as TOP:BOTTOM.
    void ChooseWholeLog(const std::string& window);
    void TypeDepths();
    void SaveTable();
    // One export; a failure is told and marks the run incomplete, the others still go.
    void Export(void (CDialogRun::*save)());
    // The QC report, as the dialog's 导出报告 writes it (pictures painted through Qt).
    void SaveReport();
    void Report(const host::ShownMessage& message);
    std::string ResultName();

    std::string method_;
    const DialogOptions& options_;
    host::CHeadlessToolkit& toolkit_;
    CKeyWellLayerDlg& dialog_;
    const CurveStandardSpace::CStandardFacade& facade_;
    WellTableLayout layout_;
    std::unique_ptr<host::CDialogScript> script_;
    std::ostream& err_;
    std::size_t seen_ = 0;
    bool incomplete_ = false;
    std::unordered_map<std::string, int> rows_; // the well table's rows by well name
};

using DialogMaker = std::function<std::unique_ptr<CKeyWellLayerDlg>(host::IWindow& parent)>;
using RunMaker =
    std::function<std::unique_ptr<CDialogRun>(CKeyWellLayerDlg& dialog, host::CHeadlessToolkit& toolkit, std::ostream& err)>;

// Opens the project and the dialog, runs and prints the result. Returns the exit status:
// 0 done, 2 an option names what the project or the dialog does not offer, 1 anything
// else (a dialog message that stops the run, I/O), 128 + the signal after SIGINT or
// SIGTERM (the pass stops between wells; the table and the wells written are printed).
int RunDialogCommand(const DialogOptions& options, const DialogMaker& makeDialog, const RunMaker& makeRun,
                     std::ostream& out, std::ostream& err);

} // namespace cli
