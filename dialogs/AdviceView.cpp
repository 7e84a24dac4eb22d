/*
 * Gathers each used well's window samples, bin layout and run settings from a facade, passes them
 * to SummarizeWell and AdviseWells, and turns the advice into the cells, headings, notes and
 * warning that the dialogs and the report show. The wells are summarized on a pool: the tasks read
 * the facade and write separate slots, and the field-wide step runs after them. A missing figure
 * becomes an empty cell. Headings and cells come from separate functions, so a column added to one
 * needs its partner at the same place in the other.
 */
#include "dialogs/AdviceView.h"

#include "dialogs/QcReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/TwoPointWellCalculator.h"
#include "engine/facade/StandardMeanVariance.h"
#include "engine/facade/StandardTrendSurface.h"
#include "engine/facade/StandardTwoPoint.h"
#include "host/TextConvert.h"
#include "host/WorkPool.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectSettings.h"
#include "host/wells/WellData.h"
#include "trend/TrendSurfaceCalculator.h"

using namespace CurveStandardSpace;

namespace {

std::string Number(double v)
{
    return IsMissingValue(v) ? std::string() : PlainNumberText(v);
}

// The separator goes in front of a part once there is text before it, so one part comes back
// unchanged and an empty list gives the empty text.
std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The facade's dynamic type decides the method. A facade of none of the three types keeps the
// defaults of AdviceSettings.
AdviceSettings SettingsOf(const CStandardFacade& facade)
{
    AdviceSettings settings;
    if (const auto* twoPoint = dynamic_cast<const CStandardTwoPoint*>(&facade)) {
        settings.Method = AdviceMethod::TwoPoint;
        // The percentiles are read from calculator 0, which stands for the whole run. With no
        // manager, or a calculator of another kind, the default percentiles stay.
        const CWellCalculator* any = twoPoint->MethodManager ? twoPoint->MethodManager->GetCalculator(0) : nullptr;
        if (const auto* calculator = dynamic_cast<const CTwoPointWellCalculator*>(any)) {
            settings.LowPercent = calculator->LowPercent();
            settings.HighPercent = calculator->HighPercent();
        }
    } else if (dynamic_cast<const CStandardMeanVariance*>(&facade) != nullptr) {
        settings.Method = AdviceMethod::MeanVariance;
    } else if (dynamic_cast<const CStandardTrendSurface*>(&facade) != nullptr) {
        settings.Method = AdviceMethod::TrendSurface;
    }
    return settings;
}

// The bins every used well's histogram has: the common bounds, and the step and count of
// a calculator that has bins.
BinLayout BinsOf(const CStandardFacade& facade)
{
    // A step of 0 and a count of 0 remain when no used well has bins, and then only the bounds
    // carry information.
    BinLayout layout{facade.GetMinValue(), 0.0, 0, facade.GetMinValue(), facade.GetMaxValue()};
    for (int i = 0; facade.HistogramManager && i < facade.WellCount; ++i) {
        const auto* c = dynamic_cast<const CHistogramWellCalculator*>(facade.HistogramManager->GetCalculator(i));
        // A negative role means the run does not use the well. The first used well with bins ends
        // the search, since the layout is common to all of them.
        if (c != nullptr && c->GetRole() >= 0 && !c->Bins().empty()) {
            layout.Step = c->Step();
            layout.Count = static_cast<int>(c->Bins().size());
            break;
        }
    }
    return layout;
}

// A window set, not reversed, and inside the depths the log has values at.
bool IsCompleteWindow(const CWellCurveData& record, double top, double bottom)
{
    // Two samples are the least that give a spacing; with one, the division below would be by
    // zero.
    if (IsMissingValue(top) || IsMissingValue(bottom) || top > bottom || record.Depths.size() < 2)
        return false;
    // The extremes are searched for, so the test does not depend on the depths being in ascending
    // order.
    const auto [lowest, highest] = std::minmax_element(record.Depths.begin(), record.Depths.end());
    // One sample spacing's slack: a window from a pick rarely falls on a sample.
    const double spacing = (*highest - *lowest) / static_cast<double>(record.Depths.size() - 1);
    // With 81 samples from 1500 to 1510 the spacing is 0.125: a window top of 1499.9 passes, as
    // 1500 <= 1500.025, and one of 1499.8 does not.
    return *lowest <= top + spacing && *highest >= bottom - spacing;
}

std::string KeyCandidateText(const WellAdvice& well)
{
    // A candidate shows its rank alone. Any other well shows "否" with each failed test in the
    // order below, such as 否（样点不足、偏离大） for a well that fails two of them.
    if (well.KeyRank > 0)
        return std::to_string(well.KeyRank);
    std::vector<std::string> why;
    if (!well.Key.CompleteWindow)
        why.push_back("窗口不完整");
    if (!well.Key.EnoughSamples)
        why.push_back("样点不足");
    if (!well.Key.SmallDeviation)
        why.push_back("偏离大");
    if (!well.Key.ClearPeak)
        why.push_back("非单峰");
    if (!well.Key.SpreadLikeField)
        why.push_back("标准差异常");
    return "否（" + Joined(why, "、") + "）";
}

// With two decimals -0.004 prints as "-0.00" and is shown as "0.00", while -0.01 keeps its sign
// because a digit other than zero is left.
std::string Fixed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string shown = text;
    // A value that rounds to zero shows no sign.
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

} // namespace

