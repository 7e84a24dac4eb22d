/*
 * Offers the three key-well methods as subcommands and runs them by driving their dialogs.
 * Registration binds the command line to a shared MethodOptions and, once parsed, stores an action
 * instead of running anything. That action calls RunMethod, which hands RunDialogCommand one
 * factory for the method's dialog and one for a CMethodRun. CMethodRun then supplies the steps
 * particular to these methods: flagging wells in the table and typing the histogram settings.
 */
#include "cli/MethodCommand.h"

#include "cli/Commands.h"
#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/text/Messages.h"
#include "host/ui/DialogScript.h"
#include "resources/ResourceIds.h"
#include "standardize/OutcomeJson.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

using namespace host;

namespace cli {
namespace {

using namespace ResourceId;

// Positions of the two flag columns in the dialogs' well table; they must stay in step with the
// grid, like the layout numbers given to CDialogRun below.
constexpr int kKeyColumn = 2;
constexpr int kCorrectedColumn = 3;

// This one name serves as the subcommand, as the method in the JSON output and as the key for role
// names, so changing it changes all three. An enumerator added without its own case would come out
// as "twopoint".
const char* MethodName(Method method)
{
    switch (method) {
    case Method::Histogram:
        return "histogram";
    case Method::MeanVariance:
        return "meanvar";
    case Method::TwoPoint:
        break;
    }
    return "twopoint";
}

// The key and corrected wells and the histogram settings of the key-well methods.
class CMethodRun : public CDialogRun {
public:
    // The layout reads layer, start and end from columns 4, 5 and 6, the value from the result
    // column and the colour from column 1. Base and derived class both keep references to the same
    // options, which must outlive the run.
    CMethodRun(const MethodOptions& options, CHeadlessToolkit& toolkit, CHistogramChartDlg& dialog, std::ostream& err)
        : CDialogRun(MethodName(options.method), options, toolkit, dialog, *dialog.Facade(),
                     WellTableLayout{4, 5, 6, CHistogramChartDlg::kResultColumn, 1}, err),
          options_(options)
    {
    }

protected:
    void FlagWells() override
    {
        const std::vector<std::string> keys = SplitList(options_.keyWells);
        const std::vector<std::string> corrected = SplitList(options_.correctedWells);
        // --correct is not marked as required for the parser, so leaving it out is reported here.
        // If both lists are empty, the message is about the key wells.
        if (keys.empty() || corrected.empty())
            throw UsageError(
                MessageText(keys.empty() ? MessageId::CliKeyNamesNoWell : MessageId::CliCorrectNamesNoWell));
        // Rows are looked up before the table is touched: RowOf throws on an unknown well, and no
        // flag has been set by then.
        std::vector<int> keyRows;
        for (const std::string& well : keys)
            keyRows.push_back(RowOf(well));
        // The flags go in as one paste: each end of an edit refreshes over every well.
        std::vector<CDialogScript::CellEdit> edits;
        // "rest" counts only when it stands alone; beside other names it is looked up as a well.
        // With four wells and the key in row 0, the click flags rows 0 to 3 and the edit clears
        // row 0, leaving 1 to 3 corrected.
        if (corrected.size() == 1 && corrected[0] == "rest") {
            // One click on the header flags every well; the key wells are then taken out.
            Script().ClickHeader(kGridWell, kCorrectedColumn);
            for (int row : keyRows)
                edits.push_back({row, kCorrectedColumn, kGridFalse});
        } else {
            for (const std::string& well : corrected)
                edits.push_back({RowOf(well), kCorrectedColumn, kGridTrue});
        }
        for (int row : keyRows)
            edits.push_back({row, kKeyColumn, kGridTrue});
        Script().EditCells(kGridWell, edits);
    }

    // Options that were not given leave their controls alone, so the dialog's own defaults apply.
    void ApplySettings() override
    {
        CDialogScript& script = Script();
        if (options_.result)
            script.TypeText(kEditResultName, *options_.result);
        if (options_.minimum) {
            script.Check(kCheckMin, true);
            script.TypeText(kEditMin, *options_.minimum);
        }
        if (options_.maximum) {
            script.Check(kCheckMax, true);
            script.TypeText(kEditMax, *options_.maximum);
        }
        // The radio button is picked before its value is typed. Bins would win if both were set,
        // though the parser already refuses that pair.
        if (options_.bins) {
            script.PickRadio(kRadioIntervalCount);
            script.TypeText(kComboInterval, std::to_string(*options_.bins));
        } else if (options_.step) {
            script.PickRadio(kRadioIntervalStep);
            script.TypeText(kEditStep, *options_.step);
        }
        // Bars are the absence of the polyline, so the flag clears a check box instead of setting
        // one.
        if (options_.bars)
            script.Check(kCheckDrawLine, false);
        if (options_.lowPercent)
            script.TypeText(kEditLowPercent, *options_.lowPercent);
        if (options_.highPercent)
            script.TypeText(kEditHighPercent, *options_.highPercent);
    }

