// A log saved after a curve was added is the file it was plus that curve. The files are
// compared as text here, line by line and token by token, without the writer's help.
#include "host/TextConvert.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/TextEncoding.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

using namespace host;

namespace fs = std::filesystem;

namespace {

using wells_test::CorpusFile;
using wells_test::ReadBytes;
using wells_test::ScratchFolder;
using wells_test::WriteBytes;

// Equality covers both the text and its line break, so comparing two vectors of lines also catches
// a CRLF turned into LF. Joining text and break of all lines in order gives the input back.
struct Line {
    std::string text;
    std::string lineBreak; // "\r\n", "\n", "\r" or "" at the end
    bool operator==(const Line&) const = default;
};

// googletest picks this overload for failed comparisons of lines, so a difference in CRLF or CR
// alone is visible in the message. LF and a missing final break print without a mark.
void PrintTo(const Line& line, std::ostream* out)
{
    *out << '"' << line.text << '"' << (line.lineBreak == "\r\n" ? " CRLF" : line.lineBreak == "\r" ? " CR" : "");
}

// Breaks may be mixed within one text: "a\r\nb\rc" gives a with CRLF, b with CR and c with no
// break. A break at the very end adds no empty line after it.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back({std::string(text.substr(at)), ""});
            break;
        }
        // At the last character compare() sees one character instead of two, so a final lone "\r"
        // or "\n" counts as a break of length 1.
        const std::size_t breakLength = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({std::string(text.substr(at, end - at)), std::string(text.substr(end, breakLength))});
        at = end + breakLength;
    }
    return lines;
}

std::string_view Trim(std::string_view s)
{
    return TrimWhitespace(s);
}

bool IsSectionTitle(const Line& line)
{
    return Trim(line.text).starts_with('~');
}

// Accepts "~A", "~ASCII", "~a ...", "~ A" and a bare "~". The size test has to come before t[1],
// since a bare "~" has no second character.
bool IsDataTitle(const Line& line)
{
    const std::string_view t = Trim(line.text);
    return t.starts_with('~') && (t.size() == 1 || t[1] == 'A' || t[1] == 'a' || t[1] == ' ');
}

bool IsCommentOrBlank(const Line& line)
{
    const std::string_view t = Trim(line.text);
    return t.empty() || t.starts_with('#');
}

