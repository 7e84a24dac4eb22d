/*
 * Builds the QC report of a run in two stages. PrepareReport reads the project store, the
 * arguments and the result and settles the text: the settings, the well table, the outcome and the
 * list of wells to draw. ReportPage later adds the time, paints the charts and tracks from the run
 * and renders the HTML, and it takes no store. The two are tied by well positions: a track keeps
 * its index in the selection, so ReportPage must be given the run that PrepareReport saw.
 */
#include "python/ReportFile.h"

#include "charts/WellColour.h"
#include "host/TextConvert.h"
#include "host/runs/RunLog.h"
#include "host/wells/StratumGrade.h"
#include "python/ChartFile.h"
#include "python/MethodRun.h"
#include "python/MethodTemplate.h"
#include "standardize/ReportAdvice.h"
#include "standardize/ReportSettings.h"
#include "standardize/ShownValue.h"
#include "standardize/WellLogTrack.h"

using namespace host;

namespace pycurvestd {

namespace {

using namespace CurveStandardSpace;

constexpr const char* kTick = "√";

// The tests run in order of precedence: a window beats a range, and a range beats a thickness.
// Layer is what remains, so it is also the answer when no option was given or a list does not hold
// exactly two entries.
ReportLayerStyle LayerStyleOf(const MethodArguments& arguments)
{
    if (arguments.window)
        return ReportLayerStyle::WholeLog;
    if (arguments.range.size() == 2)
        return ReportLayerStyle::StratumRange;
    if (arguments.thick.size() == 2)
        return ReportLayerStyle::StratumThickness;
    return ReportLayerStyle::Layer;
}

// The standard layer column: the layer chosen, in every row; empty for the other styles.
std::string LayerCell(const MethodArguments& arguments)
{
    return LayerStyleOf(arguments) == ReportLayerStyle::Layer ? arguments.layer.value_or("") : std::string();
}

// The depths run parallel to the selection's wells, entry i belonging to well i. A well is listed
// in the choice's depths only when its shown window differs from the filled one: filled 1200 to
// 1300 and shown 1210 to 1300 gives "W1=1210:1300" for a well W1, while an untouched window adds
// nothing.
ReportLayerChoice LayerChoiceOf(CWellDataManager& store, const MethodArguments& arguments,
                                const WellSelection& selection, const std::vector<DepthCells>& depths)
{
    ReportLayerChoice choice;
    choice.style = LayerStyleOf(arguments);
    if (choice.style == ReportLayerStyle::StratumRange) {
        // LayerStyleOf gives this style only for a range of two entries, so both indexes exist;
        // the same holds for the thickness below.
        choice.rangeFrom = arguments.range[0];
        choice.rangeTo = arguments.range[1];
    } else if (choice.style == ReportLayerStyle::StratumThickness) {
        choice.thickBase = arguments.thick[0];
        choice.thickness = arguments.thick[1];
    }
    if (!selection.wells.empty())
        choice.layer = LayerCell(arguments);
    // A window typed over what the style fills in; one without numbers stays as filled.
    for (std::size_t i = 0; i < depths.size() && i < selection.wells.size(); ++i) {
        const WindowText& shown = depths[i].shown;
        // Where no filled window was kept, the well's logged window is the baseline. The
        // comparison that follows is of text, so 1200 against 1200.0 counts as a change.
        const WindowText filled = depths[i].filled ? *depths[i].filled : LoggedWindow(store, selection.wells[i].name);
        if ((shown.top != filled.top || shown.bottom != filled.bottom) && TryParseDouble(shown.top) &&
            TryParseDouble(shown.bottom))
            choice.depths.push_back(selection.wells[i].name + "=" + shown.top + ":" + shown.bottom);
    }
    return choice;
}

// Joins the names with commas and no spaces, in selection order: wells A and C in the role give
// "A,C", and no match gives an empty string.
std::string NamesWithRole(const WellSelection& selection, int role)
{
    std::string names;
    for (const WellChoice& well : selection.wells)
        if (well.role == role)
            names += (names.empty() ? "" : ",") + well.name;
    return names;
}

void AddKeyWellSettings(ReportContent& content, const MethodArguments& arguments, const ChartChoice& chart,
                        const StandardizationRequest& request, const Analysis& analysis)
{
    // A typed bound is shown exactly as entered and marked （固定）; otherwise the analysis supplies
    // the number and the mark is （自动）. A missing automatic value leaves the mark alone in the
    // cell.
    const auto bound = [](const std::optional<std::string>& typed, double automatic) {
        if (typed)
            return *typed + "（固定）";
        return (IsMissingValue(automatic) ? std::string() : ShownText(automatic)) + "（自动）";
    };
    content.settings.push_back({"最小值", bound(arguments.minimum, analysis.minValue)});
    content.settings.push_back({"最大值", bound(arguments.maximum, analysis.maxValue)});
    // The step is reported only when no bin count was given with it; with both, or with neither,
    // the line shows the bin count of the request.
    if (arguments.step && !arguments.bins)
        content.settings.push_back({"步长", *arguments.step});
    else
        content.settings.push_back({"间隔数", std::to_string(request.binning.binCount)});
    if (request.method == "twopoint") {
        // A typed percentile goes in as entered; the number in the request's options is used only
        // when nothing was typed.
        content.settings.push_back({"低百分位", arguments.lowPercent.value_or(AfxFloatToString(request.options.lowPercent))});
        content.settings.push_back(
            {"高百分位", arguments.highPercent.value_or(AfxFloatToString(request.options.highPercent))});
    }
    content.settings.push_back({"折线图", chart.bars ? "否" : "是"});
    content.settings.push_back({"关键井", NamesWithRole(request.selection, kRoleKeyWell)});
    content.settings.push_back({"被校正井", NamesWithRole(request.selection, kRoleCorrected)});
}

void AddTrendSettings(ReportContent& content, const ChartChoice& chart, const StandardizationRequest& request,
                      const Analysis& analysis)
{
    content.settings.push_back({"数据提取方法", request.options.meanFeature ? "均值" : "峰值"});
    content.settings.push_back({"统计间隔", std::to_string(request.binning.binCount)});
    content.settings.push_back({"趋势面次数", std::to_string(request.options.degree)});
    content.settings.push_back({"拟合度", analysis.fit ? ReportCellText(ShownText(*analysis.fit)) : std::string("（未分析）")});
    // With a grid x of 50 and y of 40 this reads "格数 50 × 40", or "步长 50 × 40" when the grid is
    // given by steps.
    content.settings.push_back(
        {"网格设置", (chart.grid.steps ? "步长 " : "格数 ") + chart.grid.x + " × " + chart.grid.y});
    content.settings.push_back({"残差面", chart.residual ? "是" : "否"});
}

// The well table as the method's dialog shows it: headings first, flags as ticks, colours
// as "#RRGGBB", numbers with six significant digits.
std::vector<std::vector<std::string>> WellTable(const MethodArguments& arguments, const StandardizationRequest& request,
                                                const Analysis& analysis, const std::vector<DepthCells>& depths)
{
    const bool trend = request.method == "trend";
    const std::vector<std::string> values = AnalysisValueHeadings(request.method);
    std::vector<std::vector<std::string>> table;
    // Headings and rows are built apart and must agree in order and number: two leading columns
    // for trend or four for the other methods, then three for the layer and its depths, then one
    // for each value heading.
    std::vector<std::string> headings = trend ? std::vector<std::string>{"井名", "选择"}
                                              : std::vector<std::string>{"井名", "井颜色", "关键井", "被校正井"};
    headings.insert(headings.end(), {"标准层", "起始深度", "终止深度"});
    headings.insert(headings.end(), values.begin(), values.end());
    table.push_back(std::move(headings));
    const std::string layer = LayerCell(arguments);
    const std::vector<WellChoice>& wells = request.selection.wells;
    for (std::size_t i = 0; i < wells.size(); ++i) {
        const WellChoice& well = wells[i];
        std::vector<std::string> row = {well.name};
        if (trend) {
            row.push_back(well.role != kRoleUnused ? kTick : "");
        } else {
            row.push_back(ColourText(WellColourInView(i, well.name)));
            row.push_back(well.role == kRoleKeyWell ? kTick : "");
            row.push_back(well.role == kRoleCorrected ? kTick : "");
        }
        row.push_back(layer);
        const WindowText window = i < depths.size() ? depths[i].shown : WindowText{};
        row.push_back(window.top);
        row.push_back(window.bottom);
        const std::vector<double>* shown = i < analysis.wells.size() ? &analysis.wells[i].values : nullptr;
        // Runs over the headings and not over the well's values, so that an unanalysed well or a
        // missing value still fills its column with an empty cell.
        for (std::size_t k = 0; k < values.size(); ++k) {
            const bool known = shown != nullptr && k < shown->size() && !IsMissingValue((*shown)[k]);
            row.push_back(known ? ShownText((*shown)[k]) : std::string());
        }
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace

// Dereferences result.run, so it needs a result that has one. The facade and the outcome may each
// be absent, and the steps below allow for that.
PendingReport PrepareReport(CWellDataManager& store, const MethodArguments& arguments, const ChartChoice& chart,
                            const MethodResult& result)
{
    FieldStandardization& run = *result.run;
    const StandardizationRequest& request = run.Request();
    const WellSelection& selection = request.selection;
    const CStandardFacade* facade = run.Facade();
    const std::vector<DepthCells>& depths = result.depths;
    PendingReport report;
    ReportContent& content = report.content;
    content.project = ReportProjectPath(store.GetProjectFolder());
    content.version = ProgramVersion();
    content.method = MethodTitle(request.method);
    const bool trend = request.method == "trend";
    if (trend && result.document.degrees)
        content.degrees = DegreeAdviceTable(*result.document.degrees);
    // The cast turns a negative grade into a huge one, so the single comparison below catches both
    // ends of the range and yields an empty name.
    const std::size_t grade = static_cast<std::size_t>(selection.grade);
    AddRunSettings(content, selection.curve, request.resultName,
                   grade < kStratumGradeNames.size() ? std::string(kStratumGradeNames[grade]) : std::string());
    AddLayerSettings(content, LayerChoiceOf(store, arguments, selection, depths));
    if (trend)
        AddTrendSettings(content, chart, request, result.analysis);
    else
        AddKeyWellSettings(content, arguments, chart, request, result.analysis);
    AddStandardizedSetting(content, result.outcome && !result.outcome->report.NothingWritten());
    content.table = WellTable(arguments, request, result.analysis, depths);
    content.qc = result.document.qc;
    AddAdviceToReport(content, result.document.advice);
    // Both loops below run to this count. It is 0 without a facade, which keeps them from
    // dereferencing a null pointer, and otherwise the smaller of the two sizes, since i indexes
    // both the facade and the selection.
    const int wells = facade != nullptr ? std::min(facade->WellCount, static_cast<int>(selection.wells.size())) : 0;
    if (result.outcome) {
        SetWrittenOutcome(content, result.outcome->report);
    } else {
        // Without an outcome the report names the wells in use that have no result map, each with
        // its reason.
        const WellReasons reasons(store, selection, facade);
        std::vector<ReportSkippedWell> wouldNotGet;
        for (int i = 0; i < wells; ++i)
            if (selection.wells[static_cast<std::size_t>(i)].role != kRoleUnused && !facade->ResultMap(i))
                wouldNotGet.push_back({selection.wells[static_cast<std::size_t>(i)].name, reasons.MissingCorrectionReason(i)});
        SetUnwrittenOutcome(content, std::move(wouldNotGet));
    }
    for (int i = 0; i < wells; ++i) {
        const WellChoice& well = selection.wells[static_cast<std::size_t>(i)];
        if (well.role == kRoleUnused || well.role == kRoleKeyWell || !facade->ResultMap(i))
            continue;
        PendingReport::Track track{i, well.name, std::nullopt};
        // The picks are copied, not pointed to, so that drawing the track later needs nothing from
        // the store. A well without picks keeps an empty optional.
        if (const CWellStratum* picks = WellPicks(store, well.name, selection.grade))
            track.picks = *picks;
        report.tracks.push_back(std::move(track));
    }
    return report;
}

// Works on a copy of the prepared content, so the same report can be made again with a new time
// and new pictures. The html is assigned only at the end and keeps its old value when a picture
// fails.
bool ReportPage(const PendingReport& report, FieldStandardization& run, const ChartChoice& chart, std::string& html,
                std::string& error)
{
    ReportContent content = report.content;
    content.created = LocalTimeText();
    const bool trend = run.Request().method == "trend";
    if (trend)
        content.picturesTitle = kTrendPicturesTitle;
    // The picture before correction comes first, then the one after; the caller's own setting of
    // this flag is overridden, while the rest of its choice is kept.
    for (const bool after : {false, true}) {
        ChartChoice choice = chart;
        choice.after = after;
        std::string png;
        if (!MethodChartPng(run, choice, png, error))
            return false;
        const char* caption = trend ? (after ? kTrendAfterCaption : kTrendBeforeCaption)
                                    : (after ? kHistogramAfterCaption : kHistogramBeforeCaption);
        content.pictures.push_back({caption, std::move(png)});
    }
    const CStandardFacade* facade = run.Facade(); // there is one: the pictures were painted
    for (const PendingReport::Track& track : report.tracks) {
        std::string png;
        if (!TrackPng(WellLogTrack(*facade, track.well, track.picks ? &*track.picks : nullptr), png, error))
            return false;
        content.tracks.push_back({track.name, std::move(png)});
    }
    html = ReportHtml(content);
    return true;
}

} // namespace pycurvestd
