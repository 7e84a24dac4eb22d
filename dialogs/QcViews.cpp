#include "dialogs/QcViews.h"

#include "standardize/ReportAdvice.h"
#include "standardize/QcReport.h"
#include "host/TextConvert.h"
#include "host/ui/Controls.h"
#include "host/wells/WellData.h"

using namespace host;

using namespace CurveStandardSpace;

namespace {

// A missing value becomes an empty cell, so the marker number never shows.
std::string Number(double v)
{
    return IsMissingValue(v) ? std::string() : PlainNumberText(v);
}

// Appends six cells in the order in which StatisticsHeadings names them for one group.
void AddCells(std::vector<std::string>& row, const SampleStatistics& s)
{
    row.push_back(std::to_string(s.N));
    for (double v : {s.Mean, s.Std, s.P10, s.P50, s.P90})
        row.push_back(Number(v));
}

constexpr int kP50Offset = 5; // the P50 column of a group: name, n, mean, std, P10, P50

} // namespace

std::vector<std::string> StatisticsHeadings()
{
    std::vector<std::string> headings = {"井名"};
    for (const char* when : {"校正前", "校正后"})
        for (const char* what : {"样点数", "均值", "标准差", "P10", "P50", "P90"})
            headings.push_back(std::string(when) + what);
    return headings;
}

std::vector<std::vector<std::string>> StatisticsRows(const FieldQc& qc)
{
    std::vector<std::vector<std::string>> rows;
    for (const WellQc& well : qc.Wells) {
        std::vector<std::string> row = {well.Name};
        AddCells(row, well.Before);
        AddCells(row, well.After);
        rows.push_back(std::move(row));
    }
    return rows;
}

void ShowStatistics(IGridCtrl& grid, const FieldQc& qc, const FieldAdvice* advice)
{
    if (advice != nullptr && advice->Wells.size() != qc.Wells.size())
        advice = nullptr;
    grid.DeleteAllItems();
    grid.SetFixedRowCount(1);
    grid.SetSingleRowSelection(true);
    std::vector<std::string> headings = StatisticsHeadings();
    if (advice != nullptr)
        for (const std::string& heading : AdviceHeadings())
            headings.push_back(heading);
    for (const std::string& heading : headings) {
        const int column = grid.InsertColumn(heading, kGridHeadingCentred, -1, GridCellKind::Fixed);
        // Rounded for reading as the report prints them; each cell keeps every digit.
        if (column > 0)
            grid.SetColumnShownDigits(column, kReportDigits);
    }
    std::vector<std::vector<std::string>> rows = StatisticsRows(qc);
    for (std::size_t w = 0; advice != nullptr && w < rows.size(); ++w)
        for (std::string& cell : AdviceCells(*advice, advice->Wells[w]))
            rows[w].push_back(std::move(cell));
    std::vector<std::string> spread(headings.size());
    spread[0] = "P50离散度";
    spread[kP50Offset] = Number(qc.SpreadBefore);
    spread[kP50Offset + 6] = Number(qc.SpreadAfter);
    if (advice != nullptr) {
        std::string notes;
        for (const std::string& note : AdviceNotes(*advice))
            notes += (notes.empty() ? "" : "；") + note;
        spread.back() = notes;
    }
    rows.push_back(std::move(spread));
    for (const std::vector<std::string>& cells : rows) {
        const int row = grid.InsertRow(cells[0]);
        for (std::size_t column = 1; column < cells.size(); ++column)
            grid.SetItemText(row, static_cast<int>(column), cells[column]);
    }
}
