/*
 * Carries out the trend surface method by working its dialog's controls through a script, so that
 * the command takes the same path as a user's clicks. RunTrend hands RunDialogCommand one factory
 * for the dialog and one for the run object. The base class calls back into the overrides for what
 * is particular to this method: selecting wells, applying settings, reading the fit back and
 * saving the map. An option the dialog cannot honour is thrown as UsageError, and a picture that
 * cannot be saved as runtime_error.
 */
#include "cli/TrendCommand.h"

#include "cli/ChartImage.h"
#include "cli/Commands.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "host/text/Messages.h"
#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "resources/ResourceIds.h"
#include "standardize/OutcomeJson.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>

using namespace host;

namespace cli {
namespace {

using namespace ResourceId;
using D = CStandardTrendSurfaceDlg;

// Ignores case, so "MAP.BMP" counts too. The lambda takes unsigned char because tolower is
// undefined for negative values, which a plain char can hold.
bool IsBmp(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".bmp";
}

// Keeps references to the options and the dialog, so both must outlive it. The column layout tells
// the base class where this dialog's well table has its layer, depth and correction columns.
class CTrendRun : public CDialogRun {
public:
    CTrendRun(const TrendOptions& options, CHeadlessToolkit& toolkit, D& dialog, std::ostream& err)
        : CDialogRun("trend", options, toolkit, dialog, *dialog.Facade(),
                     WellTableLayout{D::kLayerColumn, D::kStartColumn, D::kEndColumn, D::kCorrectionColumn}, err),
          options_(options), dialog_(dialog)
    {
    }

protected:
    void FlagWells() override
    {
        const std::vector<std::string> wells = SplitList(options_.wells);
        if (wells.empty())
            throw UsageError(MessageText(MessageId::CliWellsNamesNoWell));
        // "all" has this meaning only when it stands alone; in a longer list it is looked up like
        // any other well name.
        if (wells.size() == 1 && wells[0] == "all")
            return; // every well starts selected
        // Every name is turned into a row before the first click, so the table stays untouched
        // until the whole list has been resolved.
        std::vector<CDialogScript::CellEdit> edits;
        for (const std::string& well : wells)
            edits.push_back({RowOf(well), D::kSelectColumn, kGridTrue});
        // Every well starts selected: one click on the header clears the column; the
        // wells then go in as one paste, one refresh.
        Script().ClickHeader(kGridWell, D::kSelectColumn);
        Script().EditCells(kGridWell, edits);
    }

    void ApplySettings() override
    {
        CDialogScript& script = Script();
        if (options_.result)
            script.TypeText(kEditResultName, *options_.result);
        // The interval box takes typing while 峰值 is chosen; choosing the feature
        // afterwards refreshes with it.
        if (options_.bins) {
            script.PickRadio(kRadioValuePeak);
            script.TypeText(kComboInterval, std::to_string(*options_.bins));
        }
        // Bins without a feature means peak: --bins 50 types 50 and picks peak again for the
        // refresh, while --bins 50 --feature mean types it under peak and then switches to mean.
        // With neither option the dialog keeps its own choice.
        if (options_.feature || options_.bins)
            script.PickRadio(options_.feature == "mean" ? kRadioValueMean : kRadioValuePeak);
        if (options_.degree)
            ChooseDegree(*options_.degree);
        // The parser accepts exactly two values for either option and refuses both together, so
        // one branch at most applies. If a direct caller fills both, the cell counts win.
        if (options_.gridCells.size() == 2)
            TypeGrid(kRadioGridCount, kEditGridCountX, kEditGridCountY, options_.gridCells);
        else if (options_.gridStep.size() == 2)
            TypeGrid(kRadioGridStep, kEditGridStepX, kEditGridStepY, options_.gridStep);
        if (options_.residual)
            script.PickRadio(kRadioResidualSurface);
    }

    std::string RoleName(int role) const override { return CurveStandardSpace::OutcomeRoleName("trend", role); }

    // Row 0 is the header, so the search starts at 1 and takes the first ticked degree. With none
    // ticked the text is empty, which RSquared treats like no text at all.
    std::optional<std::string> FitText() override
    {
        IGridCtrl& degrees = Script().Grid(kGridDegree);
        for (int row = 1; row < degrees.GetRowCount(); ++row)
            if (degrees.GetItemText(row, D::kDegreeSelectColumn) == kGridTrue)
                return degrees.GetItemText(row, D::kDegreeFitColumn);
        return std::string();
    }

    std::optional<double> RSquared() override
    {
        const std::optional<std::string> fit = FitText();
        if (!fit || fit->empty())
            return std::nullopt; // no fit shown for the chosen degree
        const double r2 = dialog_.Facade()->MethodManager->GetRSquared();
        // The missing-value marker is an ordinary double and would pass for a real result, so it
        // is turned into an empty optional.
        return IsMissingValue(r2) ? std::nullopt : std::optional<double>(r2);
    }