std::vector<std::string> Tokens(std::string_view line, bool comma)
{
    std::vector<std::string> tokens;
    if (comma) {
        std::size_t at = 0;
        for (;;) {
            const std::size_t end = line.find(',', at);
            tokens.emplace_back(Trim(line.substr(at, end == std::string_view::npos ? end : end - at)));
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        return tokens;
    }
    // Two decimal points make two values of one token ("7.020101130.188"): it stands for both.
    const auto add = [&tokens](std::string_view token) {
        tokens.emplace_back(token);
        if (std::count(token.begin(), token.end(), '.') == 2 &&
            token.find_first_not_of("+-.0123456789") == std::string_view::npos)
            tokens.emplace_back(token);
    };
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        // Run-on numbers of full fixed-width fields: "7.330-19508.961" holds two.
        for (std::size_t cut = at + 1; cut < end; ++cut) {
            if (line[cut] == '-' && (std::isdigit(static_cast<unsigned char>(line[cut - 1])) || line[cut - 1] == '.')) {
                add(line.substr(at, cut - at));
                at = cut;
            }
        }
        if (end > at)
            add(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// Takes what stands before the first point: " GR.API : gamma" gives "GR". A line without a point
// comes back whole, because find() then returns npos. Case is kept, so "null" does not match
// "NULL".
std::string Mnemonic(std::string_view line)
{
    line = Trim(line);
    return std::string(line.substr(0, line.find('.')));
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN of the same bits. The sizes are
// compared first because std::equal takes no end for b and would read past a shorter one.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
               return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
           });
}

// Holds copies of a column's data, so curves read before a save can still be compared after the
// project has been opened anew.
struct Curve {
    std::string name;
    std::string unit;
    std::vector<double> depths;
    std::vector<double> values;
};

// The index curve is not an entry of its own; it shows up as the depths of the others. A file with
// DEPT, GR and SP therefore gives two curves, and three once one is added.
std::vector<Curve> CurvesOf(CWellLog& log)
{
    log.LoadFromFile();
    std::vector<Curve> curves;
    for (int i = 0; i < log.GetColumnCount(); ++i) {
        const CWellLogColumn* c = log.GetColumnByIndex(i);
        curves.push_back({c->GetName(), c->GetUnit(), {c->GetDepthBuf(), c->GetDepthBuf() + c->GetCount()},
                          {c->GetDataBuf(), c->GetDataBuf() + c->GetCount()}});
    }
    return curves;
}

// The value a new token is written for: 15 significant digits of v + 2.
double Written(double v)
{
    // Goes out to text and back, so the result is what a reader of the file gets and not the exact
    // sum. A sum that needs more digits than are written would otherwise fail the bitwise
    // comparison. The text must parse, as the result is dereferenced unchecked.
    return *ParseLasNumber(PlainNumberText(v));
}

// AndANull is for a file without a NULL item: the missing first value needs one, so the save is
// expected to add a NULL line as well as the curve line.
enum class Grows { ByTheCurve, AndANull };

// One row drives both parameterized tests. Cases() fills the fields by position, so their order
// here matters. `name` also becomes the test's suffix, so it must be unique and made of characters
// googletest accepts in a test name.
struct RewriteCase {
    const char* name;
    std::string file;  // under tests/data/las, or the bytes themselves when `inline`
    bool isInline;
    std::string result; // the new curve's name
    TextEncoding encoding; // after the save
    Grows grows;
    bool titleLists = false; // the ~A title lists the columns
};

std::string Gb18030(std::string_view utf8)
{
    std::string bytes;
    std::string error;
    EXPECT_TRUE(EncodeText(utf8, TextEncoding::Gb18030, bytes, error)) << error;
    return bytes;
}

// Small files for the quirks the corpus lacks.
const std::string kExponents = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n WELL. W :\n"
                               "~Curve\n DEPT.M :\n GR.API : gamma\n~A\n"
                               "1000.0  1.5E+02\n1000.5  -6.0E-04\n1001.0  2e38\n1001.5  -999.25\n";
// The blank GR field in the second row must keep its place: with three columns the new value goes
// in as the fourth field of each row, also where one before it is empty.
const std::string kComma = "~Version\n VERS. 2.0 :\n WRAP. NO :\n DLM. COMMA :\n~Well\n NULL. -999.25 :\n"
                           "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n~A\n"
                           "1000.0, 60.5, -12\n1000.5, ,-13\n1001.0,61.25,-999.25\n";
// The file is saved as W.las, but Open() asks for well HJ-25, so this case passes only if the log
// is found by the name in its header.
const std::string kWellInValue = "~Version\n VERS. 1.2 :\n WRAP. NO :\n~Well\n WELL.  HJ-25  : WELL\n"
                                 " NULL. -999.25 : NULL VALUE\n~Curve\n DEPT.M :\n GR.API :\n~A\n"
                                 "1000.0 60.5\n1000.5 61\n";
// Commas make rows of lines whatever WRAP says: a short row and one longer than 80 characters.
const std::string kCommaWrapped = "~Version\n VERS. 2.0 :\n WRAP. YES :\n~Well\n NULL. -999.25 :\n WELL. W :\n"
                                  "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n~A\n1000.0,60.5,-12\n1000.5,61\n1001.0," +
                                  std::string(80, ' ') + "62,-14\n";
const std::string kGbk = Gb18030("~Version\n VERS. 2.0 : 版本\n WRAP. NO :\n~Well\n WELL. 文10-3 : 井名\n"
                                 " NULL. -999.25 :\n~Curve\n DEPT.M : 深度\n GR.API : 自然伽马\n~A\n"
                                 "1000.0 60.5\n1000.5 61\n");

std::vector<RewriteCase> Cases()
{
    using E = TextEncoding;
    return {
        {"Sample12ValueInDescription", "lasio/1.2/sample.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"AsciiGainingChinese", "lasio/1.2/sample.las", false, "DT_标准化", E::Utf8Bom, Grows::ByTheCurve, true},
        {"Sample20", "lasio/2.0/sample_2.0.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"Crlf", "welly/24034.LAS", false, "GR_STD", E::Utf8, Grows::ByTheCurve, true},
        {"MixedLineBreaks", "lasio/2.0/sample_2.0_universal_newline.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve,
         true},
        {"Tabs", "lasio/2.0/sample_2.0_tab_dlm.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"DecimalComma", "lasio/odd/comma_decimal_mark.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"Wrapped12", "lasio/1.2/sample_wrapped.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve},
        {"WrappedCrlf", "welly/P-135_out.LAS", false, "GR_STD", E::Utf8, Grows::ByTheCurve},
        {"NoNull", "lasio/missing/missing_null.las", false, "DT_STD", E::Utf8, Grows::AndANull, true},
        {"NullIsAnIndexValue", "lasio/null/index_null.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"BadTokensErr", "lasio/null/null_policy_ERR.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"BadTokensParenNull", "lasio/null/null_policy_paren_null.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve,
         true},
        {"RunOnNumbers", "lasio/null/null_policy_runon.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve},
        {"ShortRow", "lasio/odd/sample_lastcolblanked.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve, true},
        {"CommentsInData", "lasio/odd/skip_data_section_comments.las", false, "DT_STD", E::Utf8, Grows::ByTheCurve},
        {"Exponents", kExponents, true, "GR_STD", E::Utf8, Grows::ByTheCurve},
        {"CommaDelimited", kComma, true, "GR_STD", E::Utf8, Grows::ByTheCurve},
        {"CommaDelimitedSayingWrapped", kCommaWrapped, true, "GR_STD", E::Utf8, Grows::ByTheCurve},
        {"WellNameInValue12", kWellInValue, true, "GR_STD", E::Utf8, Grows::ByTheCurve},
        {"Gbk", kGbk, true, "GR_标准化", E::Gb18030, Grows::ByTheCurve},
        {"Windows1252GainingChinese", "cwls-las-reader/Shamar-1-iso-8859-15.las", false, "GR_标准化", E::Utf8Bom,
         Grows::ByTheCurve},
        {"Windows1252TrailingSecondLog", "cwls-las-reader/Shamar-1-iso-8859-15.las", false, "GR_corrigé",
         E::Windows1252, Grows::ByTheCurve},
        {"Utf16", "lasio/encoding/encodings_utf16le.las", false, "DT_标准化", E::Utf16LE, Grows::ByTheCurve, true},
        {"Windows1252", "lasio/encoding/encodings_cp1252.las", false, "DT_STD", E::Windows1252, Grows::ByTheCurve, true},
        {"Windows1252Named", "lasio/encoding/encodings_cp1252.las", false, "DT_µ", E::Windows1252, Grows::ByTheCurve,
         true},
        {"Latin1", "glasio/expand_points_01.las", false, "BK_STD", E::Latin1, Grows::ByTheCurve},
        {"Latin1GainingChinese", "glasio/expand_points_01.las", false, "BK_标准化", E::Utf8Bom, Grows::ByTheCurve},
    };
}

void PrintTo(const RewriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class LasRewriteTest : public ::testing::TestWithParam<RewriteCase> {
protected:
    void SetUp() override
    {
        const RewriteCase& c = GetParam();
        original_ = c.isInline ? c.file : ReadBytes(CorpusFile(c.file));
        // Lists both names that Open() may ask for; which one is used depends on the case.
        WriteBytes(folder_ / "wells.csv", "well\nW\nHJ-25\n");
        WriteBytes(folder_ / "logs" / "W.las", original_);
    }

    CWellLog* Open()
    {
        // Replaces the store of the previous call, so a log pointer taken from an earlier Open()
        // must not be used afterwards.
        opened_ = OpenProjectFolder(folder_.Path());
        if (!opened_.store)
            return nullptr;
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        CWellLog* log = opened_.store->GetWellLog(GetParam().name == std::string("WellNameInValue12") ? "HJ-25" : "W");
        return log;
    }

    // Adds the first curve shifted by 2 under the case's result name, its first value missing;
    // with letGoOthers, the log keeps no other curve's samples meanwhile.
    void AddShiftedCurve(CWellLog& log, double shift, bool letGoOthers = false)
    {
        before_ = CurvesOf(log);
        ASSERT_FALSE(before_.empty());
        const Curve& source = before_.front();
        expected_.clear();
        for (std::size_t i = 0; i < source.values.size(); ++i) {
            const double v = source.values[i];
            expected_.push_back(i == 0 || IsMissingValue(v) ? kMissingValue : Written(v + shift));
        }
        std::vector<double> values;
        for (std::size_t i = 0; i < source.values.size(); ++i)
            values.push_back(i == 0 || IsMissingValue(source.values[i]) ? kMissingValue : source.values[i] + shift);
        if (letGoOthers)
            log.LetGoCurvesBut(log.GetColumnByIndex(0));
        CWellLogColumn* result = log.GetColumnToReplace(GetParam().result);
        if (result == nullptr) {
            result = new CWellLogColumn(opened_.store.get());
            result->SetName(GetParam().result);
            log.AddColumn(result);
        }
        result->RemoveAll();
        result->AddValue(source.depths.data(), values.data(), static_cast<int>(values.size()));
        result->SetUnit(source.unit);
        result->SetDescription(source.name + " shifted by " + PlainNumberText(shift));
        ASSERT_TRUE(log.SaveDataToFile()) << log.GetLastError();
    }

    std::string Saved() const { return ReadBytes(folder_ / "logs" / "W.las"); }

    ScratchFolder folder_;
    // The bytes as written to disk, not decoded; tests pass them through DecodeText() before
    // comparing.
    std::string original_;
    ProjectOpenResult opened_;
    std::vector<Curve> before_;
    std::vector<double> expected_;
};

// Returns the number of lines when there is no ~A title. Callers that index with the result must
// check it first; TokensOf() merely ends up with no tokens.
std::size_t DataTitleIndex(const std::vector<Line>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (IsDataTitle(lines[i]))
            return i;
    return lines.size();
}

// The header lines of `after` but those the save may add: the new curve's ~C line and a NULL item.
std::vector<Line> HeaderWithout(const std::vector<Line>& after, std::size_t title, const std::string& result,
                                bool nullAdded, int& curveLines, int& nullLines, std::string& nullText)
{
    // The counters are added to, not reset, so the caller passes them in as zero. nullText keeps
    // the caller's value unless a NULL item is found, and with several the last one wins.
    std::vector<Line> kept;
    for (std::size_t i = 0; i < title; ++i) {
        const std::string mnemonic = Mnemonic(after[i].text);
        if (mnemonic == result) {
            ++curveLines;
            continue;
        }
        if (mnemonic == "NULL") {
            ++nullLines;
            // The value lies between the first point and the first colon after it: "NULL. -999.25
            // :" gives "-999.25". The text is kept as written, because missing values are compared
            // with it as text.
            const std::string_view rest = std::string_view(after[i].text).substr(after[i].text.find('.') + 1);
            nullText = std::string(Trim(rest.substr(0, rest.find(':'))));
            // A NULL line is left out only where the save should have added it. In other cases it
            // stays in `kept` and is compared like the rest of the header.
            if (nullAdded)
                continue;
        }
        kept.push_back(after[i]);
    }
    return kept;
}

} // namespace

TEST_P(LasRewriteTest, AddedCurveIsTheOnlyChange)
{
    const RewriteCase& c = GetParam();
    CWellLog* log = Open();
    ASSERT_NE(log, nullptr);
    AddShiftedCurve(*log, 2.0);

    // Both sides are decoded first, so that the text can be compared even where the save changes
    // the encoding. The encoding itself is checked separately.
    const DecodedText before = DecodeText(original_);
    const DecodedText after = DecodeText(Saved());
    ASSERT_TRUE(before.ok && after.ok);
    EXPECT_EQ(after.encoding, c.encoding) << EncodingName(after.encoding);
    std::vector<ProjectWarning> unused;
    const LasHeaderResult header = ScanLasHeader(before.text, "W.las", unused);
    ASSERT_TRUE(header.ok);
    // Counted from the original header, index curve included: DEPT, GR and SP give 3, so the new
    // value of a row is the token at index 3.
    const std::size_t width = header.header.curves.size();
    const bool comma = header.header.delimiter == LasDelimiter::Comma;
    const bool wrapped = header.header.wrapped && !comma; // commas end rows at line breaks

    const std::vector<Line> a = SplitLines(before.text);
    const std::vector<Line> b = SplitLines(after.text);
    const std::size_t titleA = DataTitleIndex(a);
    const std::size_t titleB = DataTitleIndex(b);
    ASSERT_LT(titleA, a.size());
    ASSERT_LT(titleB, b.size());

    // Header lines byte for byte and in order, line breaks included.
    int curveLines = 0;
    int nullLines = 0;
    std::string nullText = header.header.nullText;
    const std::vector<Line> kept = HeaderWithout(b, titleB, c.result, c.grows == Grows::AndANull, curveLines, nullLines, nullText);
    int nullLinesBefore = 0;
    for (std::size_t i = 0; i < titleA; ++i)
        nullLinesBefore += Mnemonic(a[i].text) == "NULL";
    EXPECT_EQ(kept, std::vector<Line>(a.begin(), a.begin() + static_cast<long>(titleA)));
    EXPECT_EQ(curveLines, 1);
    // Compares the difference, so a file that already holds NULL lines passes as long as their
    // number does not change.
    EXPECT_EQ(nullLines - nullLinesBefore, c.grows == Grows::AndANull ? 1 : 0);
    // The new ~C line carries the source's unit.
    for (std::size_t i = 0; i < titleB; ++i) {
        if (Mnemonic(b[i].text) == c.result) {
            // Skips the name and the point: in "GR_STD.API" the unit starts at offset 7. The unit
            // must follow the point directly.
            EXPECT_EQ(Trim(b[i].text).substr(c.result.size() + 1, before_.front().unit.size()), before_.front().unit);
        }
    }

    // The ~A title keeps its column list, with the new name after it.
    if (c.titleLists) {
        const std::string_view listed = Trim(a[titleA].text);
        const std::string_view now = Trim(b[titleB].text);
        // The old title must be an unchanged prefix and exactly one token may follow it. As the
        // text differs here, the line break needs its own check.
        ASSERT_TRUE(now.starts_with(listed)) << b[titleB].text;
        EXPECT_EQ(Tokens(now.substr(listed.size()), false), std::vector<std::string>{c.result});
        EXPECT_EQ(b[titleB].lineBreak, a[titleA].lineBreak);
    } else {
        EXPECT_EQ(b[titleB], a[titleA]);
    }

    // ~A ends at the next section title; what follows stays as it was.
    auto dataEnd = [](const std::vector<Line>& lines, std::size_t title) {
        // Stops at the number of lines when no section follows, which makes both tails compared
        // below empty.
        std::size_t i = title + 1;
        while (i < lines.size() && !IsSectionTitle(lines[i]))
            ++i;
        return i;
    };
    const std::size_t endA = dataEnd(a, titleA);
    const std::size_t endB = dataEnd(b, titleB);
    EXPECT_EQ(std::vector<Line>(b.begin() + static_cast<long>(endB), b.end()),
              std::vector<Line>(a.begin() + static_cast<long>(endA), a.end()));

    // Every token kept, the new one after each row's columns; comments where they were.
    std::vector<std::string> tokensA;
    std::vector<std::string> tokensB;
    std::vector<Line> commentsA;
    std::vector<Line> commentsB;
    std::size_t rowsA = 0;
    for (std::size_t i = titleA + 1; i < endA; ++i) {
        if (IsCommentOrBlank(a[i])) {
            commentsA.push_back(a[i]);
            continue;
        }
        std::vector<std::string> t = Tokens(a[i].text, comma);
        if (!wrapped) {
            // A short row gains NULLs up to the new column; longer ones keep their extra tokens after it.
            while (t.size() < width)
                t.push_back(nullText);
            // "NEW" marks where a value from expected_ belongs, so no input file may hold that
            // token itself. With width 3, the row "1000.5,61" becomes 1000.5, 61, the NULL, NEW. A
            // row with a fourth token keeps it after NEW.
            t.insert(t.begin() + static_cast<long>(width), "NEW");
        }
        tokensA.insert(tokensA.end(), t.begin(), t.end());
        ++rowsA;
    }
    std::size_t longest = 0;
    for (std::size_t i = titleB + 1; i < endB; ++i) {
        longest = std::max(longest, b[i].text.size());
        if (IsCommentOrBlank(b[i])) {
            commentsB.push_back(b[i]);
            continue;
        }
        const std::vector<std::string> t = Tokens(b[i].text, comma);
        tokensB.insert(tokensB.end(), t.begin(), t.end());
    }
    if (wrapped) {
        std::vector<std::string> withNew;
        for (std::size_t i = 0; i < tokensA.size(); ++i) {
            withNew.push_back(tokensA[i]);
            // Lines of a wrapped file are not rows, so rows are counted in tokens: with width 3 a
            // marker follows the 3rd, 6th and 9th original token. This relies on each row having
            // all its tokens.
            if ((i + 1) % width == 0)
                withNew.push_back("NEW");
        }
        tokensA = withNew;
        EXPECT_LE(longest, 80u);
    } else {
        // A row that is not wrapped must stay on its line however long it grows, and no line may
        // be added or dropped.
        EXPECT_EQ(endB - titleB, endA - titleA) << "one line per row, as before";
    }
    EXPECT_EQ(commentsB, commentsA);
    // Has to stop the test on a mismatch, since the loop below uses one index for both vectors.
    ASSERT_EQ(tokensB.size(), tokensA.size());
    std::size_t row = 0;
    for (std::size_t i = 0; i < tokensA.size(); ++i) {
        if (tokensA[i] != "NEW") {
            EXPECT_EQ(tokensB[i], tokensA[i]) << "token " << i;
            continue;
        }
        // The new column: plain decimals (no exponent), the NULL for a missing value.
        ASSERT_LT(row, expected_.size());
        if (IsMissingValue(expected_[row]))
            EXPECT_EQ(tokensB[i], nullText) << "row " << row;
        else
            EXPECT_EQ(ParseLasNumber(tokensB[i]), expected_[row]) << "row " << row << ": " << tokensB[i];
        EXPECT_EQ(tokensB[i].find_first_of("eE"), std::string::npos) << tokensB[i];
        ++row;
    }
    // Shows that each value of the curve found a row of its own: fewer markers than values would
    // otherwise go unnoticed.
    EXPECT_EQ(row, expected_.size());

    // Read back: every old curve bit-identical, the new one as written, with its unit.
    CWellLog* reopened = Open();
    ASSERT_NE(reopened, nullptr);
    const std::vector<Curve> back = CurvesOf(*reopened);
    ASSERT_EQ(back.size(), before_.size() + 1);
    for (std::size_t i = 0; i < before_.size(); ++i) {
        EXPECT_EQ(back[i].name, before_[i].name);
        EXPECT_TRUE(SameBits(back[i].values, before_[i].values)) << before_[i].name;
        EXPECT_TRUE(SameBits(back[i].depths, before_[i].depths)) << before_[i].name;
    }
    // The new curve must come last, which also lets the loop above match the old curves by index.
    EXPECT_EQ(back.back().name, c.result);
    EXPECT_EQ(back.back().unit, before_.front().unit);
    EXPECT_TRUE(SameBits(back.back().values, expected_));
}

INSTANTIATE_TEST_SUITE_P(Files, LasRewriteTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The ~A tokens of a text, the result column's apart: every token in order, and which are the result's.
struct DataTokens {
    // Parallel to isResult: both vectors have the same length, and an index means the same token
    // in each.
    std::vector<std::string> tokens;
    std::vector<bool> isResult;
};

// `width` is the number of columns without the result, so a row of the text holds at least width +
// 1 tokens.
DataTokens TokensOf(const std::string& text, std::size_t width, bool comma, bool wrapped)
{
    const std::vector<Line> lines = SplitLines(text);
    DataTokens data;
    std::size_t i = DataTitleIndex(lines) + 1;
    for (; i < lines.size() && !IsSectionTitle(lines[i]); ++i) {
        if (IsCommentOrBlank(lines[i]))
            continue;
        const std::vector<std::string> t = Tokens(lines[i].text, comma);
        for (std::size_t k = 0; k < t.size(); ++k) {
            // Must run before the token is pushed, because tokens.size() is then this token's
            // index. With width 3 a wrapped row has four tokens, so indexes 3 and 7 are the
            // result's. In other files the position in the line decides, and extra tokens after it
            // are not the result's.
            data.isResult.push_back(wrapped ? (data.tokens.size() + 1) % (width + 1) == 0 : k == width);
            data.tokens.push_back(t[k]);
        }
    }
    return data;
}

} // namespace

// The command line lets every log go after its save, and its edits then copy none of the
// file's curves out of the log: the file it writes is the one a store that keeps its logs writes.
TEST_P(LasRewriteTest, ALogLetGoAfterItsSaveIsWrittenTheSame)
{
    CWellLog* log = Open();
    ASSERT_NE(log, nullptr);
    AddShiftedCurve(*log, 2.0);
    const std::string kept = Saved();
    WriteBytes(folder_ / "logs" / "W.las", original_);
    log = Open();
    ASSERT_NE(log, nullptr);
    opened_.store->SetReleaseLogsAfterSave(true);
    AddShiftedCurve(*log, 2.0);
    EXPECT_EQ(Saved(), kept);
}

// A command-line pass keeps one curve of each log; the save then takes the others from
// the file, whichever way it edits it: adding the result, and replacing it.
TEST_P(LasRewriteTest, ALogWhoseOtherCurvesWereLetGoIsWrittenTheSame)
{
    const auto twoSaves = [&](bool letGoOthers) {
        WriteBytes(folder_ / "logs" / "W.las", original_);
        std::vector<std::string> saved;
        for (const double shift : {2.0, 3.0}) {
            CWellLog* log = Open();
            if (log == nullptr)
                return saved;
            opened_.store->SetReleaseLogsAfterSave(true);
            AddShiftedCurve(*log, shift, letGoOthers);
            saved.push_back(Saved());
        }
        return saved;
    };
    const std::vector<std::string> kept = twoSaves(false);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(twoSaves(true), kept);
}

// A result on depths of its own makes the save merge every curve onto the union of the
// depths and write the file anew: the curves let go come from the file for that too.
TEST_P(LasRewriteTest, ALogWhoseOtherCurvesWereLetGoIsMergedTheSame)
{
    const auto save = [&](bool letGoOthers) {
        WriteBytes(folder_ / "logs" / "W.las", original_);
        CWellLog* log = Open();
        if (log == nullptr)
            return std::string("no log");
        opened_.store->SetReleaseLogsAfterSave(true);
        const std::vector<Curve> curves = CurvesOf(*log);
        if (curves.empty())
            return std::string("no curve");
        std::vector<double> depths;
        std::vector<double> values;
        for (std::size_t i = 0; i < curves.front().depths.size(); i += 2) {
            depths.push_back(curves.front().depths[i] + 0.01);
            values.push_back(curves.front().values[i]);
        }
        if (letGoOthers)
            log->LetGoCurvesBut(log->GetColumnByIndex(0));
        auto* result = new CWellLogColumn(opened_.store.get());
        result->SetName(GetParam().result);
        result->AddValue(depths.data(), values.data(), static_cast<int>(depths.size()));
        log->AddColumn(result);
        const bool saved = log->SaveDataToFile();
        return Saved() + (saved ? "" : "\nnot saved: " + log->GetLastError());
    };
    const std::string kept = save(false);
    EXPECT_EQ(save(true), kept);
}

TEST_P(LasRewriteTest, ReplacingTheResultChangesOnlyItsTokensAndItsCurveLine)
{
    const RewriteCase& c = GetParam();
    CWellLog* log = Open();
    ASSERT_NE(log, nullptr);
    AddShiftedCurve(*log, 2.0);
    const DecodedText first = DecodeText(Saved());
    // Opened again so that the second save starts from the file the first one wrote, with the
    // result column read back from it.
    log = Open();
    ASSERT_NE(log, nullptr);
    AddShiftedCurve(*log, 3.0);
    const DecodedText second = DecodeText(Saved());
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(second.encoding, first.encoding);

    std::vector<ProjectWarning> unused;
    // Taken from the original bytes, not from the first save, so that the width below leaves out
    // the result column.
    const LasHeaderResult header = ScanLasHeader(DecodeText(original_).text, "W.las", unused);
    ASSERT_TRUE(header.ok);
    const std::vector<Line> a = SplitLines(first.text);
    const std::vector<Line> b = SplitLines(second.text);
    const std::size_t title = DataTitleIndex(a);
    // Replacing must not add or remove a header line; equal title indexes also let the loop
    // compare line by line.
    ASSERT_EQ(DataTitleIndex(b), title);
    int changed = 0;
    for (std::size_t i = 0; i <= title; ++i) {
        if (a[i] == b[i])
            continue;
        ++changed;
        EXPECT_EQ(Mnemonic(b[i].text), c.result) << b[i].text;
        EXPECT_NE(b[i].text.find("shifted by 3"), std::string::npos) << b[i].text;
    }
    // The new description changes the curve line, so zero would mean a stale description and more
    // than one an unrelated edit.
    EXPECT_EQ(changed, 1);

    // The rows without the result column (curves read back as before, so the rows did not move).
    const std::size_t width = header.header.curves.size();
    const bool comma = header.header.delimiter == LasDelimiter::Comma;
    const bool wrapped = header.header.wrapped && !comma;
    const DataTokens before = TokensOf(first.text, width, comma, wrapped);
    const DataTokens after = TokensOf(second.text, width, comma, wrapped);
    ASSERT_EQ(after.tokens.size(), before.tokens.size());
    std::size_t row = 0;
    for (std::size_t i = 0; i < before.tokens.size(); ++i) {
        if (!before.isResult[i]) {
            EXPECT_EQ(after.tokens[i], before.tokens[i]) << "token " << i;
            continue;
        }
        ASSERT_LT(row, expected_.size());
        // expected_ now holds the values for a shift of 3. Missing values are only counted here;
        // the text written for them is checked in the first test.
        if (!IsMissingValue(expected_[row])) {
            EXPECT_EQ(ParseLasNumber(after.tokens[i]), expected_[row]) << after.tokens[i];
        }
        ++row;
    }
    EXPECT_EQ(row, expected_.size());
}

namespace {

// A one-well project of the given LAS text, saved with a curve added.
class LasAddedCurve : public ::testing::Test {
protected:
    // Overwrites the same log file, so one test can go through several texts in turn.
    CWellLog* Open(const std::string& las)
    {
        WriteBytes(folder_ / "wells.csv", "well\nW\n");
        WriteBytes(folder_ / "logs" / "W.las", las);
        return Reopen();
    }

    // Reads what is on disk without writing first, and so shows the result of a save. It replaces
    // the store, like Open().
    CWellLog* Reopen()
    {
        opened_ = OpenProjectFolder(folder_.Path());
        return opened_.store ? opened_.store->GetWellLog("W") : nullptr;
    }

    // Adds a curve of these values, one per depth, and saves the log.
    bool AddAndSave(CWellLog& log, const std::vector<double>& values)
    {
        // The log needs at least one curve to lend its depths, and `values` must not be longer
        // than those depths, because its size sets how many of them are read.
        const std::vector<Curve> curves = CurvesOf(log);
        auto* added = new CWellLogColumn(opened_.store.get());
        added->SetName("NEW");
        added->AddValue(curves.front().depths.data(), values.data(), static_cast<int>(values.size()));
        log.AddColumn(added);
        return log.SaveDataToFile();
    }

    std::string Saved() const { return ReadBytes(folder_ / "logs" / "W.las"); }

    ScratchFolder folder_;
    ProjectOpenResult opened_;
};

} // namespace

// A quote a row does not close takes in the rest of its line: a value written after it
// would be read as part of it, so a file of one line per row is not written at all; in a
// wrapped file the new value starts the next line.
TEST_F(LasAddedCurve, AfterAQuoteTheRowDoesNotCloseIsRefusedOrWrappedOnto)
{
    const std::string header = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n"
                               "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n~A\n";
    const std::string lines = header + "1000.0 60.5 -12\n1000.5 61 \"-13 x\n1001.0 62 -14\n";
    CWellLog* log = Open(lines);
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(AddAndSave(*log, {1, 2, 3}));
    EXPECT_NE(log->GetLastError().find("\"1000.5 61 \"-13 x\""), std::string::npos) << log->GetLastError();
    EXPECT_NE(log->GetLastError().find(" 12 "), std::string::npos) << "the line: " << log->GetLastError();
    EXPECT_EQ(Saved(), lines);

    std::string wrapped = header + "1000.0\n60.5 \"-12\n1000.5\n61 -13\n";
    wrapped.replace(wrapped.find("WRAP. NO"), 8, "WRAP. YES");
    log = Open(wrapped);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(AddAndSave(*log, {1, 2})) << log->GetLastError();
    // The line with the open quote must end where it did, with nothing appended.
    EXPECT_NE(Saved().find("\n60.5 \"-12\n"), std::string::npos) << Saved();
    log = Reopen();
    ASSERT_NE(log, nullptr);
    const std::vector<Curve> back = CurvesOf(*log);
    ASSERT_EQ(back.size(), 3u);
    // Entry 0 is GR, entry 1 SP and entry 2 the new curve; DEPT is not counted.
    EXPECT_TRUE(SameBits(back[0].values, {60.5, 61}));
    EXPECT_TRUE(SameBits(back[2].values, {1, 2}));
}

// Rows holding more values than ~C defines curves: a reader would take a new curve's value
// from a row's fifth token, one of the extras. Adding a curve is refused and the file stays
// as it was, whichever way the save would have written it; a row of the right width elsewhere
// does not make it writable.
TEST_F(LasAddedCurve, RowsWiderThanTheCurvesAreRefused)
{
    const std::string header = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n"
                               "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n RT.OHMM :\n~A DEPT GR SP RT\n";
    const std::string las = header + "1000.0 60.5 -12 3.1\n1000.5 61 -13 3.2 9 9 9 9\n1001.0 62 -14 3.3 9 9 9 9\n";
    CWellLog* log = Open(las);
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(AddAndSave(*log, {1, 2, 3}));
    EXPECT_NE(log->GetLastError().find("~A line 13 holds 8 values where ~C defines 4 curves"), std::string::npos)
        << log->GetLastError();
    EXPECT_EQ(Saved(), las);

    // A result on depths of its own would have the file written anew.
    log = Reopen();
    ASSERT_NE(log, nullptr);
    auto* added = new CWellLogColumn(opened_.store.get());
    added->SetName("NEW");
    const double depths[] = {1000.25, 1000.75};
    const double values[] = {1, 2};
    added->AddValue(depths, values, 2);
    log->AddColumn(added);
    EXPECT_FALSE(log->SaveDataToFile());
    EXPECT_NE(log->GetLastError().find("holds 8 values"), std::string::npos) << log->GetLastError();
    EXPECT_EQ(Saved(), las);
}

// A token of two values without a border ("7.020101130.188") reads as two missing values;
// a value written over either of them writes both, so the other stays missing.
TEST_F(LasAddedCurve, ReplacingOneOfTwoRunOnValuesWritesBoth)
{
    const std::string las = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n"
                            "~Curve\n DEPT.M :\n C1. :\n C2. :\n C3. :\n~A\n"
                            "1000.0 1 7.020101130.188 4\n1000.5 2 3 5\n";
    CWellLog* log = Open(las);
    ASSERT_NE(log, nullptr);
    CWellLogColumn* c2 = log->GetColumnToReplace("C2");
    ASSERT_NE(c2, nullptr);
    const double depths[] = {1000.0, 1000.5};
    const double values[] = {8.5, 3};
    c2->RemoveAll();
    c2->AddValue(depths, values, 2);
    ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
    EXPECT_NE(Saved().find("\n1000.0 1     8.5 -999.25 4\n"), std::string::npos) << Saved();
    log = Reopen();
    ASSERT_NE(log, nullptr);
    const std::vector<Curve> back = CurvesOf(*log);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(SameBits(back[1].values, {8.5, 3}));
    EXPECT_TRUE(SameBits(back[2].values, {kMissingValue, 5}));
}

// A new value equal to the file's NULL would read as missing: it is written as the next
// double toward zero instead, and that is what the log holds after the save.
TEST_F(LasAddedCurve, ValueEqualToTheNullStaysAValueOneUlpAway)
{
    for (const double null : {-999.25, 999.25, 0.0}) {
        const std::string nullText = PlainNumberText(null);
        CWellLog* log = Open("~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. " + nullText +
                             " :\n~Curve\n DEPT.M :\n GR.API :\n~A\n1000.0 60.5\n1000.5 61\n");
        ASSERT_NE(log, nullptr);
        ASSERT_TRUE(AddAndSave(*log, {null, kMissingValue})) << log->GetLastError();
        // 999.25 steps down toward 0, -999.25 steps up toward 1. Zero has no value nearer to zero,
        // so it steps to the smallest positive double.
        const double next = std::nextafter(null, null > 0 ? 0.0 : 1.0);
        const std::string saved = Saved();
        // "1000.0 60.5 " is 12 characters long, so this is where the new value starts.
        const std::size_t token = saved.find("1000.0 60.5 ") + 12;
        // Needs more digits than other values: doubles near 999.25 lie about 1.1e-13 apart, while
        // 15 significant digits resolve only 1e-12 and would give the NULL again.
        EXPECT_EQ(ParseLasNumber(saved.substr(token, saved.find('\n', token) - token)), next) << saved;
        // Copied before Reopen() replaces the log, so the values held after the save and those
        // read from the file are both checked.
        const std::vector<Curve> kept = CurvesOf(*log);
        log = Reopen();
        ASSERT_NE(log, nullptr);
        for (const std::vector<Curve>& curves : {kept, CurvesOf(*log)}) {
            ASSERT_EQ(curves.size(), 2u);
            EXPECT_TRUE(SameBits(curves[1].values, {next, kMissingValue})) << null;
        }
    }
}

// Without DLM, commas part the values when the first data line has one between every two
// curves, unless blanks part one token per curve; a new column that tips that guess would
// have every row read otherwise, so the file is not written.
TEST_F(LasAddedCurve, ThatTipsTheDelimiterGuessIsRefused)
{
    // Two curves are declared but blanks part three tokens, so the commas decide. With a third
    // curve declared, three blank-parted tokens would match the curves, and the guess would turn
    // to blanks if the new value adds no token of its own.
    const std::string las = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n~Curve\n DEPT.M :\n SP.MV :\n"
                            "~A\n1000,0  50,0  -20,1\n1001,0  55,5  -42,0\n";
    CWellLog* log = Open(las);
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(AddAndSave(*log, {1, 2}));
    EXPECT_NE(log->GetLastError().find("~A"), std::string::npos) << log->GetLastError();
    EXPECT_EQ(Saved(), las);
}

// "NULL. nan" is how some writers mark missing values: the line stays as it is and a
// missing new value is written the same way.
TEST_F(LasAddedCurve, ANotANumberNullIsKeptAndUsedForMissingValues)
{
    const std::string header = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. nan : NULL VALUE\n"
                               "~Curve\n DEPT.M :\n GR.API :\n";
    CWellLog* log = Open(header + "~A\n1000.0 60.5\n1000.5 nan\n");
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(AddAndSave(*log, {1.5, kMissingValue})) << log->GetLastError();
    EXPECT_EQ(Saved(), header + " NEW.   : \n~A\n1000.0 60.5  1.5\n1000.5 nan nan\n");
}
