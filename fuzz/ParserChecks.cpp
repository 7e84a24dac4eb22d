#include "fuzz/ParserChecks.h"

#include "host/TextConvert.h"
#include "host/text/Messages.h"

#include "host/wells/Csv.h"
#include "host/wells/LasParser.h"
#include "host/wells/LasWriter.h"
#include "host/wells/ProjectTables.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace host;

namespace {

constexpr std::string_view kLasName = "logs/W.las";

using Problem = std::optional<std::string>;

// Equal as the store sees them: both missing, or the same bits.
bool SameValue(double a, double b)
{
    if (IsMissingValue(a) || IsMissingValue(b))
        return IsMissingValue(a) && IsMissingValue(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A file without NULL is given the usual one on writing; a value equal to it then reads
// as missing, as most readers take it anyway.
bool BecomesAddedNull(double before, double after, const LasHeader& header)
{
    static const double usualNull = std::stod(kDefaultLasNull);
    return !header.nullValue && before == usualNull && IsMissingValue(after);
}

// A value written anew reads back as its text of 15 significant digits (all 17 where
// those 15 would read as the NULL).
bool ReadsAsWritten(double before, double after)
{
    return !IsMissingValue(before) && !IsMissingValue(after) && after == *ParseLasNumber(PlainNumberText(before));
}

// A value equal to the file's NULL is written as a double next to it, so that it stays a
// value rather than reading as missing.
bool MovedOffTheNull(double before, double after, const LasHeader& header)
{
    return header.nullValue && before == *header.nullValue && !IsMissingValue(after) && after != before &&
           std::nextafter(before, after) == after;
}

Problem CompareValues(const std::vector<double>& before, const std::vector<double>& after, const LasHeader& header,
                      const std::string& what, bool written)
{
    if (before.size() != after.size())
        return what + ": " + std::to_string(before.size()) + " values read, " + std::to_string(after.size()) +
               " after writing them back";
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!SameValue(before[i], after[i]) && !(written && BecomesAddedNull(before[i], after[i], header)) &&
            !(written && ReadsAsWritten(before[i], after[i])) && !(written && MovedOffTheNull(before[i], after[i], header)))
            return what + " value " + std::to_string(i) + " changed on writing back";
    return {};
}

Problem CheckShape(const LasHeader& header, const LasData& data)
{
    if (!data.depths)
        return "the data have no depth array";
    const std::size_t curves = header.curves.empty() ? 0 : header.curves.size() - 1;
    if (data.curves.size() != curves)
        return std::to_string(data.curves.size()) + " data columns for " + std::to_string(curves) + " curves";
    for (const auto& curve : data.curves)
        if (curve.size() != data.depths->size())
            return "a curve holds " + std::to_string(curve.size()) + " values for " +
                   std::to_string(data.depths->size()) + " depths";
    return {};
}

// Opening a project scans only the start of a file; it must see the header the whole
// file has. Files decoded as other than ASCII-compatible text are read whole anyway.
Problem CheckHeaderExtent(std::string_view bytes, const DecodedText& whole, const LasHeader& header)
{
    if (whole.encoding != TextEncoding::Utf8 || bytes.starts_with("\xEF\xBB\xBF"))
        return {};
    const auto extent = LasHeaderExtent(bytes);
    if (!extent)
        return {};
    if (*extent > bytes.size())
        return "the header extent lies past the end of the file";
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult start = ScanLasHeader(bytes.substr(0, *extent), kLasName, warnings);
    if (!start.ok)
        return "the start of the file is refused: " + start.error;
    if (start.header.curves.size() != header.curves.size())
        return "the start of the file defines " + std::to_string(start.header.curves.size()) + " curves, the file " +
               std::to_string(header.curves.size());
    for (std::size_t c = 0; c < header.curves.size(); ++c)
        if (start.header.curves[c].name != header.curves[c].name || start.header.curves[c].unit != header.curves[c].unit)
            return "curve " + std::to_string(c) + " differs between the start of the file and the file";
    if (start.header.wellName != header.wellName)
        return "WELL differs between the start of the file and the file";
    return {};
}

LasLogValues LogOf(const LasHeader& header, const LasData& data)
{
    LasLogValues log;
    log.depths = *data.depths;
    for (std::size_t c = 1; c < header.curves.size(); ++c)
        log.curves.push_back({header.curves[c].name, header.curves[c].unit, header.curves[c].description,
                              data.curves[c - 1]});
    return log;
}

// Whether a row of a file of one line per row ends in a token that opens a quote it does
// not close: that token takes in the rest of its line, so no value can follow it there.
bool RowEndsInAnOpenQuote(std::string_view text, const LasHeader& header, const LasTokenSpans& spans)
{
    if (header.wrapped || header.delimiter == LasDelimiter::Comma || spans.empty())
        return false;
    for (std::size_t r = 0; r < spans.front().size(); ++r) {
        std::size_t last = 0;
        while (last + 1 < spans.size() && spans[last + 1][r].Present())
            ++last;
        const LasTokenSpan& span = spans[last][r];
        const std::string_view token = text.substr(span.begin, span.end - span.begin);
        if ((token.starts_with('"') || token.starts_with('\'')) && token.find(token.front(), 1) == std::string_view::npos)
            return true;
    }
    return false;
}

// Saving a log as it was read leaves the file as it is; with a curve added, every old
// value reads back with the same bits and the new one as written, or the addition is
// refused for a row that cannot take another value.
Problem CheckEdit(std::string_view original, const LasHeader& header, const LasData& data)
{
    std::vector<ProjectWarning> warnings;
    LasTokenSpans spans;
    const LasData withSpans = ParseLasData(original, header, kLasName, warnings, &spans);
    const bool cleanRows = warnings.empty();
    // Rows that read without a warning are where the token scan finds them, when it takes them.
    if (const std::optional<LasTokenSpans> scanned = ScanLasTokenSpans(original, header); scanned && cleanRows) {
        if (scanned->size() != spans.size())
            return "the token scan finds another number of columns than the parse";
        for (std::size_t c = 0; c < spans.size(); ++c) {
            if ((*scanned)[c].size() != spans[c].size())
                return "the token scan finds another number of rows than the parse";
            for (std::size_t r = 0; r < spans[c].size(); ++r)
                if ((*scanned)[c][r].begin != spans[c][r].begin || (*scanned)[c][r].end != spans[c][r].end)
                    return "the token scan puts a value elsewhere than the parse";
        }
    }
    const LasSource source{&header, original, &withSpans, &spans};
    LasLogValues log = LogOf(header, data);
    if (!CanEditLas(source, log))
        return {};
    std::string text;
    std::string error;
    if (!EditLas(source, log, text, error))
        return "a log as it was read cannot be saved: " + error;
    if (text != original)
        return "saving a log as it was read changes the file";
    const std::span<const double> added =
        data.curves.empty() ? std::span<const double>(*data.depths) : std::span<const double>(data.curves.front());
    log.curves.push_back({"ADDED", "", "", added});
    LasEditEcho echo;
    // Refused, not written: a row that cannot take a value, a row with more values than
    // curves (a new value would be read as one of its extras), or a new column that would
    // make the file's first data line look delimited otherwise.
    if (!EditLas(source, log, text, error, &echo))
        return RowEndsInAnOpenQuote(original, header, spans) || withSpans.wideRow ||
                       error == MessageText(MessageId::LasEditChangesDelimiterGuess)
                   ? Problem{}
                   : "a curve cannot be added: " + error;
    const LasHeaderResult again = ScanLasHeader(text, kLasName, warnings);
    if (!again.ok || again.header.curves.size() != header.curves.size() + 1)
        return "the file with a curve added does not read back with it";
    const LasData reread = ParseLasData(text, again.header, kLasName, warnings);
    if (Problem problem = CompareValues(*data.depths, *reread.depths, header, "depth", false))
        return "with a curve added: " + *problem;
    for (std::size_t c = 0; c < data.curves.size(); ++c)
        if (Problem problem = CompareValues(data.curves[c], reread.curves[c], header, "curve " + header.curves[c + 1].name, false))
            return "with a curve added: " + *problem;
    std::vector<double> addedValues(added.begin(), added.end());
    if (Problem problem = CompareValues(addedValues, reread.curves.back(), header, "the added curve", true))
        return problem;
    // What the edit says the new tokens read as is what they read as.
    if (echo.exact && cleanRows) {
        if (echo.added.size() != 1 || echo.added.front().size() != reread.curves.back().size())
            return "the edit's echo has another shape than the file read back";
        for (std::size_t r = 0; r < echo.added.front().size(); ++r)
            if (std::bit_cast<std::uint64_t>(echo.added.front()[r]) != std::bit_cast<std::uint64_t>(reread.curves.back()[r]))
                return "the edit's echo of row " + std::to_string(r) + " is not what the file reads back as";
    }
    return {};
}

// Saving a log that the file cannot take as an edit keeps its header and writes its data anew.
Problem CheckRewrite(const LasHeader& header, const LasData& data)
{
    const LasLogValues log = LogOf(header, data);
    LasWriteOptions options;
    options.wellName = header.wellName;
    options.lineBreak = header.lineBreak;
    std::string text;
    std::string error;
    if (!FormatLas(&header, log, options, text, error))
        return {}; // refused with a reason: the caller reports it, the file stays as it was
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult again = ScanLasHeader(text, kLasName, warnings);
    if (!again.ok)
        return "the file written back is refused: " + again.error;
    // A file without ~C gets an index line; every curve it had stays as it was.
    const bool indexAdded = header.curves.empty() && again.header.curves.size() == 1;
    if (again.header.curves.size() != header.curves.size() && !indexAdded)
        return "the file written back defines " + std::to_string(again.header.curves.size()) + " curves, not " +
               std::to_string(header.curves.size());
    for (std::size_t c = 0; c < header.curves.size(); ++c)
        if (again.header.curves[c].name != header.curves[c].name)
            return "curve " + header.curves[c].name + " is read back as " + again.header.curves[c].name;
    const LasData reread = ParseLasData(text, again.header, kLasName, warnings);
    if (Problem problem = CheckShape(again.header, reread))
        return "written back: " + *problem;
    if (Problem problem = CompareValues(*data.depths, *reread.depths, header, "depth", true))
        return problem;
    for (std::size_t c = 0; c < data.curves.size(); ++c)
        if (Problem problem =
                CompareValues(data.curves[c], reread.curves[c], header, "curve " + header.curves[c + 1].name, true))
            return problem;
    return {};
}

std::vector<std::vector<std::string>> FieldsOf(const std::vector<CsvRow>& rows)
{
    std::vector<std::vector<std::string>> fields;
    for (const CsvRow& row : rows)
        fields.push_back(row.fields);
    return fields;
}

Problem CheckCsvRecords(const std::vector<CsvRow>& rows)
{
    long previous = 0;
    for (const CsvRow& row : rows) {
        if (row.line <= previous)
            return "record at line " + std::to_string(row.line) + " after line " + std::to_string(previous);
        previous = row.line;
        if (row.fields.empty())
            return "a record without fields at line " + std::to_string(row.line);
    }
    // The reader drops a byte order mark at the start of the text, so a first field that
    // begins with U+FEFF cannot come back; the tables always start with their header.
    if (!rows.empty() && rows.front().fields.front().starts_with("\xEF\xBB\xBF"))
        return {};
    std::vector<ProjectWarning> warnings;
    const std::vector<CsvRow> again = ParseCsv(FormatCsv(FieldsOf(rows)), "t.csv", warnings);
    if (FieldsOf(again) != FieldsOf(rows))
        return "the records written back read differently";
    if (!warnings.empty())
        return "the records written back give a warning: " + warnings.front().message;
    return {};
}

struct ProjectTableTexts {
    bool wellsRead = false;
    std::string wells, strata, tops, curveTypes;
};

// The rows read as every table at once, then the tables the store writes.
ProjectTableTexts ReadAsTables(const std::vector<CsvRow>& wells, const std::vector<CsvRow>& strata,
                               const std::vector<CsvRow>& tops, const std::vector<CsvRow>& curveTypes)
{
    ProjectTableTexts texts;
    CWellDataManager store;
    std::string error;
    if (!ReadWellTable(wells, "wells.csv", store, error))
        return texts;
    texts.wellsRead = true;
    ReadStrataTable(strata, "strata.csv", store);
    ReadTopsTable(tops, "tops.csv", store, true);
    if (ReadCurveTypeTable(curveTypes, "curve_types.csv", store))
        texts.curveTypes = FormatCurveTypeTable(store.GetWellLogTypeManager()->Entries());
    texts.wells = FormatWellTable(store);
    texts.strata = FormatStrataTable(store);
    texts.tops = FormatTopsTable(store);
    return texts;
}

std::vector<CsvRow> Parse(const std::string& text)
{
    std::vector<ProjectWarning> warnings;
    return ParseCsv(text, "t.csv", warnings);
}

// What the store writes, it reads back as it was.
Problem CheckProjectTables(const std::vector<CsvRow>& rows)
{
    const ProjectTableTexts first = ReadAsTables(rows, rows, rows, rows);
    if (!first.wellsRead)
        return {};
    const ProjectTableTexts second =
        ReadAsTables(Parse(first.wells), Parse(first.strata), Parse(first.tops), Parse(first.curveTypes));
    if (!second.wellsRead)
        return "the wells.csv written is refused";
    if (second.wells != first.wells)
        return "wells.csv reads back differently";
    if (second.strata != first.strata)
        return "strata.csv reads back differently";
    if (second.tops != first.tops)
        return "tops.csv reads back differently";
    if (second.curveTypes != first.curveTypes)
        return "curve_types.csv reads back differently";
    return {};
}

} // namespace

std::optional<std::string> CheckLasInput(std::string_view bytes)
{
    const DecodedText decoded = DecodeText(std::string(bytes));
    if (!decoded.ok)
        return {};
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult scanned = ScanLasHeader(decoded.text, kLasName, warnings);
    if (!scanned.ok)
        return {};
    if (Problem problem = CheckHeaderExtent(bytes, decoded, scanned.header))
        return problem;
    const LasData data = ParseLasData(decoded.text, scanned.header, kLasName, warnings);
    if (Problem problem = CheckShape(scanned.header, data))
        return problem;
    if (Problem problem = CheckEdit(decoded.text, scanned.header, data))
        return problem;
    return CheckRewrite(scanned.header, data);
}

std::optional<std::string> CheckCsvInput(std::string_view bytes)
{
    const DecodedText decoded = DecodeText(std::string(bytes));
    if (!decoded.ok)
        return {};
    std::vector<ProjectWarning> warnings;
    const std::vector<CsvRow> rows = ParseCsv(decoded.text, "t.csv", warnings);
    if (Problem problem = CheckCsvRecords(rows))
        return problem;
    return CheckProjectTables(rows);
}

int AbortOnProblem(const char* parser, const std::optional<std::string>& problem)
{
    if (!problem)
        return 0;
    std::fprintf(stderr, "%s property broken: %s\n", parser, problem->c_str());
    std::abort();
}
