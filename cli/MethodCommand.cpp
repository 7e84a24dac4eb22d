#include "cli/MethodCommand.h"

#include "cli/ChartImage.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/ProjectSession.h"
#include "dialogs/LayerGrades.h"
#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "host/Gbk.h"
#include "host/TerminalProgress.h"
#include "host/TextConvert.h"
#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/WellData.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace cli {
namespace {

using namespace ResourceId;
using CurveStandardSpace::CStandardFacade;

constexpr int kKeyColumn = 2;
constexpr int kCorrectedColumn = 3;
constexpr int kLayerColumn = 4;
constexpr int kStartColumn = 5;
constexpr int kEndColumn = 6;
constexpr int kColourColumn = 1;
constexpr std::size_t kThicknessChars = 5; // what edit 1022 takes

// An option that names something the project or the dialog does not offer.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message box that ended a step: the run stops there.
class StoppedByMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const char* MethodName(Method method)
{
    return method == Method::Histogram ? "histogram" : "meanvar";
}

std::vector<std::string> SplitList(const std::vector<std::string>& items)
{
    std::vector<std::string> names;
    for (const std::string& item : items) {
        std::size_t start = 0;
        while (start <= item.size()) {
            const std::size_t comma = std::min(item.find(',', start), item.size());
            const std::string name(TrimWhitespace(std::string_view(item).substr(start, comma - start)));
            if (!name.empty())
                names.push_back(name);
            start = comma + 1;
        }
    }
    return names;
}

std::string ColourText(RgbColour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

std::size_t DisplayWidth(const std::string& text)
{
    // Terminals give a Chinese character two columns, as GBK gives it two bytes.
    return GbkByteLength(text).value_or(text.size());
}

nlohmann::ordered_json CellNumber(const std::string& text)
{
    const auto value = TryParseDouble(text);
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Plays the options into an open dialog, step by step in the order a user works it.
class CMethodRun {
public:
    CMethodRun(const MethodOptions& options, CHeadlessToolkit& toolkit, CHistogramChartDlg& dialog,
               std::ostream& err)
        : options_(options), toolkit_(toolkit), dialog_(dialog), script_(CDialogScript::Of(dialog)), err_(err)
    {
        toolkit_.SetMessageObserver([this](const ShownMessage& message) { Report(message); });
        StopOnMessage(); // what opening showed
    }

    void Run()
    {
        CheckChartPath();
        ChooseCurveAndGrade();
        ChooseStandardLayer();
        TypeDepths();
        FlagWells();
        ApplySettings();
        script_.Click(kButtonAnalyse);
        StopOnMessage();
        if (!options_.analyseOnly) {
            if (options_.yes)
                toolkit_.QueueAnswer(MessageResult::Yes);
            script_.Click(kButtonRevise);
            StopOnMessage();
        }
        if (options_.xls) {
            toolkit_.QueueSaveFileAnswer(options_.xls->string());
            script_.Click(kButtonSaveToExcel);
            StopOnMessage();
        }
        if (options_.chart)
            SaveChart();
    }

    void WriteTable(std::ostream& out)
    {
        IGridCtrl& grid = Grid();
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < grid.GetColumnCount(); ++column) {
                const bool colour = row > 0 && column == kColourColumn;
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
                if (c + 1 < cells.size())
                    line += std::string(widths[c] - DisplayWidth(cells[c]) + 2, ' ');
            }
            out << std::string(TrimWhitespace(line)) << '\n';
        }
        const CStandardFacade& facade = *dialog_.Facade();
        for (int i = 0; i < facade.WellCount; ++i)
            if (facade.GetWriteOutcome(i).Status == CurveStandardSpace::WriteStatus::Written)
                out << "written: " << ResultName() << " in " << facade.Records[static_cast<std::size_t>(i)]->WellName
                    << LogFileOf(facade.Records[static_cast<std::size_t>(i)]->WellName) << '\n';
    }

    void WriteJson(std::ostream& out)
    {
        using json = nlohmann::ordered_json;
        IGridCtrl& grid = Grid();
        const CStandardFacade& facade = *dialog_.Facade();
        json wells = json::array();
        for (int i = 0; i < facade.WellCount && i + 1 < grid.GetRowCount(); ++i) {
            const int row = i + 1;
            const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
            json roleName = role == CurveStandardSpace::kRoleKeyWell     ? json("key")
                            : role == CurveStandardSpace::kRoleCorrected ? json("corrected")
                                                                         : json(nullptr);
            wells.push_back({{"name", grid.GetItemText(row, 0)},
                             {"role", roleName},
                             {"top", CellNumber(grid.GetItemText(row, kStartColumn))},
                             {"bottom", CellNumber(grid.GetItemText(row, kEndColumn))},
                             {"value", CellNumber(grid.GetItemText(row, CHistogramChartDlg::kResultColumn))},
                             {"written", facade.GetWriteOutcome(i).Status == CurveStandardSpace::WriteStatus::Written}});
        }
        const json document = {{"method", MethodName(options_.method)},
                               {"curve", script_.Text(kComboCurve)},
                               {"result", ResultName()},
                               {"wells", wells},
                               {"fit", nullptr}};
        out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    }

private:
    IGridCtrl& Grid() { return script_.Grid(kGridWell); }

    std::string ResultName() { return std::string(TrimWhitespace(script_.Text(kEditResultName))); }

    static std::string LogFileOf(const std::string& well)
    {
        CWellLog* log = CWellDataManager::Instance()->GetWellLog(well);
        if (log == nullptr || log->GetStorage() == nullptr)
            return {};
        return " (" + log->GetStorage()->Describe() + ")";
    }

    void Report(const ShownMessage& message)
    {
        err_ << message.title << ": " << message.text;
        if (message.buttons == MessageButtons::YesNo || message.buttons == MessageButtons::YesNoCancel)
            err_ << (message.answer == MessageResult::Yes ? " [是]" : " [否: --yes overwrites]");
        err_ << '\n';
    }

    // Every message of these dialogs stops what the user asked for, unless it was answered Yes.
    void StopOnMessage()
    {
        const auto& messages = toolkit_.Messages();
        for (; seen_ < messages.size(); ++seen_)
            if (messages[seen_].answer != MessageResult::Yes)
                throw StoppedByMessage(messages[seen_].text);
    }

    int RowOf(const std::string& well)
    {
        IGridCtrl& grid = Grid();
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.GetItemText(row, 0) == well)
                return row;
        throw UsageError("the project has no well \"" + well + "\"");
    }