    // The two-point method reports a low and a high number per well in place of the single "value"
    // entry.
    std::vector<ValueColumn> ValueColumns() const override
    {
        if (options_.method != Method::TwoPoint)
            return CDialogRun::ValueColumns();
        return {{"low", CStandardTwoPointDlg::kLowColumn}, {"high", CStandardTwoPointDlg::kHighColumn}};
    }

    std::string RoleName(int role) const override
    {
        return CurveStandardSpace::OutcomeRoleName(MethodName(options_.method), role);
    }

private:
    const MethodOptions& options_;
};

void RegisterMethodCommand(CLI::App& app, CommandAction& action, Method method, const char* description)
{
    // The parser holds references to these fields until parsing, long after this function returns.
    // The copy of the pointer in the callback keeps them alive, and the copy in the action carries
    // them on to the run.
    auto options = std::make_shared<MethodOptions>();
    options->method = method;
    CLI::App* command = app.add_subcommand(MethodName(method), description);
    AddSelectionOptions(*command, *options);
    command->add_option("--key", options->keyWells, "key wells, W,W,...")->required()->delimiter(',');
    command->add_option("--correct", options->correctedWells, "corrected wells, W,W,... or rest")->delimiter(',');
    command->add_option("--min", options->minimum, "fix the lower value bound")->check(CLI::Number);
    command->add_option("--max", options->maximum, "fix the upper value bound")->check(CLI::Number);
    CLI::Option* bins = command->add_option("--bins", options->bins, "histogram intervals (2..1000)");
    CLI::Option* step = command->add_option("--step", options->step, "histogram step")->check(CLI::Number);
    // Giving both is a parse error, since the dialog takes either an interval count or a step.
    bins->excludes(step);
    command->add_flag("--bars", options->bars, "bar chart instead of polyline");
    if (method == Method::TwoPoint) {
        command->add_option("--low", options->lowPercent, "low percentile (default 5)")->check(CLI::Number);
        command->add_option("--high", options->highPercent, "high percentile (default 95)")->check(CLI::Number);
    }
    AddOutputOptions(*command, *options);
    // action is captured by reference and must still exist when the command line is parsed.
    command->callback([options, &action] { action = [options] { return RunMethod(*options, std::cout, std::cerr); }; });
}

} // namespace

int RunMethod(const MethodOptions& options, std::ostream& out, std::ostream& err)
{
    const DialogMaker makeDialog = [&](IWindow& parent) -> std::unique_ptr<CKeyWellLayerDlg> {
        switch (options.method) {
        case Method::Histogram:
            return std::make_unique<CStandardHistogramDlg>(&parent);
        case Method::MeanVariance:
            return std::make_unique<CStandardMeanVarianceDlg>(&parent);
        case Method::TwoPoint:
            break;
        }
        return std::make_unique<CStandardTwoPointDlg>(&parent);
    };
    // The cast is unchecked: it relies on each dialog made above being a CHistogramChartDlg, so a
    // new method's dialog has to derive from it too.
    const RunMaker makeRun = [&](CKeyWellLayerDlg& dialog, CHeadlessToolkit& toolkit, std::ostream& log) {
        return std::make_unique<CMethodRun>(options, toolkit, static_cast<CHistogramChartDlg&>(dialog), log);
    };
    return RunDialogCommand(options, makeDialog, makeRun, out, err);
}

void RegisterHistogramCommand(CLI::App& app, CommandAction& action)
{
    RegisterMethodCommand(app, action, Method::Histogram, "Histogram standardization (曲线标准化-直方图法)");
}

void RegisterMeanVarianceCommand(CLI::App& app, CommandAction& action)
{
    RegisterMethodCommand(app, action, Method::MeanVariance, "Mean-variance standardization (曲线标准化-均值方差法)");
}

void RegisterTwoPointCommand(CLI::App& app, CommandAction& action)
{
    RegisterMethodCommand(app, action, Method::TwoPoint, "Two-point percentile standardization (曲线标准化-两点法)");
}

} // namespace cli
