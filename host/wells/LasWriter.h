#pragma once
// A pure LAS writer: the text of a log, as a new file, as an edit of the file it was
// read from (the usual save: that file plus the curves added or changed), or, when the
// log no longer fits that file's rows, as a rewrite keeping its sections.
#include "host/wells/LasParser.h"

#include <span>
#include <string>
#include <vector>

namespace host {

struct LasCurveValues {
    std::string name;
    std::string unit;
    std::string description;
    std::span<const double> values; // one per depth; shorter is padded with missing values
};

struct LasLogValues {
    std::string indexName = "DEPT"; // used for a new file; a file read keeps its index line
    std::string indexUnit = "M";
    std::span<const double> depths;
    std::vector<LasCurveValues> curves;
};

struct LasWriteOptions {
    std::string wellName; // the ~W WELL of a new file
    std::string lineBreak = "\n";
};

inline constexpr const char* kDefaultLasNull = "-999.25";

// With `original`, its sections come out in their order with their lines as written
// (VERS too: the ~W lines kept follow that version's layout), except: WRAP becomes NO and
// DLM SPACE (the data are written one line per depth,
// separated by blanks), STRT/STOP/STEP follow the depths when they disagree, a NULL
// item is added when there is none, the ~C lines of curves the log no longer has are
// dropped and new curves are added at the end of ~C. ~A follows in aligned columns of
// plain decimals of at most 15 significant digits, missing values as the file's NULL.
// False when a new curve's name cannot be written so that it reads back the same
// (a ':' in it, a '.' inside it, a leading '#' or '~', a number as name).
bool FormatLas(const LasHeader* original, const LasLogValues& log, const LasWriteOptions& options, std::string& text,
               std::string& error);

// A file as it was read: its whole text and what the reader made of it.
struct LasSource {
    const LasHeader* header = nullptr;
    std::string_view text; // the decoded file, all of it
    const LasData* data = nullptr;
    const LasTokenSpans* spans = nullptr;
    // ParseLasData's plainRowEnds for this very text, when it gave them.
    const std::vector<std::uint32_t>* plainRowEnds = nullptr;
    // The file's numbers are the log's own, unchanged since they were read, and data holds
    // the depths alone: for AppendToLas only.
    bool numbersAreTheLogs = false;
};

// Whether the log can be written as an edit of the file: it has the file's depths row
// for row and every curve of the file.
bool CanEditLas(const LasSource& source, const LasLogValues& log);

// The file's text with the log's changes and nothing else: every header line kept byte
// for byte, and every ~A token of a value the log still holds; comment lines, text
// after the data and line breaks stay. Added: a ~C line per new curve, the new names
// after a column list in the ~A title, and, when the file has no usable NULL and a
// missing value must be written, a NULL item whose value no value of the file equals.
// A curve whose unit or description changed gets its ~C line anew; a value that
// changed gets its token anew. Wrapped files stay wrapped (no line grows past 80
// characters; a comma-delimited file is a line per row whatever WRAP says), delimited
// files keep their delimiter. New tokens are plain decimals of at most 15 significant
// digits; one equal to the file's NULL is moved to the next double toward zero, so that
// it stays a value. False, as FormatLas, for a new name that cannot be written, and,
// with the reason, where the rows cannot take the new values as they are: a row of a
// file of one line per row that ends in a quote it does not close, or a new column that
// would change the delimiter guessed from the first data line.
//
// With echo, also what a reader makes of the new curves' tokens, when that alone tells what
// it makes of the rows written: no token of the file's curves changed or was added.
struct LasEditEcho {
    bool exact = false;
    std::vector<std::vector<double>> added; // per new curve, in ~C order, one per row
};
bool EditLas(const LasSource& source, const LasLogValues& log, std::string& text, std::string& error,
             LasEditEcho* echo = nullptr);

// EditLas without the spans (source.spans is not read): when the log only adds curves and
// the parse of this very text gave source.plainRowEnds, the rows are written in one pass
// to the very text EditLas gives. NeedsSpans when the file or the log is not like that:
// scan the spans (or parse the rows) and call EditLas.
enum class LasAppendOutcome { Written, Failed, NeedsSpans };
// rowsStart, when given, is set to where the rows begin in a text written: from there on it
// is the file's own rows with new numbers in them, which need no UTF-8 check.
LasAppendOutcome AppendToLas(const LasSource& source, const LasLogValues& log, std::string& text, std::string& error,
                             LasEditEcho* echo = nullptr, std::size_t* rowsStart = nullptr);

// The file's text without one curve, or with one curve renamed, and nothing else changed:
// every other line and every token of every other curve keep their bytes. Removing takes
// the ~C line and each value with the gap before it; renaming changes the mnemonic of the
// ~C line (and of the ~A title when it lists the curves). The curve is found by name, exact
// or else equal but for ASCII case. False with the reason: no such curve, a new name that
// cannot be written or that another curve has, a wrapped file (removal only).
bool RemoveLasCurve(const LasSource& source, std::string_view name, std::string& text, std::string& error);
// The columns (per curve, the index first) whose spans RemoveLasCurve reads to take that
// curve out: the curve's and the one before it; none when there is no such curve.
std::vector<bool> LasRemovalSpans(const LasHeader& header, std::string_view name);
bool RenameLasCurve(const LasSource& source, std::string_view name, const std::string& newName, std::string& text,
                    std::string& error);

} // namespace host