    void Select(int boxId, const std::string& entry, const std::string& what)
    {
        const auto entries = script_.Entries(boxId);
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            throw UsageError("no " + what + " \"" + entry + "\" to choose");
        script_.SelectEntry(boxId, entry);
        StopOnMessage();
    }

    void ChooseCurveAndGrade()
    {
        if (options_.curve)
            Select(kComboCurve, *options_.curve, "curve type");
        if (script_.Text(kComboCurve).empty())
            throw UsageError("the project has no curves");
        if (options_.grade) {
            const int number = AfxStringToInt(*options_.grade);
            int grade = LayerGradeIndex(*options_.grade);
            if (grade < 0 && number >= 1 && number <= static_cast<int>(kLayerGradeNames.size()))
                grade = number - 1;
            if (grade < 0)
                throw UsageError("--grade takes 1..5 or 一级..五级, not \"" + *options_.grade + "\"");
            Select(kComboLayerGrade, std::string(kLayerGradeNames[static_cast<std::size_t>(grade)]),
                   "strata of grade");
        }
    }

    void ChooseStandardLayer()
    {
        if (options_.layer) {
            const auto strata = Grid().GetColumnList(kLayerColumn);
            if (Grid().GetRowCount() < 2 || std::find(strata.begin(), strata.end(), *options_.layer) == strata.end())
                throw UsageError("no stratum \"" + *options_.layer + "\" in grade " + script_.Text(kComboLayerGrade));
            script_.EditCell(kGridWell, 1, kLayerColumn, *options_.layer);
        } else if (options_.range.size() == 2) {
            script_.PickRadio(kRadioStratumStyle);
            Select(kComboStratumStart, options_.range[0], "stratum");
            Select(kComboStratumEnd, options_.range[1], "stratum");
            script_.Click(kButtonCalc);
        } else if (options_.thick.size() == 2) {
            const std::string& thickness = options_.thick[1];
            if (!TryParseDouble(thickness) || thickness.size() > kThicknessChars)
                throw UsageError("--thick: the thickness is a number of at most 5 characters, not \"" + thickness +
                                 "\"");
            script_.PickRadio(kRadioStratumThickStyle);
            Select(kComboStratumThickStart, options_.thick[0], "stratum");
            script_.TypeText(kEditThick, thickness);
            script_.Click(kButtonCalc);
        }
        StopOnMessage();
    }

