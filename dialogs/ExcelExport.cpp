/*
 * Builds workbook sheets from the well table and the field statistics, then asks for a path,
 * writes the workbook, reports the outcome and opens the file. The well sheet takes the text shown
 * in the grid and converts it by the kind given for each column, while the statistics sheet relies
 * on fixed column positions. Cancelling the file dialog ends the save before any sheet is built.
 */
#include "dialogs/ExcelExport.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Common.h"
#include "host/ui/Dialog.h"

using namespace host;

namespace {

constexpr const char* kFlagMark = "√";

// A plain range test does not depend on the locale and accepts a negative char, as the bytes of
// UTF-8 text can be.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// Length of the decimal number at the start of text (sign, digits, point, exponent),
// 0 when there is none.
std::size_t LeadingNumberLength(std::string_view text)
{
    // Digits on either side of the point are enough: ".5" has length 2 and "5." also 2, while "-"
    // and "." give 0.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t integerEnd = SkipDigits(text, at);
    std::size_t end = integerEnd;
    bool digits = integerEnd > at;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return 0;
    // An exponent counts only with at least one digit.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        // In "12.5e+x" no digit follows the exponent sign, so the length stays 4; in "1e5m" it
        // grows from 1 to 3.
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

double ParseLeadingNumber(std::string_view text)
{
    std::size_t start = 0;
    // The cast is needed because std::isspace is undefined for negative values other than EOF.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = LeadingNumberLength(text);
    if (length == 0)
        return 0.0;
    std::string_view number = text.substr(0, length);
    // std::from_chars accepts no leading plus, so the sign is taken off here and a minus is put
    // back at the end, for infinity as well.
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative)
        number.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero, as the C library gives.
        const auto e = number.find_first_of("eE");
        // The sign of the exponent tells the two cases apart: "1e400" becomes infinity and
        // "1e-400" becomes 0.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace

void CWellTableExcelExport::CoverToSqlNum(std::string_view text, XlsCell& result)
{
    if (text.empty())
        result = std::monostate{};
    else
        result = ParseLeadingNumber(text);
}

XlsTable CWellTableExcelExport::MakeTable(const IGridCtrl* grid) const
{
    XlsTable table;
    table.name = kExcelTableName;
    for (const ExcelColumn& column : columns_)
        table.columns.push_back(column.name);
    // Without a grid the sheet still has its column names, with no rows under them.
    if (grid == nullptr)
        return table;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        std::vector<XlsCell>& cells = table.rows.emplace_back();
        for (const ExcelColumn& column : columns_) {
            const std::string text = grid->GetItemText(row, column.gridColumn);
            XlsCell& cell = cells.emplace_back();
            switch (column.value) {
            case ExcelValue::Text:
                cell = text;
                break;
            case ExcelValue::Flag:
                // An unticked flag is stored as an empty text, not as the empty cell that an empty
                // number gives.
                cell = std::string(text == kGridTrue ? kFlagMark : "");
                break;
            case ExcelValue::Number:
                CoverToSqlNum(text, cell);
                break;
            }
        }
    }
    return table;
}

void CWellTableExcelExport::WriteToExcel(CDialog& dialog, const IGridCtrl* grid, const std::string& proposedPath,
                                         const std::vector<XlsTable>& moreSheets) const
{
    SaveFileOptions options;
    options.proposedName = proposedPath;
    options.filter = kExcelFileFilter;
    options.defaultExtension = "xls";
    options.promptOverwrite = true;
    options.hideReadOnly = true;
    const std::optional<std::string> chosen = dialog.SaveFileDialog(options);
    if (!chosen)
        return;
    const std::string path = CCommon::GetFileNameInsureExt(*chosen, ".xls");
    std::string error;
    // The well table is the first sheet and the caller's sheets follow in their given order.
    std::vector<XlsTable> sheets = {MakeTable(grid)};
    sheets.insert(sheets.end(), moreSheets.begin(), moreSheets.end());
    // The return after a failure keeps the shell from opening a workbook that was not completed.
    if (!WriteXlsWorkbook(path, sheets, error)) {
        dialog.MessageBox(std::string(kExcelFailedMessage) + "\n" + error, MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    dialog.MessageBox("井表已保存到 " + path, MessageButtons::Ok, MessageIcon::Information);
    dialog.ShellOpen(path);
}

XlsTable QcSheet(const CurveStandardSpace::FieldQc& qc)
{
    using CurveStandardSpace::SampleStatistics;
    XlsTable table;
    table.name = kExcelQcTableName;
    table.columns = {"井名"};
    // The name is column 0, the figures before correction are columns 1 to 6 and those after it 7
    // to 12. The rows and the spread row below depend on these positions.
    for (const char* when : {"校正前", "校正后"})
        for (const char* what : {"样点数", "均值", "标准差", "P10", "P50", "P90"})
            table.columns.push_back(std::string(when) + what);
    // A missing statistic becomes an empty cell, so the missing-value marker does not end up in
    // the sheet as a number.
    const auto number = [](double v) { return IsMissingValue(v) ? XlsCell{} : XlsCell{v}; };
    const auto add = [&](std::vector<XlsCell>& row, const SampleStatistics& s) {
        // The six values must stay in the order of the headings above.
        for (XlsCell cell : {XlsCell{static_cast<double>(s.N)}, number(s.Mean), number(s.Std), number(s.P10),
                             number(s.P50), number(s.P90)})
            row.push_back(std::move(cell));
    };
    for (const auto& well : qc.Wells) {
        std::vector<XlsCell>& row = table.rows.emplace_back();
        row.push_back(well.Name);
        add(row, well.Before);
        add(row, well.After);
    }
    // The row has the full width, with the unused cells empty. P50 is the fifth figure of each
    // group, which puts the two spreads at columns 5 and 11.
    std::vector<XlsCell> spread(table.columns.size());
    spread[0] = std::string(kExcelSpreadRowName);
    spread[5] = number(qc.SpreadBefore);
    spread[11] = number(qc.SpreadAfter);
    table.rows.push_back(std::move(spread));
    return table;
}
