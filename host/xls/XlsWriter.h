#pragma once
// Writes a table as an Excel 97-2003 workbook (.xls) in the form a database driver stores a
// table it created: one worksheet named as the table with the column names in its first row
// and one row per data row, and a workbook-level name of the same text over that range.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

// A cell value: NULL (std::monostate), a UTF-8 text or a number.
// Stored forms: NULL and the empty text leave the cell out; a number is stored as "%.4f"
// prints it (1.23456 as 1.2346); infinity and NaN, which no cell can hold, leave it out.
using XlsCell = std::variant<std::monostate, std::string, double>;

struct XlsTable {
    std::string name; // the worksheet and the defined name
    std::vector<std::string> columns;
    // A row may hold fewer cells than there are columns; the missing ones are NULL.
    std::vector<std::vector<XlsCell>> rows;
};

// A worksheet holds 65 536 rows, the first of them the column names.
inline constexpr std::size_t kXlsMaxDataRows = 65535;
inline constexpr std::size_t kXlsMaxColumns = 256;
inline constexpr std::size_t kXlsMaxCellCharacters = 32767;
inline constexpr std::size_t kXlsMaxSheetNameCharacters = 31;

// Why the table cannot be stored in a workbook, or nothing when it can.
std::optional<std::string> XlsTableProblem(const XlsTable& table);

// Writes the workbook to path. A file already there is replaced only once the new one is
// complete, so on failure the earlier file is left as it was. On failure error names the
// file and the reason.
bool WriteXlsTable(const std::filesystem::path& path, const XlsTable& table, std::string& error);
// The same with one sheet per table, in order; table names must differ.
bool WriteXlsWorkbook(const std::filesystem::path& path, const std::vector<XlsTable>& tables, std::string& error);

} // namespace host
