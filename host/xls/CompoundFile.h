#pragma once
// The compound-file (OLE2) container an .xls workbook lives in.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// The bytes of a compound file holding the workbook stream under the name "Workbook".
bool WrapWorkbookStream(std::span<const std::uint8_t> workbook, std::vector<std::uint8_t>& file,
                        std::string& error);

} // namespace host
