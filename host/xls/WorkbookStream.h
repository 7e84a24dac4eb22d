#pragma once
// The BIFF8 "Workbook" stream of a one-sheet workbook holding a table.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/xls/XlsWriter.h"

// The value a number cell stores: the number as "%.4f" prints it, read back; nothing for
// infinity and NaN, which no cell can hold.
std::optional<double> StoredXlsNumber(double value);

// The stream bytes for a table that passed ValidateXlsTable.
std::vector<std::uint8_t> BuildWorkbookStream(const XlsTable& table);