    // A .bmp is what 导出图片 saves once the map area has been shown; a .png the same
    // picture at the same size.
    void SaveChart() override
    {
        // Needs options_.chart to be set. Any extension other than .bmp takes the painted-image
        // branch.
        std::string error;
        if (!IsBmp(*options_.chart)) {
            // One size serves both the image and the rectangle painted into it, so the map fills
            // the picture exactly.
            const CSize size = dialog_.PictureSize();
            const auto paint = [this, size](IDeviceContext& image) {
                dialog_.PaintPicture(image, CRect{0, 0, size.cx, size.cy});
            };
            if (!SavePaintedImage(size.cx, size.cy, paint, options_.chart->string(), error))
                throw std::runtime_error(error);
            // Beside the picture, so that a GIS places the map.
            if (!dialog_.WriteMapWorldFile(options_.chart->string(), error))
                throw std::runtime_error(error);
            return;
        }
        if (!PaintChartArea(Script(), kPictureArea, error))
            throw std::runtime_error(error);
        // The answer has to be waiting before the click, because the click is what opens the file
        // prompt that uses it.
        Toolkit().QueueSaveFileAnswer(options_.chart->string());
        Script().Click(kButtonSavePicture);
        StopOnMessage();
    }

private:
    void ChooseDegree(int degree)
    {
        IGridCtrl& degrees = Script().Grid(kGridDegree);
        // The header is counted as a row, so degree n sits in row n once there are n + 1 rows.
        // From 2 rows, degree 3 takes two clicks to reach 4. The second condition ends the loop at
        // kMaxDegree + 1 rows, whatever degree was asked for.
        while (degrees.GetRowCount() <= degree && degrees.GetRowCount() <= D::kMaxDegree)
            Script().Click(kButtonAdd);
        // The parser already limits the degree; this covers callers that fill TrendOptions
        // themselves. With a maximum of 10 the table stops at 11 rows, so degree 11 has no row and
        // is refused.
        if (degree >= degrees.GetRowCount())
            throw UsageError(MessageText(MessageId::CliDegreeRange, {D::kMaxDegree}));
        Script().EditCell(kGridDegree, degree, D::kDegreeSelectColumn, kGridTrue);
    }

    // Picks the mode before typing into the two boxes that belong to it. values must hold two
    // entries, which ApplySettings checks.
    void TypeGrid(int radio, int editX, int editY, const std::vector<std::string>& values)
    {
        Script().PickRadio(radio);
        Script().TypeText(editX, values[0]);
        Script().TypeText(editY, values[1]);
    }

    const TrendOptions& options_;
    D& dialog_;
};

} // namespace

int RunTrend(const TrendOptions& options, std::ostream& out, std::ostream& err)
{
    const DialogMaker makeDialog = [](IWindow& parent) -> std::unique_ptr<CKeyWellLayerDlg> {
        return std::make_unique<D>(&parent);
    };
    const RunMaker makeRun = [&](CKeyWellLayerDlg& dialog, CHeadlessToolkit& toolkit, std::ostream& log) {
        // The downcast holds because makeDialog above creates nothing but a D. Capturing the
        // options by reference is enough, as the factory is used within this call.
        return std::make_unique<CTrendRun>(options, toolkit, static_cast<D&>(dialog), log);
    };
    return RunDialogCommand(options, makeDialog, makeRun, out, err);
}

void RegisterTrendCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<TrendOptions>();
    CLI::App* command = app.add_subcommand("trend", "Trend surface standardization (曲线标准化-趋势面法)");
    AddSelectionOptions(*command, *options);
    command->add_option("--wells", options->wells, "selected wells, W,W,... or all")->delimiter(',');
    // Since only these two words get through, ApplySettings can take anything but "mean" as peak.
    command->add_option("--feature", options->feature, "the value taken from each well: peak or mean")
        ->check(CLI::IsMember({"peak", "mean"}));
    command->add_option("--bins", options->bins, "intervals of the histogram whose peak is taken (2..1000)");
    command->add_option("--degree", options->degree, "degree of the trend surface (1..10, default 1)")
        ->check(CLI::Range(1, D::kMaxDegree));
    CLI::Option* cells = command->add_option("--grid-cells", options->gridCells, "map isoline grid in cells")
                             ->expected(2)
                             ->type_name("NX NY");
    CLI::Option* step = command->add_option("--grid-step", options->gridStep, "map isoline grid step in pixels")
                            ->expected(2)
                            ->type_name("SX SY");
    // Giving both is a parse error, which main turns into the usage status.
    cells->excludes(step);
    command->add_flag("--residual", options->residual, "draw the residual surface (残差面)");
    AddOutputOptions(*command, *options);
    command->callback([options, &action] { action = [options] { return RunTrend(*options, std::cout, std::cerr); }; });
}

} // namespace cli
