/*
 * Turns advice figures into text cells and builds the tables that carry them, headings in the
 * first row. The heading functions and the cell functions are paired only by position, so a column
 * added, removed or moved in one must change at the same place in the other. AddAdviceToReport and
 * DegreeAdviceTable each put one column of their own, the well's name or the degree, in front of
 * both. A missing figure becomes an empty cell, which keeps every row as wide as its headings.
 */
#include "standardize/ReportAdvice.h"

#include "standardize/QcReport.h"

#include <cstdio>

#include "host/TextConvert.h"

using namespace host;

using namespace CurveStandardSpace;

namespace {

std::string Number(double v)
{
    return IsMissingValue(v) ? std::string() : PlainNumberText(v);
}

std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// A rank above zero is shown as the number itself. Otherwise each failed test adds its reason, so
// a well with an incomplete window and no clear peak reads "否（窗口不完整、非单峰）".
std::string KeyCandidateText(const WellAdvice& well)
{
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

// With two decimals, -0.004 prints as "-0.00" and is returned as "0.00", while -0.006 prints as
// "-0.01" and keeps its sign because a digit other than zero is left.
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
    // The test is on the unrounded value: 0.00006 shows "<0.0001" although four decimals would
    // round it up to 0.0001, and 0.0001 itself is printed as a number.
    return p < 0.0001 ? std::string("<0.0001") : Fixed(p, 4);
}

std::vector<std::string> AdviceHeadings()
{
    return {"偏离度", "邻井偏离度", "建议", "校正后偏离度", "校正后建议", "关键井候选", "提示"};
}

std::vector<std::string> AdviceCells(const FieldAdvice& advice, const WellAdvice& well)
{
    // The trend surface method has no key wells; its candidate cell is left empty rather than
    // dropped, so the notes stay under their heading.
    const bool keyWells = advice.Settings.Method != AdviceMethod::TrendSurface;
    std::vector<std::string> notes;
    if (well.PeakNotUnique)
        notes.push_back("峰值不唯一");
    if (well.TooFewSamples)
        notes.push_back("样点太少");
    if (IsMissingValue(well.NeighbourDeviation))
        notes.push_back("未作邻井比较");
    return {DeviationText(well.Deviation),      DeviationText(well.NeighbourDeviation), VerdictText(well.Before),
            DeviationText(well.AfterDeviation), VerdictText(well.After),               keyWells ? KeyCandidateText(well) : "",
            Joined(notes, "、")};
}

std::vector<std::string> DegreeAdviceHeadings()
{
    return {"留一误差", "留一误差标准误", "各次拟合度", "R²", "F检验p值", "推荐次数"};
}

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
    // Assigning replaces an earlier table, so a second call does not append the wells twice.
    content.advice = {headings};
    for (const WellAdvice& well : advice.Wells) {
        std::vector<std::string> row = {well.Name};
        for (std::string& cell : AdviceCells(advice, well))
            row.push_back(std::move(cell));
        content.advice.push_back(std::move(row));
    }
    content.adviceNotes = AdviceNotes(advice);
}

std::vector<std::vector<std::string>> DegreeAdviceTable(const DegreeAdvice& advice)
{
    std::vector<std::vector<std::string>> table = {{"趋势面次数"}};
    for (const std::string& heading : DegreeAdviceHeadings())
        table.front().push_back(heading);
    for (const DegreeFigures& figures : advice.Degrees) {
        std::vector<std::string> row = {std::to_string(figures.Degree)};
        // The mark goes to the row whose degree equals the recommended one; if no row matches, the
        // column stays empty.
        for (std::string& cell : DegreeAdviceCells(figures, figures.Degree == advice.Recommended))
            row.push_back(std::move(cell));
        table.push_back(std::move(row));
    }
    return table;
}