    void TypeDepths()
    {
        for (const std::string& depth : options_.depths) {
            const std::size_t equals = depth.rfind('=');
            const std::size_t colon = equals == std::string::npos ? std::string::npos : depth.find(':', equals);
            if (colon == std::string::npos)
                throw UsageError("--depth takes WELL=TOP:BOTTOM, not \"" + depth + "\"");
            const std::string top = depth.substr(equals + 1, colon - equals - 1);
            const std::string bottom = depth.substr(colon + 1);
            if (!TryParseDouble(top) || !TryParseDouble(bottom))
                throw UsageError("--depth: \"" + depth + "\" has no depths TOP:BOTTOM");
            const int row = RowOf(depth.substr(0, equals));
            script_.EditCell(kGridWell, row, kStartColumn, top);
            script_.EditCell(kGridWell, row, kEndColumn, bottom);
            StopOnMessage();
        }
    }

    void FlagWells()
    {
        const std::vector<std::string> keys = SplitList(options_.keyWells);
        const std::vector<std::string> corrected = SplitList(options_.correctedWells);
        std::vector<int> keyRows;
        for (const std::string& well : keys)
            keyRows.push_back(RowOf(well));
        if (corrected.size() == 1 && corrected[0] == "rest") {
            // One click on the header flags every well; the key wells are then taken out.
            script_.ClickHeader(kGridWell, kCorrectedColumn);
            for (int row : keyRows)
                script_.EditCell(kGridWell, row, kCorrectedColumn, kGridFalse);
        } else {
            for (const std::string& well : corrected)
                script_.EditCell(kGridWell, RowOf(well), kCorrectedColumn, kGridTrue);
        }
        for (int row : keyRows)
            script_.EditCell(kGridWell, row, kKeyColumn, kGridTrue);
        StopOnMessage();
    }

    void ApplySettings()
    {
        if (options_.result)
            script_.TypeText(kEditResultName, *options_.result);
        if (options_.minimum) {
            script_.Check(kCheckMin, true);
            script_.TypeText(kEditMin, *options_.minimum);
        }
        if (options_.maximum) {
            script_.Check(kCheckMax, true);
            script_.TypeText(kEditMax, *options_.maximum);
        }
        if (options_.bins) {
            script_.PickRadio(kRadioIntervalCount);
            script_.TypeText(kComboInterval, std::to_string(*options_.bins));
        } else if (options_.step) {
            script_.PickRadio(kRadioIntervalStep);
            script_.TypeText(kEditStep, *options_.step);
        }
        if (options_.bars)
            script_.Check(kCheckDrawLine, false);
        StopOnMessage();
    }

    // Before anything is written: a wrong file type must not cost a standardization.
    void CheckChartPath() const
    {
        if (!options_.chart)
            return;
        std::string extension = options_.chart->extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".png" && extension != ".bmp")
            throw UsageError("--chart writes a .png or .bmp file, not \"" + options_.chart->string() + "\"");
    }

    void SaveChart()
    {
        std::string error;
        if (!SaveChartImage(script_, kPictureArea, options_.chart->string(), error))
            throw std::runtime_error(error);
    }

    const MethodOptions& options_;
    CHeadlessToolkit& toolkit_;
    CHistogramChartDlg& dialog_;
    CDialogScript script_;
    std::ostream& err_;
    std::size_t seen_ = 0;
};

std::unique_ptr<CHistogramChartDlg> MakeDialog(Method method, IWindow& parent)
{
    if (method == Method::Histogram)
        return std::make_unique<CStandardHistogramDlg>(&parent);
    return std::make_unique<CStandardMeanVarianceDlg>(&parent);
}