std::string DeviationText(double deviation)
{
    return IsMissingValue(deviation) ? std::string() : Fixed(deviation, 2);
}

std::string PValueText(double p)
{
    if (IsMissingValue(p))
        return {};
    // The limit matches the four decimals: 0.00004 would otherwise print as 0.0000 and read as
    // exactly zero.
    return p < 0.0001 ? std::string("<0.0001") : Fixed(p, 4);
}

// The windows and the result maps are taken as the facade holds them, so a caller that wants the
// present table must refresh and preview the corrections first.
FieldAdvice FacadeAdvice(const CStandardFacade& facade)
{
    AdviceSettings settings = SettingsOf(facade);
    // The project's own minimum sample count replaces the default only when a project folder is
    // open.
    if (const CWellDataManager* store = CWellDataManager::Instance(); store != nullptr && !store->GetProjectFolder().empty())
        settings.MinSamples = static_cast<long long>(ReadProjectSettings(store->GetProjectFolder()).adviceMinSamples);
    const BinLayout bins = BinsOf(facade);
    // Well indices are collected first, so the pool runs over a range without gaps: with wells 0,
    // 2 and 5 used, task 1 handles well 2.
    std::vector<int> used;
    for (int i = 0; facade.HistogramManager && i < facade.WellCount; ++i)
        if (facade.Records[static_cast<std::size_t>(i)]->Role >= 0 && facade.HistogramManager->GetCalculator(i) != nullptr)
            used.push_back(i);
    // Each well's window is sorted and summarized on its own, and dropped: what the field
    // keeps is a few numbers a well.
    std::vector<WellSummary> wells(used.size());
    // Each task writes only wells[k] in a vector already at its full size, so no lock is needed
    // and the wells keep table order whichever task ends first.
    ForEachOnPool(static_cast<int>(used.size()), [&](int k) {
        const int i = used[static_cast<std::size_t>(k)];
        const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
        const CWellCalculator* window = facade.HistogramManager->GetCalculator(i);
        AdviceWellInput well;
        well.Name = record.WellName;
        well.KeyWell = record.Role == kRoleKeyWell;
        well.X = record.X;
        well.Y = record.Y;
        // The shorter of the two columns limits the read, so neither array is read past its end.
        const std::size_t n = std::min(record.Values.size(), record.Depths.size());
        well.Window = WindowValues(record.Depths.data(), record.Values.data(), n, window->TopDepth(),
                                   window->BottomDepth(), {});
        // A well without a result map keeps HasResult as it was set by default and gets no
        // corrected values.
        if (const ResultValueMap map = facade.ResultMap(i)) {
            well.HasResult = true;
            // As the statistics and the result curve have them: rounded as the file stores them.
            for (double v : well.Window)
                well.Corrected.push_back(RoundToSignificantDigits(map(v)));
        }
        well.CompleteWindow = IsCompleteWindow(record, window->TopDepth(), window->BottomDepth());
        well.Bins = bins;
        wells[static_cast<std::size_t>(k)] = SummarizeWell(well, settings);
    });
    return AdviseWells(wells, settings);
}

// A well takes part only if it is used and has both coordinates and a feature value; one missing
// number would otherwise enter the surface fit as data.
DegreeAdvice TrendDegreeAdvice(const CTrendSurfaceCalculator& trend, int maxDegree)
{
    std::vector<TrendPoint> points;
    for (int i = 0; i < trend.GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator* well = trend.GetWell(i);
        if (well == nullptr || well->GetRole() < 0 || IsMissingValue(well->X()) || IsMissingValue(well->Y()))
            continue;
        const double feature = well->GetFeatureValue();
        if (!IsMissingValue(feature))
            points.push_back({well->X(), well->Y(), feature});
    }
    return AdviseDegrees(points, maxDegree);
}

// The order is that of AdviceCells, which returns one cell for each of these headings.
std::vector<std::string> AdviceHeadings()
{
    return {"偏离度", "邻井偏离度", "建议", "校正后偏离度", "校正后建议", "关键井候选", "提示"};
}

