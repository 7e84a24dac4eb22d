/*
 * Runs a standardization by driving its dialog without a screen: options become selections, typed
 * text, cell edits and clicks. RunDialogCommand locks and opens the project, builds the dialog and
 * its CDialogRun, calls Run, prints a table or JSON and turns exceptions into exit statuses. Run
 * judges most steps by the messages the toolkit collected, with seen_ marking how far they have
 * been judged; the writing step is judged by the dialog's LastOutcome. Failures that must not hide
 * the results set incomplete_, which makes the exit status a failure after printing.
 */
#include "cli/DialogRun.h"

#include "cli/ChartImage.h"
#include "cli/ExitStatus.h"
#include "cli/ProjectSession.h"
#include "cli/StopSignals.h"
#include "dialogs/KeyWellLayerDlg.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "engine/facade/StandardFacade.h"
#include "host/FileIo.h"
#include "host/Gbk.h"
#include "host/TerminalProgress.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessDialogWindow.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/WellData.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"
#include "standardize/AnalysisAdvice.h"
#include "standardize/OutcomeJson.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

using namespace host;

namespace cli {
namespace {

using namespace ResourceId;
using CurveStandardSpace::OutcomeStatus;
using CurveStandardSpace::WriteStatus;

std::string ColourText(RgbColour colour)
{
    // Seven characters and the terminating zero: channels of 10, 27 and 255 give #0A1BFF, which
    // fills the buffer exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

// Where GbkByteLength gives no value the byte count is used; a wrong guess only skews the
// alignment of the table.
std::size_t DisplayWidth(const std::string& text)
{
    // Terminals give a Chinese character two columns, as GBK gives it two bytes.
    return GbkByteLength(text).value_or(text.size());
}

// Empty when the well has no log or the log no storage; the line about the written well then ends
// without a file.
std::string LogFileOf(const std::string& well)
{
    CWellLog* log = CWellDataManager::Instance()->GetWellLog(well);
    if (log == nullptr || log->GetStorage() == nullptr)
        return {};
    return " (" + log->GetStorage()->Describe() + ")";
}

} // namespace

void AddSelectionOptions(CLI::App& command, DialogOptions& options)
{
    command.add_option("PROJECT", options.project, "project folder")->required();
    command.add_option("--curve", options.curve, "curve type (default: the first in the sorted list)");
    command.add_option("--result", options.result, "result name (default: the proposed one)");
    command.add_option("--grade", options.grade, "stratum grade, 1..5 or 一级..五级");
    CLI::Option* layer = command.add_option("--layer", options.layer, "standard layer for every well (分层)");
    CLI::Option* range = command.add_option("--range", options.range, "from one stratum to another (界限点)")
                             ->expected(2)
                             ->type_name("FROM TO");
    CLI::Option* thick =
        command.add_option("--thick", options.thick, "a stratum plus a thickness in metres (界限点+厚度)")
            ->expected(2)
            ->type_name("BASE T");
    CLI::Option* window =
        command.add_option("--window", options.window,
                           "every well's window without a stratum (全井段): TOP:BOTTOM, or all for each log's range")
            ->type_name("TOP:BOTTOM|all");
    // An exclusion in CLI11 works both ways, so each pair is named once: three, two and one cover
    // the six pairs of the four options.
    layer->excludes(range)->excludes(thick)->excludes(window);
    range->excludes(thick)->excludes(window);
    thick->excludes(window);
    // Each --depth takes one value. With extra arguments allowed, the list would also swallow the
    // words after it, such as the project folder.
    command.add_option("--depth", options.depths, "a well's window, WELL=TOP:BOTTOM (repeatable)")
        ->take_all()
        ->allow_extra_args(false);
}

void AddOutputOptions(CLI::App& command, DialogOptions& options)
{
    command.add_flag("--analyse-only", options.analyseOnly, "compute and print, write nothing");
    command.add_flag("--yes", options.yes, "allow overwriting an existing result name");
    // A validator returns an empty string for a good value. An empty file name would otherwise
    // count as given, since the outputs are tested only for being set, and would fail after the
    // work was done.
    const CLI::Validator named(
        [](const std::string& file) { return file.empty() ? MessageText(MessageId::CliNamesNoFile) : std::string(); },
        "FILE");
    command.add_option("--xls", options.xls, "save the well table (.xls)")->check(named);
    command.add_option("--chart", options.chart, "save the chart (.png or .bmp)")->check(named);
    command.add_option("--report", options.report, "save a QC report (.html)")->check(named);
    command.add_flag("--json", options.json, "machine-readable result");
}

std::vector<std::string> SplitList(const std::vector<std::string>& items)
{
    return SplitNameLists(items);
}

CDialogRun::CDialogRun(std::string method, const DialogOptions& options, CHeadlessToolkit& toolkit,
                       CKeyWellLayerDlg& dialog, CurveStandardSpace::CStandardFacade& facade,
                       WellTableLayout layout, std::ostream& err)
    : method_(std::move(method)),
      options_(options),
      toolkit_(toolkit),
      dialog_(dialog),
      facade_(facade),
      layout_(layout),
      script_(std::make_unique<CDialogScript>(CDialogScript::Of(dialog))),
      err_(err)
{
    facade.KeepOnlyWindows(!options_.report.has_value());
    for (const ShownMessage& message : toolkit_.Messages())
        Report(message); // what opening showed
    // Set after the loop above, so that each earlier message is reported once and later ones as
    // they are shown.
    toolkit_.SetMessageObserver([this](const ShownMessage& message) { Report(message); });
}

CDialogRun::~CDialogRun()
{
    // The observer captures this; left in place, it would call into a destroyed run at the
    // toolkit's next message.
    toolkit_.SetMessageObserver(nullptr);
}

// The order of the steps matters. Output paths are checked before anything is written. The grade
// comes before the layer, because the strata offered are those of the grade. Depths come after the
// layer, because a row must have a standard layer before its window can be typed.
void CDialogRun::Run()
{
    StopOnMessage();
    CheckOutputPaths();
    ChooseCurveAndGrade();
    ChooseStandardLayer();
    TypeDepths();
    FlagWells();
    StopOnMessage();
    ApplySettings();
    StopOnMessage();
    Script().Click(kButtonAnalyse);
    // Signals are looked for before messages: StoppedBySignal still gets the results printed,
    // while StoppedByMessage ends the run without them.
    StopOnSignal();
    StopOnMessage();
    if (!options_.analyseOnly) {
        // Queued before the click, because the overwrite question comes up while the click is
        // being handled.
        if (options_.yes)
            toolkit_.QueueAnswer(MessageResult::Yes);
        Script().Click(kButtonRevise);
        StopOnSignal();
        FollowOutcome();
    }
    // The exports come last, each tried even when one before it failed: what the run did
    // stands, and its table is printed all the same.
    if (options_.xls)
        Export(&CDialogRun::SaveTable);
    if (options_.chart)
        Export(&CDialogRun::SaveChart);
    if (options_.report)
        Export(&CDialogRun::SaveReport);
}

// A message or an ordinary exception marks the run incomplete and lets the next export be tried; a
// signal or a usage error still ends it. The std::exception handler has to stay last, or it would
// catch the types derived from it first.
void CDialogRun::Export(void (CDialogRun::*save)())
{
    try {
        (this->*save)();
    } catch (const StoppedBySignal&) {
        throw;
    } catch (const UsageError&) {
        throw;
    } catch (const StoppedByMessage&) {
        incomplete_ = true; // its message is on stderr
    } catch (const std::exception& e) {
        err_ << MessageText(MessageId::CliError, {e.what()}) << '\n';
        incomplete_ = true;
    }
}

IGridCtrl& CDialogRun::Grid()
{
    return Script().Grid(kGridWell);
}

// Read from the edit and not from the options, so that a name the dialog proposed is printed too.
std::string CDialogRun::ResultName()
{
    return std::string(TrimWhitespace(Script().Text(kEditResultName)));
}

void CDialogRun::Report(const ShownMessage& message)
{
    err_ << message.title << ": " << message.text;
    // A question is followed by the answer it got, as nobody saw the dialog; every answer but Yes
    // gets the same text.
    if (message.buttons == MessageButtons::YesNo || message.buttons == MessageButtons::YesNoCancel)
        err_ << MessageText(message.answer == MessageResult::Yes ? MessageId::CliAnswerYes : MessageId::CliNoAnswerYes);
    err_ << '\n';
}

void CDialogRun::StopOnSignal()
{
    // The messages the stopped step showed (the wells written and not) are on stderr already.
    if (CStopSignals::Received() != 0)
        throw StoppedBySignal(MessageText(MessageId::CliStoppedBySignal));
}

// Judges the messages from seen_ on. A question answered Yes and an information notice pass;
// anything else throws. seen_ stays on a message that throws, so the next call throws for it
// again; among the exports this merely sets incomplete_ once more.
void CDialogRun::StopOnMessage()
{
    const auto& messages = toolkit_.Messages();
    for (; seen_ < messages.size(); ++seen_) {
        const ShownMessage& message = messages[seen_];
        // A notice of what was done (written wells, a saved table) lets the run go on.
        if (message.answer != MessageResult::Yes && message.icon != MessageIcon::Information)
            throw StoppedByMessage(message.text);
    }
}

// How 标准化 went is its outcome's to say; its messages are on stderr already. A failure
// after wells were written (a save, the record, the type list) does not hide them: the run
// goes on to print what it did and ends with a failure.
void CDialogRun::FollowOutcome()
{
    const auto& outcome = dialog_.LastOutcome();
    if (!outcome) {
        StopOnMessage(); // a check before the writing stopped it
        return;
    }
    // The outcome now speaks for the messages of the writing. Left unjudged, a warning among them
    // would make the first export's StopOnMessage throw.
    seen_ = toolkit_.Messages().size();
    bool touched = false; // a well's save was tried: written (even if put back since) or failed
    for (int i = 0; i < facade_.WellCount; ++i)
        touched = touched || facade_.GetWriteOutcome(i).Status != WriteStatus::NotWritten;
    switch (outcome->status) {
    case OutcomeStatus::Written:
        // Written alone is not success: when Succeeded() is false the table is still printed, but
        // the run ends as a failure. An incomplete_ already set is kept.
        incomplete_ = incomplete_ || !outcome->Succeeded();
        return;
    case OutcomeStatus::RecordNotClosed:
        // With no save tried there is no well to list, so the run stops on the message; otherwise
        // it goes on to print the wells.
        if (!touched)
            throw StoppedByMessage(outcome->message);
        incomplete_ = true;
        return;
    case OutcomeStatus::NothingWritten:
        if (outcome->saveFailed) {
            incomplete_ = true; // the wells whose save failed are listed with the table
            return;
        }
        throw StoppedByMessage(outcome->message);
    case OutcomeStatus::NameRejected:
    case OutcomeStatus::NothingUsable:
    case OutcomeStatus::OverwriteDeclined:
    case OutcomeStatus::RecordNotStarted:
    case OutcomeStatus::NotAnalysed:
        throw StoppedByMessage(outcome->message);
    }
}

// The map from name to row is filled on first use, from row 1 because row 0 holds the headings. It
// is not refreshed here, so wells must keep their rows for the rest of the run.
int CDialogRun::RowOf(const std::string& well)
{
    if (rows_.empty()) {
        IGridCtrl& grid = Grid();
        for (int row = 1; row < grid.GetRowCount(); ++row)
            rows_.emplace(grid.GetItemText(row, 0), row); // the first of equal names, as before
    }
    if (const auto found = rows_.find(well); found != rows_.end())
        return found->second;
    throw UsageError(MessageText(MessageId::CliNoSuchWell, {well}));
}

// Looks the entry up before selecting it, so that a wrong name becomes a usage error with the
// caller's text. Messages are judged at once, to stop before the next step builds on a selection
// the dialog objected to.
void CDialogRun::Select(int boxId, const std::string& entry, MessageId notFound)
{
    const auto entries = Script().Entries(boxId);
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        throw UsageError(MessageText(notFound, {entry}));
    Script().SelectEntry(boxId, entry);
    StopOnMessage();
}

void CDialogRun::ChooseCurveAndGrade()
{
    if (options_.curve)
        Select(kComboCurve, *options_.curve, MessageId::CliNoCurveTypeToChoose);
    if (Script().Text(kComboCurve).empty())
        // The project's fault, not the command line's.
        throw std::runtime_error(MessageText(MessageId::CliProjectHasNoCurves));
    if (options_.grade) {
        const std::optional<int> grade = ParseStratumGrade(*options_.grade);
        if (!grade)
            throw UsageError(MessageText(MessageId::CliBadGrade, {*options_.grade}));
        // Both spellings of a grade, such as 1 and 一级, become the one name the box lists.
        Select(kComboLayerGrade, std::string(kStratumGradeNames[static_cast<std::size_t>(*grade)]),
               MessageId::CliNoGradeToChoose);
    }
}

// At most one branch applies, as the parser excludes the other options; with none given, the
// layers the dialog opened with stand.
void CDialogRun::ChooseStandardLayer()
{
    if (options_.window) {
        ChooseWholeLog(*options_.window);
    } else if (options_.layer) {
        const auto strata = Grid().GetColumnList(layout_.layer);
        // Fewer than two rows means headings alone, with no row 1 to edit.
        if (Grid().GetRowCount() < 2 || std::find(strata.begin(), strata.end(), *options_.layer) == strata.end())
            throw UsageError(
                MessageText(MessageId::CliNoStratumInGrade, {*options_.layer, Script().Text(kComboLayerGrade)}));
        // Only row 1 is edited; this relies on the dialog to carry the layer to the other wells.
        Script().EditCell(kGridWell, 1, layout_.layer, *options_.layer);
    } else if (options_.range.size() == 2) {
        Script().PickRadio(kRadioStratumStyle);
        Select(kComboStratumStart, options_.range[0], MessageId::CliNoStratumToChoose);
        Select(kComboStratumEnd, options_.range[1], MessageId::CliNoStratumToChoose);
        // The strata of a grade are listed from the top down; a range upside down selects nothing.
        const auto strata = Script().Entries(kComboStratumStart);
        const auto at = [&](const std::string& name) { return std::find(strata.begin(), strata.end(), name); };
        // Positions in the list are compared: with strata A, B, C the range C to A gives 2 > 0 and
        // is refused, while B to B passes as a single stratum.
        if (at(options_.range[0]) > at(options_.range[1]))
            throw UsageError(MessageText(MessageId::CliRangeUpsideDown, {options_.range[0], options_.range[1]}));
        Script().Click(kButtonCalc);
    } else if (options_.thick.size() == 2) {
        const std::string& thickness = options_.thick[1];
        // The edit would cut a longer text to its limit, and so run on another thickness.
        const int limit = Script().Edit(kEditThick).GetLimitText();
        // The text's length is tested as well as its value: with a limit of 5, 12.345 has six
        // characters and is refused, not cut to 12.34. A limit of 0 counts as none.
        const auto metres = TryParseDouble(thickness);
        if (!metres || (limit > 0 && thickness.size() > static_cast<std::size_t>(limit)))
            throw UsageError(limit > 0 ? MessageText(MessageId::CliThicknessTooLong, {limit, thickness})
                                       : MessageText(MessageId::CliThicknessNotNumber, {thickness}));
        if (!std::isfinite(*metres) || *metres == 0.0)
            throw UsageError(MessageText(MessageId::CliThicknessSelectsNothing, {thickness}));
        // The thickness has passed its checks by now, so a bad one leaves the dialog's style as it
        // was.
        Script().PickRadio(kRadioStratumThickStyle);
        Select(kComboStratumThickStart, options_.thick[0], MessageId::CliNoStratumToChoose);
        Script().TypeText(kEditThick, thickness);
        Script().Click(kButtonCalc);
    }
    StopOnMessage();
}

void CDialogRun::ChooseWholeLog(const std::string& window)
{
    std::optional<double> top, bottom;
    if (window != "all") {
        const std::size_t colon = window.find(':');
        // For 1000:1500 the colon is at 4, which gives 1000 and 1500. Without a colon both stay
        // empty and the text is refused.
        if (colon != std::string::npos) {
            top = TryParseDouble(window.substr(0, colon));
            bottom = TryParseDouble(window.substr(colon + 1));
        }
        if (!top || !bottom)
            throw UsageError(MessageText(MessageId::CliWindowForm, {window}));
    }
    Script().PickRadio(kRadioWholeLogStyle);
    // Only all arrives here without a top; any other text has been parsed or refused.
    if (!top)
        return; // each row holds its log's range
    std::vector<CDialogScript::CellEdit> edits;
    for (int row = 1; row < Grid().GetRowCount(); ++row) {
        // The cells get the text as typed, not a number printed back, so no digit is lost to
        // formatting.
        edits.push_back({row, layout_.start, window.substr(0, window.find(':'))});
        edits.push_back({row, layout_.end, window.substr(window.find(':') + 1)});
    }
    Script().EditCells(kGridWell, edits);
}

void CDialogRun::TypeDepths()
{
    std::vector<CDialogScript::CellEdit> edits;
    for (const std::string& depth : options_.depths) {
        // The last equals sign ends the name and the colon is sought after it, so a name may hold
        // both signs: A=1=1000:1050 is well A=1 from 1000 to 1050.
        const std::size_t equals = depth.rfind('=');
        const std::size_t colon = equals == std::string::npos ? std::string::npos : depth.find(':', equals);
        if (colon == std::string::npos)
            throw UsageError(MessageText(MessageId::CliDepthForm, {depth}));
        const std::string top = depth.substr(equals + 1, colon - equals - 1);
        const std::string bottom = depth.substr(colon + 1);
        if (!TryParseDouble(top) || !TryParseDouble(bottom))
            throw UsageError(MessageText(MessageId::CliDepthNoDepths, {depth}));
        const int row = RowOf(depth.substr(0, equals));
        if (!dialog_.RowHasStandardLayer(row))
            throw UsageError(MessageText(MessageId::CliDepthNoLayer, {depth}));
        // Edits are only collected in the loop, so a bad entry further on throws before any cell
        // has changed.
        edits.push_back({row, layout_.start, top});
        edits.push_back({row, layout_.end, bottom});
    }
    // One paste, one refresh: a refresh walks every well.
    Script().EditCells(kGridWell, edits);
    StopOnMessage();
}

void CDialogRun::SaveTable()
{
    // The file name must be waiting before the click, which asks for it; SaveReport does the same.
    toolkit_.QueueSaveFileAnswer(options_.xls->string());
    Script().Click(kButtonSaveToExcel);
    StopOnMessage();
}

// Before anything is written: an output that cannot be made must not cost a standardization.
void CDialogRun::CheckOutputPaths() const
{
    if (options_.chart) {
        std::string extension = options_.chart->extension().string();
        // Lower-cased so that .PNG passes too. The unsigned char parameter matters: std::tolower
        // is undefined for negative values.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".png" && extension != ".bmp")
            throw UsageError(MessageText(MessageId::CliChartExtension, {options_.chart->string()}));
    }
    // Only whether each path resolves counts here; the target itself is dropped. A path that does
    // not resolve is a plain failure, unlike the wrong extension above, which is a usage error.
    for (const auto& file : {options_.xls, options_.chart, options_.report}) {
        std::filesystem::path target;
        std::string error;
        if (file && !ResolveOutputTarget(*file, target, error))
            throw std::runtime_error(file->string() + ": " + error);
    }
}

void CDialogRun::SaveReport()
{
    // The maker is lent for this one click and taken back after it. In a build without Qt it is
    // null from the start.
    toolkit_.SetPictureMaker(RasterPictureMaker());
    toolkit_.QueueSaveFileAnswer(options_.report->string());
    Script().Click(kButtonReport);
    toolkit_.SetPictureMaker(nullptr);
    StopOnMessage();
}

void CDialogRun::SaveChart()
{
    std::string error;
    // No dialog message is involved here, so the reason is thrown and Export prints it.
    if (!SaveChartImage(Script(), kPictureArea, options_.chart->string(), error))
        throw std::runtime_error(error);
}

// Works in two passes, because a column's width is known only once all its cells have been read:
// the first collects the texts, the second pads and prints them.
void CDialogRun::WriteTable(std::ostream& out)
{
    IGridCtrl& grid = Grid();
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            // A text table cannot show a cell's background, so the colour column prints it as a
            // hex code; the heading in row 0 keeps its text.
            const bool colour = row > 0 && column == layout_.colour;
            cells.push_back(colour ? ColourText(grid.GetItemBkColour(row, column)) : grid.GetItemText(row, column));
        }
        rows.push_back(std::move(cells));
    }
    std::vector<std::size_t> widths(static_cast<std::size_t>(grid.GetColumnCount()), 0);
    for (const auto& cells : rows)
        for (std::size_t c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    for (const auto& cells : rows) {
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            line += cells[c];
            // Two blanks beyond the column's width: a cell 3 wide in a column of 8 gets 7. The
            // difference cannot go below zero, as widths holds the column's maximum. The last cell
            // needs no padding.
            if (c + 1 < cells.size())
                line += std::string(widths[c] - DisplayWidth(cells[c]) + 2, ' ');
        }
        out << std::string(TrimWhitespace(line)) << '\n';
    }
    // No value prints no line at all; an empty text prints a dash.
    if (const auto fit = FitText())
        out << "拟合度: " << (fit->empty() ? "-" : *fit) << '\n';
    for (int i = 0; i < facade_.WellCount; ++i) {
        const CurveStandardSpace::WriteOutcome outcome = facade_.GetWriteOutcome(i);
        if (outcome.Status != WriteStatus::Written)
            continue;
        const std::string& well = facade_.Records[static_cast<std::size_t>(i)]->WellName;
        out << MessageText(MessageId::CliWritten, {ResultName(), well, LogFileOf(well)});
        if (!outcome.Notice.empty())
            out << " (" << outcome.Notice << ")";
        out << '\n';
    }
}

