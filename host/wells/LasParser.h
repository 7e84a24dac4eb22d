#pragma once
// A pure LAS 1.2 / 2.0 reader over UTF-8 text, in two phases: the header scan (sections,
// curves, NULL, wrap, where ~A starts) and the parsing of ~A on demand. Problems are
// collected as located warnings, never printed. LAS 3.0 files laid out like 2.0 (one ~A,
// no data-set sections) are read; other 3.0 files are refused.
//
// Missing values: a ~A value equal to the file's NULL, or one that does not read as a
// number, becomes kMissingValue. The index column is never compared with NULL. A value
// beyond the store's missing threshold reads as missing too (IsMissingValue), with a warning.
// Two values run together read as two, with a warning: a sign inside a number starts the
// next ("7.330-19508.961"), and a token of two decimal points is two missing values.
#include "host/wells/WellData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One "MNEM.UNIT  VALUE : DESCRIPTION" line.
struct LasItem {
    std::string mnemonic; // trimmed, a leading '.' dropped
    std::string unit;
    std::string value;
    std::string description;
    bool hasPeriod = true; // false for "NAME : VALUE" lines
    std::size_t valueBegin = 0; // byte range of the value in the raw line, for edits
    std::size_t valueEnd = 0;
};

LasItem ParseLasItem(std::string_view line);

// The first blank-separated word of an item's value: "YES" for WRAP, "TAB" for DLM.
std::string_view LasFirstWord(std::string_view value);

// A number of a header or data field: blanks around and a leading '+' allowed; not
// infinity or NaN.
std::optional<double> ParseLasNumber(std::string_view token);

// Whether a ~C line can hold the name so that it reads back the same: not empty, no ':',
// no '.' inside, no leading '#' or '~', not a number.
bool CanBeLasCurveName(std::string_view name);

// The curve name a ~C line defines before repeats are told apart (an empty mnemonic
// reads as UNKNOWN); nothing for a line that defines no curve.
std::optional<std::string> CurveNameOf(std::string_view line);

enum class LasSectionKind { Version, Well, Curve, Parameter, Other, Data, Unknown };

struct LasHeaderLine {
    long line = 0;
    std::size_t offset = 0; // where the line starts in the text scanned
    std::string text; // as written, without the line break
    bool isItem = false; // an item line of ~V ~W ~C ~P (not blank, not a comment)
    LasItem item;
};

struct LasSection {
    LasSectionKind kind = LasSectionKind::Unknown;
    long line = 0;
    std::string title; // the whole "~..." line
    std::vector<LasHeaderLine> lines;
    std::size_t offset = 0; // where the title starts in the text scanned (the first line for an untitled start)
};

struct LasCurve {
    std::string name; // unique in the file: GR, GR:1, GR:2 ...
    std::string unit;
    std::string description;
    // Where its definition is: sections[section].lines[line]; npos without a ~C line.
    std::size_t section = std::string::npos;
    std::size_t line = std::string::npos;
};

enum class LasDelimiter { Space, Tab, Comma };

struct LasHeader {
    std::vector<LasSection> sections; // in file order, before the data section
    std::vector<LasCurve> curves;     // the index first
    bool hasCurveSection = false;
    std::string version; // as written; empty when ~V has no VERS
    double versionNumber = 2.0;
    bool wrapped = false;
    LasDelimiter delimiter = LasDelimiter::Space;
    std::optional<double> nullValue;
    std::string nullText; // as written
    std::string wellName; // the WELL item's field this version puts the name in
    // Every name the WELL item may mean, the value field first: "WELL.  HJ-25  : WELL" in
    // a 1.2 file names HJ-25 in its value although 1.2 puts values after the colon.
    std::vector<std::string> wellNames;
    std::string lineBreak = "\n"; // the file's first line break

    bool hasData = false;        // a data section title was found
    std::string dataTitle;       // its line
    long dataTitleLine = 0;
    std::size_t dataTitleOffset = 0;
    std::size_t dataOffset = 0;  // first byte after the data title's line
    long dataLine = 0;           // line number at dataOffset
    std::size_t textLength = 0;  // the text read, up to a DOS end-of-file mark (0x1A)
};

struct LasHeaderResult {
    bool ok = false;
    LasHeader header;
    std::string error; // why the text is not a LAS file this reader takes
};

LasHeaderResult ScanLasHeader(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings);

// How much of the start of a file (in an encoding that keeps ASCII as it is) the header
// scan needs: up to the end of the first data line after the data title. Nothing when
// these bytes do not reach that far.
std::optional<std::size_t> LasHeaderExtent(std::string_view bytes);

// A line of ~A with more values than ~C defines curves: its extra values are read by no curve.
struct LasWideRow {
    long line = 0;
    std::size_t values = 0;
};

struct LasData {
    std::shared_ptr<std::vector<double>> depths;
    std::vector<std::vector<double>> curves; // one per curve after the index, depths->size() each
    std::optional<LasWideRow> wideRow;       // the first such line of a file of one line per row
};

// Where a value of ~A was written: its token's byte range in the text. A value its line
// did not reach (a short row) has none.
struct LasTokenSpan {
    static constexpr std::size_t kNone = std::string::npos;
    std::size_t begin = kNone;
    std::size_t end = kNone;

    bool Present() const { return begin != kNone; }
};

// Per column, the index first, one span per row: what a rewrite keeps of each value.
using LasTokenSpans = std::vector<std::vector<LasTokenSpan>>;

// Parses ~A from header.dataOffset to the end of the text (or to a later section title);
// text is the one the header was scanned from. With spans, also where each value was.
// With plainRowEnds, when every row is one line of the curves' values, each token read
// whole as a number, and ~A read without a warning: where each row's last token ends in
// the text; else it is left empty.
// With kept (per curve of the header, the index first and always kept), only the curves
// kept get their values; the others come out empty. Every value is read all the same, so
// the warnings and the rows' ends are the ones of the whole parse.
LasData ParseLasData(std::string_view text, const LasHeader& header, std::string_view fileName,
                     std::vector<ProjectWarning>& warnings, LasTokenSpans* spans = nullptr,
                     std::vector<std::uint32_t>* plainRowEnds = nullptr, const std::vector<bool>* kept = nullptr);

// Where each value of ~A is, found without reading any number: for a file of one line
// per depth, blank-separated, whose every row holds one value per curve, each value a
// plain token (no quotes, no sign but a leading one or an exponent's). These are then the
// spans ParseLasData gives when it reads the rows without a warning. Nothing for any
// other file; the rows then need the whole parse to tell where each value is.
// With kept (per curve, the index first), only the columns kept get their spans; the
// others stay empty, though every row is checked all the same.
std::optional<LasTokenSpans> ScanLasTokenSpans(std::string_view text, const LasHeader& header,
                                               const std::vector<bool>* kept = nullptr);

} // namespace host
