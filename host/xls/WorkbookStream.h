#pragma once
// The BIFF8 "Workbook" stream of a workbook holding tables, one per sheet.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/xls/XlsWriter.h"

namespace host {

// The value a number cell stores: the number as "%.4f" prints it, read back; nothing for
// infinity and NaN, which no cell can hold.
std::optional<double> StoredXlsNumber(double value);

// The stream bytes for a table that passed ValidateXlsTable.
std::vector<std::uint8_t> BuildWorkbookStream(const XlsTable& table);
// One sheet per table, in order, each with its defined name; the first is the one shown.
std::vector<std::uint8_t> BuildWorkbookStream(const std::vector<XlsTable>& tables);

} // namespace host