void CDialogRun::WriteJson(std::ostream& out)
{
    using namespace CurveStandardSpace;
    IGridCtrl& grid = Grid();
    OutcomeDocument document;
    document.method = method_;
    document.curve = Script().Text(kComboCurve);
    document.result = ResultName();
    // Record i belongs to grid row i + 1, below the headings; the second test keeps the loop
    // inside a grid with fewer rows than wells.
    for (int i = 0; i < facade_.WellCount && i + 1 < grid.GetRowCount(); ++i) {
        const int row = i + 1;
        OutcomeWell well;
        well.name = grid.GetItemText(row, 0);
        well.role = RoleName(facade_.Records[static_cast<std::size_t>(i)]->Role);
        // Numbers are parsed back from the cells, so they have the precision shown in the grid,
        // and a cell that is not a number leaves its field without a value.
        well.top = TryParseDouble(grid.GetItemText(row, layout_.start));
        well.bottom = TryParseDouble(grid.GetItemText(row, layout_.end));
        for (const ValueColumn& value : ValueColumns())
            well.values.emplace_back(value.key, TryParseDouble(grid.GetItemText(row, value.column)));
        well.written = facade_.GetWriteOutcome(i).Status == WriteStatus::Written;
        document.wells.push_back(std::move(well));
    }
    if (const auto fit = FitText())
        document.fit = TryParseDouble(*fit);
    document.r2 = RSquared();
    // The QC after and the advice are on the corrections shown, written or not.
    dialog_.PreviewCorrections();
    document.qc = facade_.Statistics();
    document.advice = FacadeAdvice(facade_);
    // For any other dialog the cast gives null and degrees stays as it was constructed.
    if (auto* trend = dynamic_cast<CStandardTrendSurfaceDlg*>(&dialog_))
        document.degrees = trend->DegreeAdvice();
    out << OutcomeJsonText(document);
}