void RegisterMethodCommand(CLI::App& app, CommandAction& action, Method method, const char* description)
{
    auto options = std::make_shared<MethodOptions>();
    options->method = method;
    CLI::App* command = app.add_subcommand(MethodName(method), description);
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_option("--curve", options->curve, "curve type (default: the first in the sorted list)");
    command->add_option("--result", options->result, "result name (default: the proposed one)");
    command->add_option("--grade", options->grade, "stratum grade, 1..5 or 一级..五级");
    CLI::Option* layer = command->add_option("--layer", options->layer, "standard layer for every well (分层)");
    CLI::Option* range = command->add_option("--range", options->range, "from one stratum to another (界限点)")
                             ->expected(2)
                             ->type_name("FROM TO");
    CLI::Option* thick =
        command->add_option("--thick", options->thick, "a stratum plus a thickness in metres (界限点+厚度)")
            ->expected(2)
            ->type_name("BASE T");
    layer->excludes(range)->excludes(thick);
    range->excludes(thick);
    command->add_option("--depth", options->depths, "a well's window, WELL=TOP:BOTTOM (repeatable)")
        ->take_all()
        ->allow_extra_args(false);
    command->add_option("--key", options->keyWells, "key wells, W,W,...")->required()->delimiter(',');
    command->add_option("--correct", options->correctedWells, "corrected wells, W,W,... or rest")->delimiter(',');
    command->add_option("--min", options->minimum, "fix the lower value bound")->check(CLI::Number);
    command->add_option("--max", options->maximum, "fix the upper value bound")->check(CLI::Number);
    CLI::Option* bins = command->add_option("--bins", options->bins, "histogram intervals (2..1000)");
    CLI::Option* step = command->add_option("--step", options->step, "histogram step")->check(CLI::Number);
    bins->excludes(step);
    command->add_flag("--bars", options->bars, "bar chart instead of polyline");
    command->add_flag("--analyse-only", options->analyseOnly, "compute and print, write nothing");
    command->add_flag("--yes", options->yes, "allow overwriting an existing result name");
    command->add_option("--xls", options->xls, "save the well table (.xls)");
    command->add_option("--chart", options->chart, "save the chart (.png or .bmp)");
    command->add_flag("--json", options->json, "machine-readable result");
    command->callback([options, &action] { action = [options] { return RunMethod(*options, std::cout, std::cerr); }; });
}

} // namespace

int RunMethod(const MethodOptions& options, std::ostream& out, std::ostream& err)
{
    ProjectSession session(options.project);
    if (!session.IsOpen()) {
        err << "error: " << session.Error() << '\n';
        return kExitFailure;
    }
    session.ReportNewWarnings(err);
    CTerminalProgress progress = CTerminalProgress::ForStderr();
    ScopedProcessDialog progressWindow(&progress);
    CResourceChain resources;
    StartCurveStdModule(resources);
    CHeadlessToolkit toolkit(resources);
    const std::unique_ptr<CHistogramChartDlg> dialog = MakeDialog(options.method, toolkit.Desktop());
    int status = kExitOk;
    try {
        if (!dialog->Create())
            throw std::runtime_error("the dialog cannot be opened");
        CMethodRun run(options, toolkit, *dialog, err);
        run.Run();
        if (options.json)
            run.WriteJson(out);
        else
            run.WriteTable(out);
    } catch (const UsageError& e) {
        err << "error: " << e.what() << '\n';
        status = kExitUsage;
    } catch (const StoppedByMessage&) {
        status = kExitFailure; // the message is on stderr already
    } catch (const std::exception& e) {
        err << "error: " << e.what() << '\n';
        status = kExitFailure;
    }
    session.ReportNewWarnings(err);
    return status;
}

void RegisterHistogramCommand(CLI::App& app, CommandAction& action)
{
    RegisterMethodCommand(app, action, Method::Histogram, "Histogram standardization (曲线标准化-直方图法)");
}

void RegisterMeanVarianceCommand(CLI::App& app, CommandAction& action)
{
    RegisterMethodCommand(app, action, Method::MeanVariance, "Mean-variance standardization (曲线标准化-均值方差法)");
}

} // namespace cli
