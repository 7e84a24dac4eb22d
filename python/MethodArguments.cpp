/*
 * Turns keyword arguments into a StandardizationRequest, checking them against what the store
 * holds. MakeRequest drives the steps in a fixed order: curve and grade first, then a window for
 * each well, then single-well depths typed over those, then roles, then numeric settings. The
 * selection's wells and the caller's depth cells are filled in step, so one index serves both. An
 * argument that does not fit ends the call with a UsageError, so a request is returned only when
 * the checks have passed.
 */
#include "python/MethodArguments.h"

#include <algorithm>
#include <cmath>

#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/StratumGrade.h"
#include "host/wells/WellData.h"
#include "python/PackageErrors.h"
#include "standardize/ResultName.h"

using namespace host;

namespace pycurvestd {

namespace {

using namespace CurveStandardSpace;

constexpr int kMaxTrendDegree = 10;
constexpr int kThicknessLength = 5;

// Text that is no number becomes kMissingValue instead of an error. Where a bad number must be
// refused, as for thickness, the caller parses it with TryParseDouble first.
double NumberOf(const std::string& text)
{
    return TryParseDouble(text).value_or(kMissingValue);
}

// The dialog's curve box: the types some log holds, sorted; the first without a choice.
std::string ChooseCurve(CWellDataManager& store, const MethodArguments& arguments)
{
    std::vector<std::string> types;
    store.GetWellLogTypeManager()->GetUsedTypeList(types);
    // Sorting decides the default: without a choice the alphabetically first type is taken,
    // whatever order the store lists them in.
    std::sort(types.begin(), types.end());
    if (arguments.curve) {
        if (std::find(types.begin(), types.end(), *arguments.curve) == types.end())
            throw UsageError(MessageText(MessageId::CliNoCurveTypeToChoose, {*arguments.curve}));
        return *arguments.curve;
    }
    // A plain Error, not a UsageError: no argument was wrong, the project has nothing to offer. A
    // named curve in such a project fails above instead.
    if (types.empty())
        throw Error(MessageText(MessageId::CliProjectHasNoCurves));
    return types.front();
}

// The dialog's grade box lists the grades with strata and starts on the last of them.
int ChooseGrade(CWellDataManager& store, const MethodArguments& arguments)
{
    if (arguments.grade) {
        const std::optional<int> grade = ParseStratumGrade(*arguments.grade);
        if (!grade)
            throw UsageError(MessageText(MessageId::CliBadGrade, {*arguments.grade}));
        // A well-formed grade is still refused when the project has no strata in it.
        if (store.GetStratumCount(*grade) == 0)
            throw UsageError(MessageText(MessageId::CliNoGradeToChoose,
                                         {std::string(kStratumGradeNames[static_cast<std::size_t>(*grade)])}));
        return *grade;
    }
    // Searches from the highest index down: with 4 strata at index 0, 7 at index 1 and none
    // beyond, the result is 1. Without strata anywhere it falls through to 0.
    for (int grade = kStratumGradeCount - 1; grade >= 0; --grade)
        if (store.GetStratumCount(grade) > 0)
            return grade;
    return 0;
}

// Keeps the store's order, which the FROM and TO check in ChooseWindows uses to tell upper from
// lower.
std::vector<std::string> StrataOf(CWellDataManager& store, int grade)
{
    std::vector<std::string> strata;
    for (int i = 0; i < store.GetStratumCount(grade); ++i)
        strata.push_back(store.GetStratumName(grade, i));
    return strata;
}

void CheckStratum(const std::vector<std::string>& strata, const std::string& name)
{
    if (std::find(strata.begin(), strata.end(), name) == strata.end())
        throw UsageError(MessageText(MessageId::CliNoStratumToChoose, {name}));
}

// The stratum a well's choice names for the way the standard layer was given.
std::string StratumOf(const MethodArguments& arguments)
{
    // Tests the options in the same order as FilledWindow, so the stratum name and the window come
    // from the same option. Keep the two in step. A range is named by its FROM stratum.
    if (arguments.window)
        return "";
    if (arguments.range.size() == 2)
        return arguments.range[0];
    if (arguments.thick.size() == 2)
        return arguments.thick[0];
    return arguments.layer.value_or("");
}

// The window the way the standard layer was given fills in for a well; the arguments are
// checked already.
WindowText FilledWindow(CWellDataManager& store, const MethodArguments& arguments, const std::string& well, int grade)
{
    if (arguments.window)
        return LoggedWindow(store, well);
    if (arguments.range.size() == 2)
        return RangeWindow(store, well, arguments.range[0], arguments.range[1], grade);
    // A well for which the thickness gives no window gets empty cells; the call goes on with the
    // other wells.
    if (arguments.thick.size() == 2)
        return ThicknessWindow(store, well, arguments.thick[0], NumberOf(arguments.thick[1]), grade).value_or(WindowText{});
    return LayerWindow(store, well, arguments.layer.value_or(""), grade);
}

// Every well's choice in the way the standard layer was given, all of them unused so far.
void ChooseWindows(CWellDataManager& store, const MethodArguments& arguments, WellSelection& selection,
                   std::vector<DepthCells>& depths)
{
    const int grade = selection.grade;
    const std::vector<std::string> strata = StrataOf(store, grade);
    std::optional<WindowText> common;
    // Set just for a typed TOP:BOTTOM, which then holds for every well; "all" leaves it empty so
    // that each well gets its logged range.
    if (arguments.window && *arguments.window != "all") {
        const std::string& window = *arguments.window;
        const std::size_t colon = window.find(':');
        if (colon == std::string::npos || !TryParseDouble(window.substr(0, colon)) ||
            !TryParseDouble(window.substr(colon + 1)))
            throw UsageError(MessageText(MessageId::CliWindowForm, {window}));
        // Keeps the typed text, not the parsed numbers: "1200:1250" becomes "1200" and "1250".
        common = WindowText{window.substr(0, colon), window.substr(colon + 1)};
    }
    std::optional<double> thickness;
    if (arguments.range.size() == 2) {
        CheckStratum(strata, arguments.range[0]);
        CheckStratum(strata, arguments.range[1]);
        const auto at = [&](const std::string& name) { return std::find(strata.begin(), strata.end(), name); };
        // Compares positions in the list. With strata A, B, C, a range from C to A is 2 > 0 and
        // refused, while B to B passes as a single stratum.
        if (at(arguments.range[0]) > at(arguments.range[1]))
            throw UsageError(MessageText(MessageId::CliRangeUpsideDown, {arguments.range[0], arguments.range[1]}));
    } else if (arguments.thick.size() == 2) {
        const std::string& text = arguments.thick[1];
        // The limit counts characters, point and sign included: "12.34" has five and passes,
        // "12.345" has six and is refused.
        thickness = TryParseDouble(text);
        // The thickness box takes this many characters: a longer number would be cut to another.
        if (!thickness || text.size() > static_cast<std::size_t>(kThicknessLength))
            throw UsageError(MessageText(MessageId::CliThicknessTooLong, {kThicknessLength, text}));
        // Zero and non-finite values are refused here; a negative thickness passes.
        if (!std::isfinite(*thickness) || *thickness == 0.0)
            throw UsageError(MessageText(MessageId::CliThicknessSelectsNothing, {text}));
        CheckStratum(strata, arguments.thick[0]);
    } else if (arguments.layer) {
        // A project without well positions fails with the same message as an unknown stratum.
        if (store.GetWellPosition()->GetCount() == 0 ||
            std::find(strata.begin(), strata.end(), *arguments.layer) == strata.end())
            throw UsageError(MessageText(MessageId::CliNoStratumInGrade,
                                         {*arguments.layer, std::string(kStratumGradeNames[static_cast<std::size_t>(grade)])}));
    }
    // True for a typed window as well as for "all".
    selection.wholeLog = arguments.window.has_value();
    const CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        const std::string name = wells->GetName(i);
        DepthCells cells;
        // Under a window typed over every well, the log's own range costs a read of the log.
        if (!common)
            cells.filled = FilledWindow(store, arguments, name, grade);
        // The dereference holds because filled was set just above whenever common is empty.
        cells.shown = common ? *common : *cells.filled;
        // Both vectors grow by one entry per well here; ApplyDepths relies on equal indexes.
        selection.wells.push_back(ChoiceWithWindow(name, kRoleUnused, StratumOf(arguments), cells.shown));
        depths.push_back(std::move(cells));
    }
}

// Throws for an unknown name, so callers can use the index without a check.
std::size_t IndexOf(const WellSelection& selection, const std::string& well)
{
    for (std::size_t i = 0; i < selection.wells.size(); ++i)
        if (selection.wells[i].name == well)
            return i; // the first of equal names, as the well table finds it
    throw UsageError(MessageText(MessageId::CliNoSuchWell, {well}));
}

void ApplyDepths(CWellDataManager& store, const std::vector<std::string>& depths, WellSelection& selection,
                 std::vector<DepthCells>& cells)
{
    for (const std::string& depth : depths) {
        // Splitting at the last '=' lets a well name contain one: "A=1=1200:1250" gives '=' at 3
        // and ':' at 8, hence well "A=1", top "1200" and bottom "1250". The colon is sought after
        // that '=', so colons in the name do no harm.
        const std::size_t equals = depth.rfind('=');
        const std::size_t colon = equals == std::string::npos ? std::string::npos : depth.find(':', equals);
        if (colon == std::string::npos)
            throw UsageError(MessageText(MessageId::CliDepthForm, {depth}));
        const WindowText typed{depth.substr(equals + 1, colon - equals - 1), depth.substr(colon + 1)};
        const auto top = TryParseDouble(typed.top);
        const auto bottom = TryParseDouble(typed.bottom);
        if (!top || !bottom)
            throw UsageError(MessageText(MessageId::CliDepthNoDepths, {depth}));
        const std::size_t well = IndexOf(selection, depth.substr(0, equals));
        // A copy of the selection holding this one well, so that index 0 below means it. It is
        // tested before the typed depths replace its window.
        WellSelection one = selection;
        one.wells = {selection.wells[well]};
        if (!WellReasons(store, one, nullptr).HasStandardLayer(0))
            throw UsageError(MessageText(MessageId::CliDepthNoLayer, {depth}));
        // The numbers go to the request and the text to the shown cell, while filled keeps what
        // the layer gave. If a well is named twice, the later entry wins.
        selection.wells[well].top = top;
        selection.wells[well].bottom = bottom;
        cells[well].shown = typed;
    }
}

void FlagKeyWells(const MethodArguments& arguments, WellSelection& selection)
{
    const std::vector<std::string> keys = SplitNameLists(arguments.keyWells);
    const std::vector<std::string> corrected = SplitNameLists(arguments.correctedWells);
    if (keys.empty() || corrected.empty())
        throw UsageError(MessageText(keys.empty() ? MessageId::CliKeyNamesNoWell : MessageId::CliCorrectNamesNoWell));
    std::vector<std::size_t> keyIndices;
    for (const std::string& well : keys)
        keyIndices.push_back(IndexOf(selection, well));
    // "rest" has its special meaning only when it stands alone; beside other names it is looked up
    // as a well.
    if (corrected.size() == 1 && corrected[0] == "rest") {
        for (WellChoice& choice : selection.wells)
            choice.role = kRoleCorrected;
    } else {
        for (const std::string& well : corrected)
            selection.wells[IndexOf(selection, well)].role = kRoleCorrected;
    }
    // Key roles are set last so that they override: with wells A, B, C, key B and "rest", all
    // three become corrected and then B becomes the key well. With named wells, those on neither
    // list stay unused.
    for (std::size_t index : keyIndices)
        selection.wells[index].role = kRoleKeyWell;
}

void FlagTrendWells(const MethodArguments& arguments, WellSelection& selection)
{
    const std::vector<std::string> wells = SplitNameLists(arguments.trendWells);
    if (wells.empty())
        throw UsageError(MessageText(MessageId::CliWellsNamesNoWell));
    const bool all = wells.size() == 1 && wells[0] == "all";
    std::vector<std::size_t> chosen;
    if (!all)
        for (const std::string& well : wells)
            chosen.push_back(IndexOf(selection, well));
    // Writes a role for each well, chosen or not. Trend runs have no key wells, so the chosen ones
    // are all marked corrected.
    for (std::size_t i = 0; i < selection.wells.size(); ++i)
        selection.wells[i].role =
            all || std::find(chosen.begin(), chosen.end(), i) != chosen.end() ? kRoleCorrected : kRoleUnused;
}

// An argument that was not given leaves the request's own default in place.
void ApplySettings(const MethodArguments& arguments, StandardizationRequest& request)
{
    if (arguments.minimum)
        request.binning.minValue = NumberOf(*arguments.minimum);
    if (arguments.maximum)
        request.binning.maxValue = NumberOf(*arguments.maximum);
    // A bin count takes precedence; a step given along with it is ignored.
    if (arguments.bins)
        request.binning.binCount = *arguments.bins;
    else if (arguments.step)
        request.binning.binStep = NumberOf(*arguments.step);
    if (arguments.lowPercent)
        request.options.lowPercent = NumberOf(*arguments.lowPercent);
    if (arguments.highPercent)
        request.options.highPercent = NumberOf(*arguments.highPercent);
    if (arguments.feature) {
        if (*arguments.feature != "peak" && *arguments.feature != "mean")
            throw UsageError(MessageText(MessageId::ApiFeatureChoice, {*arguments.feature}));
        request.options.meanFeature = *arguments.feature == "mean";
    }
    if (arguments.degree) {
        if (*arguments.degree < 1 || *arguments.degree > kMaxTrendDegree)
            throw UsageError(MessageText(MessageId::CliDegreeRange, {kMaxTrendDegree}));
        request.options.degree = *arguments.degree;
    }
}

} // namespace

StandardizationRequest MakeRequest(CWellDataManager& store, const MethodArguments& arguments,
                                   std::vector<DepthCells>& depths)
{
    StandardizationRequest request;
    // The request keeps a pointer, so the store must outlive it.
    request.store = &store;
    request.method = arguments.method;
    request.selection.curve = ChooseCurve(store, arguments);
    request.selection.grade = ChooseGrade(store, arguments);
    request.resultName = arguments.result.value_or(ProposeResultName(request.selection.curve));
    // Old entries would shift the indexes shared with selection.wells.
    depths.clear();
    ChooseWindows(store, arguments, request.selection, depths);
    // Needs the wells ChooseWindows has just added, as do the role steps below, which look names
    // up in the selection.
    ApplyDepths(store, arguments.depths, request.selection, depths);
    if (arguments.method == "trend")
        FlagTrendWells(arguments, request.selection);
    else
        FlagKeyWells(arguments, request.selection);
    ApplySettings(arguments, request);
    return request;
}

} // namespace pycurvestd