int RunDialogCommand(const DialogOptions& options, const DialogMaker& makeDialog, const RunMaker& makeRun,
                     std::ostream& out, std::ostream& err)
{
    // Taken before the project is read: a run must not work from files another is replacing.
    std::unique_ptr<ProjectLock> lock;
    if (!options.analyseOnly && !LockForWriting(options.project, lock, err))
        return kExitFailure;
    ProjectSession session(options.project);
    if (!session.IsOpen()) {
        err << MessageText(MessageId::CliError, {session.Error()}) << '\n';
        return kExitFailure;
    }
    session.ReportNewWarnings(err);
    // The run is done with a well once it is written; what follows reads the file if it needs it.
    CWellDataManager::Instance()->SetReleaseLogsAfterSave(true);
    CStopSignals stopSignals;
    CTerminalProgress progress = CTerminalProgress::ForStderr();
    // Lets a long step learn of a signal while it works; StopOnSignal then throws once the click
    // has returned.
    progress.SetStopRequest([] { return CStopSignals::Received() != 0; });
    ScopedProcessDialog progressWindow(&progress);
    CResourceChain resources;
    StartCurveStdModule(resources);
    CHeadlessToolkit toolkit(resources);
    const std::unique_ptr<CKeyWellLayerDlg> dialog = makeDialog(toolkit.Desktop());
    int status = kExitOk;
    // Declared after the toolkit and the dialog, so it is destroyed before them and its destructor
    // can still detach the observer.
    std::unique_ptr<CDialogRun> run;
    // Uses run without a test, so it may be called only after makeRun has returned. The signal
    // handler below keeps to this, since StopOnSignal is reached from Run.
    const auto writeResult = [&] {
        if (options.json)
            run->WriteJson(out);
        else
            run->WriteTable(out);
    };
    try {
        if (!dialog->Create())
            throw std::runtime_error(MessageText(MessageId::CliDialogNotOpened));
        run = makeRun(*dialog, toolkit, err);
        run->Run();
        writeResult();
        if (run->Incomplete())
            status = kExitFailure; // what failed is on stderr already
    } catch (const StoppedBySignal&) {
        writeResult(); // what was written before the stop
        // The status tells which signal it was: signal 2 gives kExitSignal + 2.
        status = kExitSignal + CStopSignals::Received();
    } catch (const UsageError& e) {
        err << MessageText(MessageId::CliError, {e.what()}) << '\n';
        status = kExitUsage;
    } catch (const StoppedByMessage&) {
        status = kExitFailure; // the message is on stderr already
        // A stop can also surface as a message judged before the signal was looked for; the status
        // names the signal then too.
        if (CStopSignals::Received() != 0)
            status = kExitSignal + CStopSignals::Received();
    } catch (const std::exception& e) {
        err << MessageText(MessageId::CliError, {e.what()}) << '\n';
        status = kExitFailure;
    }
    // The handlers above lead here as well, so warnings that arose during a failed run are still
    // reported.
    session.ReportNewWarnings(err);
    return status;
}

} // namespace cli