std::vector<std::string> AdviceCells(const FieldAdvice& advice, const WellAdvice& well)
{
    // The trend surface method gets no candidate text. Its cell stays in the row as an empty one,
    // so the later cell keeps its column.
    const bool keyWells = advice.Settings.Method != AdviceMethod::TrendSurface;
    std::vector<std::string> notes;
    if (well.PeakNotUnique)
        notes.push_back("峰值不唯一");
    if (well.TooFewSamples)
        notes.push_back("样点太少");
    // The neighbour cell is empty in this case, so the note says why.
    if (IsMissingValue(well.NeighbourDeviation))
        notes.push_back("未作邻井比较");
    return {DeviationText(well.Deviation),      DeviationText(well.NeighbourDeviation), VerdictText(well.Before),
            DeviationText(well.AfterDeviation), VerdictText(well.After),               keyWells ? KeyCandidateText(well) : "",
            Joined(notes, "、")};
}

namespace {

// The sentence on the pooled spread is added only when that ratio exists.
std::string DisagreementText(const KeyWellDisagreement& d)
{
    std::string text =
        MessageText(MessageId::AdviceKeyWellsDisagree, {d.First, d.Second, d.Figure, PlainNumberText(d.Apart, 3)});
    if (!IsMissingValue(d.PooledSpreadRatio))
        text += MessageText(MessageId::AdvicePooledSpread, {PlainNumberText(d.PooledSpreadRatio, 3)});
    return text;
}

} // namespace

// An empty text means that no key wells disagree, and callers test for it before showing a
// message. Otherwise a general line comes first, then one line for each disagreement.
std::string KeyWellDisagreementWarning(const FieldAdvice& advice)
{
    if (advice.Disagreements.empty())
        return {};
    std::string warning = MessageText(MessageId::AdviceKeyWellsPooled);
    for (const KeyWellDisagreement& d : advice.Disagreements)
        warning += "\n" + DisagreementText(d);
    return warning;
}

std::vector<std::string> AdviceNotes(const FieldAdvice& advice)
{
    const auto names = [](const std::vector<std::string>& wells) {
        return wells.empty() ? MessageText(MessageId::AdviceNone) : Joined(wells, "、");
    };
    std::vector<std::string> notes = {
        MessageText(MessageId::AdviceSuggestedCorrected, {names(advice.SuggestedCorrected())}),
    };
    if (advice.Settings.Method != AdviceMethod::TrendSurface)
        notes.push_back(MessageText(MessageId::AdviceKeyWellCandidates, {names(advice.KeyWellCandidates())}));
    for (const KeyWellDisagreement& d : advice.Disagreements)
        notes.push_back(DisagreementText(d));
    if (advice.KeyPeakNotUnique)
        notes.push_back(MessageText(MessageId::AdviceKeyPeakNotUnique));
    // When no well could be compared, one note gives the number of wells needed instead of naming
    // them all. It is the neighbours plus the well itself, so 4 neighbours need 5 wells. Without
    // the second test an empty field would match too, as 0 equals 0.
    if (advice.WithoutNeighbours.size() == advice.Wells.size() && !advice.Wells.empty())
        notes.push_back(MessageText(MessageId::AdviceTooFewPositioned, {advice.Settings.Neighbours + 1}));
    else if (!advice.WithoutNeighbours.empty())
        notes.push_back(MessageText(MessageId::AdviceWithoutPosition, {names(advice.WithoutNeighbours)}));
    return notes;
}

std::vector<std::string> DegreeAdviceHeadings()
{
    return {"留一误差", "留一误差标准误", "各次拟合度", "R²", "F检验p值", "推荐次数"};
}

// The cells follow the order of DegreeAdviceHeadings, and the last one marks the recommended
// degree.
std::vector<std::string> DegreeAdviceCells(const DegreeFigures& figures, bool recommended)
{
    return {Number(figures.LeaveOneOut), Number(figures.LeaveOneOutError), Number(figures.Fit),
            Number(figures.RSquared),    PValueText(figures.PValue),       recommended ? "推荐" : ""};
}

void AddAdviceToReport(ReportContent& content, const FieldAdvice& advice)
{
    std::vector<std::string> headings = {"井名"};
    for (const std::string& heading : AdviceHeadings())
        headings.push_back(heading);
    // The assignment replaces any table already in the content, so a repeated call does not add
    // the rows twice.
    content.advice = {headings};
    for (const WellAdvice& well : advice.Wells) {
        std::vector<std::string> row = {well.Name};
        for (std::string& cell : AdviceCells(advice, well))
            row.push_back(std::move(cell));
        content.advice.push_back(std::move(row));
    }
    content.adviceNotes = AdviceNotes(advice);
}

// The first row holds the headings and each later row one degree. If no degree equals the
// recommended one, no row carries the mark.
std::vector<std::vector<std::string>> DegreeAdviceTable(const DegreeAdvice& advice)
{
    std::vector<std::vector<std::string>> table = {{"趋势面次数"}};
    for (const std::string& heading : DegreeAdviceHeadings())
        table.front().push_back(heading);
    for (const DegreeFigures& figures : advice.Degrees) {
        std::vector<std::string> row = {std::to_string(figures.Degree)};
        for (std::string& cell : DegreeAdviceCells(figures, figures.Degree == advice.Recommended))
            row.push_back(std::move(cell));
        table.push_back(std::move(row));
    }
    return table;
}
