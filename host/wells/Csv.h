#pragma once
// CSV tables of the project folder (RFC 4180): a pure parser over UTF-8 text with
// located diagnostics, and the matching writer.
#include "host/wells/WellData.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CsvRow {
    long line = 0; // where the record starts (1-based)
    std::vector<std::string> fields;
};

// Records in file order, the header row included; blank lines hold no record.
// Quoted fields may hold commas, doubled quotes and line breaks; CRLF, LF and bare CR
// end records. Malformed quoting is read leniently and reported.
std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings);

// One record per row, LF line ends; fields are quoted only where they must be.
std::string FormatCsv(const std::vector<std::vector<std::string>>& rows);

// Header lookup ignoring ASCII case and surrounding blanks; -1 when absent.
int FindCsvColumn(const CsvRow& header, std::string_view name);

} // namespace host
