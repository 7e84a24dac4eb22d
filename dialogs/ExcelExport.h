#pragma once
// 保存为Xls of every dialog: the well table, as shown, saved as an Excel 97-2003
// workbook holding the table KeyWellStandardLayer (the column names in the first row,
// then every data row of the table in order), which the shell then opens.
#include <string>
#include <string_view>
#include <vector>

#include "engine/WellStatistics.h"
#include "host/xls/XlsWriter.h"

namespace host {
class CDialog;
class IGridCtrl;
} // namespace host

inline constexpr const char* kExcelTableName = "KeyWellStandardLayer";
// The second sheet: every used well's statistics before and after correction.
inline constexpr const char* kExcelQcTableName = "QC";
inline constexpr const char* kExcelSpreadRowName = "P50离散度";
inline constexpr const char* kExcelFileFilter = "Microsoft Office Excel 工作簿(*.xls)|*.xls||";
inline constexpr const char* kExcelFailedMessage = "Excel文件未能保存：";

enum class ExcelValue {
    Text,   // the cell text unchanged
    Flag,   // "√" for a "TRUE" check cell, otherwise the empty text
    Number, // see CWellTableExcelExport::CoverToSqlNum
};

struct ExcelColumn {
    std::string name;
    int gridColumn = 0;
    ExcelValue value = ExcelValue::Text;
};

class CWellTableExcelExport {
public:
    explicit CWellTableExcelExport(std::vector<ExcelColumn> columns) : columns_(std::move(columns)) {}

    // Asks for the file, writes the workbook and opens it. A workbook already there is
    // replaced only once the new one is complete; a failure names the file and the reason.
    // The file dialog proposes proposedPath; the sheets after the well table's are given.
    void WriteToExcel(host::CDialog& dialog, const host::IGridCtrl* grid, const std::string& proposedPath = {},
                      const std::vector<host::XlsTable>& moreSheets = {}) const;

    // Every data row of the grid as the workbook stores it.
    host::XlsTable MakeTable(const host::IGridCtrl* grid) const;

    // The number value of a cell text: NULL for an empty cell; otherwise the longest
    // leading decimal number (leading white space skipped, an exponent allowed), 0 when
    // the text starts with none. The workbook stores it as "%.4f" prints it.
    static void CoverToSqlNum(std::string_view text, host::XlsCell& result);

private:
    std::vector<ExcelColumn> columns_;
};

// The statistics as a sheet: 井名, then n, mean, std, P10, P50, P90 before and after; the last
// row, kExcelSpreadRowName, holds the spread of the medians in the two P50 columns.
host::XlsTable QcSheet(const CurveStandardSpace::FieldQc& qc);
