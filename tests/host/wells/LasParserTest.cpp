/*
 * Checks how LAS text turns into a header, columns of numbers and located warnings. Most tests
 * hand a literal text to Parse, which scans the header first and reads the rows only if the header
 * was accepted, because the curves, NULL, wrapping and delimiter found there decide how a row is
 * read. Both steps add to one warning list, which many tests compare as text, so a change of
 * wording or line number shows up. In the results the index column is kept apart as depths, so
 * data.curves[0] belongs to header.curves[1]. The last test holds the separate token scan against
 * the spans the parse reports.
 */
#include "host/wells/LasParser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace host;

namespace {

struct Parsed {
    LasHeaderResult header;
    LasData data;
    std::vector<ProjectWarning> warnings;
};

// Leaves a refused header to the caller: data then stays as constructed, so tests that go on to
// the values mostly assert header.ok first. Header warnings come before data warnings in the list.
Parsed Parse(std::string_view text)
{
    Parsed parsed;
    parsed.header = ScanLasHeader(text, "logs/w.las", parsed.warnings);
    if (parsed.header.ok)
        parsed.data = ParseLasData(text, parsed.header.header, "logs/w.las", parsed.warnings);
    return parsed;
}

// The index is included, so the first name is usually DEPT and the list is one longer than
// data.curves.
std::vector<std::string> CurveNames(const LasHeader& header)
{
    std::vector<std::string> names;
    for (const auto& curve : header.curves)
        names.push_back(curve.name);
    return names;
}

// Gives one line per warning, "file:line: message", with "-" where a warning has no line number.
// An empty string therefore means that nothing was warned about.
std::string Warnings(const Parsed& parsed)
{
    std::string text;
    for (const auto& w : parsed.warnings)
        text += w.file + ":" + (w.line ? std::to_string(*w.line) : "-") + ": " + w.message + "\n";
    return text;
}

constexpr const char* kSimple = "~Version information\n"
                                " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
                                " WRAP.   NO  : ONE LINE PER DEPTH STEP\n"
                                "~Well information\n"
                                " STRT.M  1670.0 :\n"
                                " NULL.   -999.25 : NULL VALUE\n"
                                " WELL.   W1 : WELL\n"
                                "~Curve information\n"
                                " DEPT.M      : DEPTH\n"
                                " GR  .API    : GAMMA\n"
                                " SP  .MV     : SP\n"
                                "~A\n"
                                "1670.0  45.5  -12\n"
                                "1670.5  -999.25  -13.5\n";

// The separators depend on what stands around them. A colon inside a unit ("hh:mm") or a time
// ("23:15") does not end the field. With no period before the first colon, as in "HOLE DIA :85.7",
// the text after the colon is the value and the description is empty. Of two periods in a row, the
// second ends the mnemonic in "I. Res..OHM-M", but after a blank the first one does: "TDEP  ..1IN"
// has the unit ".1IN".
TEST(LasItem, ReadsTheLineLayoutsFoundInRealFiles)
{
    const struct {
        const char* line;
        const char* mnemonic;
        const char* unit;
        const char* value;
        const char* description;
    } cases[] = {
        {"TIML.hh:mm 23:15 23-JAN-2001:   Time Logger: At Bottom", "TIML", "hh:mm", "23:15 23-JAN-2001",
         "Time Logger: At Bottom"},
        {"TIML.hh:mm 23:15 23-JAN-2001:   Time Logger At Bottom:", "TIML", "hh:mm", "23:15 23-JAN-2001",
         "Time Logger At Bottom:"},
        {"STRT.DateTime 2012-09-16T07:44:12-05:00 : START DEPTH", "STRT", "DateTime", "2012-09-16T07:44:12-05:00",
         "START DEPTH"},
        {" TDEP  ..1IN  :  0.1-in", "TDEP", ".1IN", "", "0.1-in"},
        {"RUN . 01: RUN NUMBER", "RUN", "", "01", "RUN NUMBER"},
        {"QI     .      :         Survey quality: GOOD or BAD versus criteria", "QI", "", "",
         "Survey quality: GOOD or BAD versus criteria"},
        {"I. Res..OHM-M                  : I. Res.", "I. Res.", "OHM-M", "", "I. Res."},
        {"Cond..MS/M                     : Cond.", "Cond.", "MS/M", "", "Cond."},
        {"DRILLED  :12/11/2010", "DRILLED", "", "12/11/2010", ""},
        {"PERM DAT :1", "PERM DAT", "", "1", ""},
        {"TIME     :14:00:32", "TIME", "", "14:00:32", ""},
        {"HOLE DIA :85.7", "HOLE DIA", "", "85.7", ""},
        {" .ILM .OHMM           : ILM", "ILM", "OHMM", "", "ILM"},
        {" .m                   : blank mnemonic", "", "m", "", "blank mnemonic"},
        {"WELL .        UNIVERSITY 54-5 # 3                      :WELL", "WELL", "", "UNIVERSITY 54-5 # 3", "WELL"},
        {"аПС  .усл.ед.\t: et", "аПС", "усл.ед.", "", "et"},
        {" WELL.                WELL:   ANY ET AL OIL WELL #12", "WELL", "", "WELL", "ANY ET AL OIL WELL #12"},
        {" DT     .US/M           60 520 32 00             :  2  SONIC TRANSIT TIME", "DT", "US/M", "60 520 32 00",
         "2  SONIC TRANSIT TIME"},
        {"自然伽马.API   : 伽马", "自然伽马", "API", "", "伽马"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const LasItem item = ParseLasItem(c.line);
        EXPECT_EQ(item.mnemonic, c.mnemonic);
        EXPECT_EQ(item.unit, c.unit);
        EXPECT_EQ(item.value, c.value);
        EXPECT_EQ(item.description, c.description);
    }
}

// The range is half open and counts bytes of the line as passed in, leading blank included: here
// it runs from 15 to 26, the 11 characters of the number. An empty value still gives a range, with
// begin equal to end.
TEST(LasItem, ValueRangeLocatesTheValueForEdits)
{
    const std::string line = " STRT.M        1670.000000: START";
    const LasItem item = ParseLasItem(line);
    EXPECT_EQ(line.substr(item.valueBegin, item.valueEnd - item.valueBegin), "1670.000000");
    const LasItem empty = ParseLasItem(" STOP.M   : STOP");
    EXPECT_EQ(empty.valueBegin, empty.valueEnd);
}

TEST(LasHeader, ReadsSectionsCurvesNullAndWell)
{
    const Parsed p = Parse(kSimple);
    ASSERT_TRUE(p.header.ok) << p.header.error;
    const LasHeader& h = p.header.header;
    EXPECT_EQ(h.version, "2.0");
    EXPECT_FALSE(h.wrapped);
    EXPECT_EQ(h.nullValue, -999.25);
    EXPECT_EQ(h.wellName, "W1");
    EXPECT_EQ(CurveNames(h), (std::vector<std::string>{"DEPT", "GR", "SP"}));
    EXPECT_EQ(h.curves[1].unit, "API");
    EXPECT_EQ(h.curves[1].description, "GAMMA");
    // Lines count from 1, and this is the line after the ~A title, not the title itself.
    EXPECT_EQ(h.dataLine, 13);
    ASSERT_EQ(p.data.depths->size(), 2u);
    EXPECT_EQ(*p.data.depths, (std::vector<double>{1670.0, 1670.5}));
    // This is GR, header.curves[1]. Its second value, -999.25, equals the NULL and is stored as
    // kMissingValue.
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{45.5, kMissingValue}));
    EXPECT_EQ(p.data.curves[1], (std::vector<double>{-12.0, -13.5}));
    EXPECT_EQ(Warnings(p), "");
}

TEST(LasHeader, LineBreaksTabsAndDosEndMarkDoNotChangeWhatIsRead)
{
    const std::string lf = kSimple;
    // Moving on by to.size() steps over the text just put in. For "\n" to "\r\n" a step of one
    // would land on the new "\n" and replace it again without end.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = lf;
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        return text;
    };
    // The bytes differ from kSimple but the same values must come out. Text from the first \x1A on
    // is not data, so the junk after it must bring neither a row nor a warning. The file without a
    // final break still reports "\n", taken from its other lines.
    const struct {
        const char* name;
        std::string text;
        const char* lineBreak;
    } cases[] = {
        {"crlf", replaced("\n", "\r\n"), "\r\n"},
        {"bare_cr", replaced("\n", "\r"), "\r"},
        {"tabs", replaced("  ", "\t"), "\n"},
        {"dos_end_mark", lf + "\x1A", "\n"},
        {"dos_end_mark_then_junk", lf + "\x1A\x1A garbage", "\n"},
        {"no_final_line_break", lf.substr(0, lf.size() - 1), "\n"},
    };
    const Parsed reference = Parse(lf);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(c.text);
        ASSERT_TRUE(p.header.ok) << p.header.error;
        EXPECT_EQ(p.header.header.lineBreak, c.lineBreak);
        EXPECT_EQ(CurveNames(p.header.header), CurveNames(reference.header.header));
        EXPECT_EQ(*p.data.depths, *reference.data.depths);
        EXPECT_EQ(p.data.curves, reference.data.curves);
        EXPECT_EQ(Warnings(p), "");
    }
}

// NULL and VERS come after the curves here, yet the -1 in the first row reads as missing: the
// whole header is scanned before any row is read. The five sections counted do not include ~A. A
// line of ~Other is no item even with a colon in it.
TEST(LasHeader, SectionsInAnyOrderWithDataLast)
{
    const Parsed p = Parse("~Curve\n DEPT.M :\n GR.API :\n"
                           "~Parameter\n BHT.DEGC 35.5 : BOTTOM HOLE TEMPERATURE\n"
                           "~Other\n free text: with a colon\n"
                           "~Well\n NULL. -1 :\n"
                           "~Version\n VERS. 2.0 :\n"
                           "~ASCII Log Data\n"
                           "10 -1\n11 3\n");
    ASSERT_TRUE(p.header.ok) << p.header.error;
    EXPECT_EQ(CurveNames(p.header.header), (std::vector<std::string>{"DEPT", "GR"}));
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{kMissingValue, 3.0}));
    ASSERT_EQ(p.header.header.sections.size(), 5u);
    EXPECT_EQ(p.header.header.sections[2].kind, LasSectionKind::Other);
    EXPECT_FALSE(p.header.header.sections[2].lines[0].isItem);
}

// For version 1.2 the well name is the text after the colon, for 2.0 the text before it, so the
// same line gives 一号井 or WELL. "1.20" has to be accepted as well, and NULL is still taken from
// before the colon there. wellNames keeps both fields in a fixed order, whatever the version.
TEST(LasHeader, Version12TakesInformationItemsAfterTheColon)
{
    const std::string body = "~W\n STRT.M 10 :\n NULL. -999.25 :\n WELL.  WELL : 一号井\n~C\n DEPT.M :\n~A\n10\n";
    EXPECT_EQ(Parse("~V\n VERS. 1.2 :\n" + body).header.header.wellName, "一号井");
    EXPECT_EQ(Parse("~V\n VERS. 1.20 :\n" + body).header.header.nullValue, -999.25);
    EXPECT_EQ(Parse("~V\n VERS. 2.0 :\n" + body).header.header.wellName, "WELL");
    // Either field may hold the name; the value field comes first in every version.
    using Names = std::vector<std::string>;
    EXPECT_EQ(Parse("~V\n VERS. 1.2 :\n" + body).header.header.wellNames, (Names{"WELL", "一号井"}));
    EXPECT_EQ(Parse("~V\n VERS. 2.0 :\n" + body).header.header.wellNames, (Names{"WELL", "一号井"}));
}

// 999.25 is both the NULL and a real depth. In row 1 it is a curve value and becomes missing; in
// row 2 it is the index and stays, otherwise that row would lose its depth.
TEST(LasData, NullIsNeverAppliedToTheIndex)
{
    const Parsed p = Parse("~W\n NULL. 999.25 :\n~C\n DEPT.M :\n DT.US :\n~A\n999.5 999.25\n999.25 1\n999.0 2\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_EQ(*p.data.depths, (std::vector<double>{999.5, 999.25, 999.0}));
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{kMissingValue, 1.0, 2.0}));
}

// A step ends by count, not by line: five curves make five values, so "910.0", "1 2" and "3
// -999.25" are one step. The comment line inside the second step adds nothing to the count.
TEST(LasData, WrappedStepsRunOverSeveralLines)
{
    const Parsed p = Parse("~V\n WRAP. YES :\n~W\n NULL. -999.25 :\n~C\n DEPT.M :\n A. :\n B. :\n C. :\n D. :\n"
                           "~A\n910.0\n 1 2\n 3 -999.25\n909.875\n 5 6\n# comment inside\n 7 8\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_TRUE(p.header.header.wrapped);
    EXPECT_EQ(*p.data.depths, (std::vector<double>{910.0, 909.875}));
    EXPECT_EQ(p.data.curves[2], (std::vector<double>{3.0, 7.0}));
    EXPECT_EQ(p.data.curves[3], (std::vector<double>{kMissingValue, 8.0}));
    EXPECT_EQ(Warnings(p), "");
}

TEST(LasData, WrappedFileEndingInsideAStepKeepsWhatItHas)
{
    const Parsed p = Parse("~V\n WRAP. YES :\n~C\n DEPT.M :\n A. :\n B. :\n~A\n1\n 2 3\n4\n 5\n");
    EXPECT_EQ(*p.data.depths, (std::vector<double>{1.0, 4.0}));
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{2.0, 5.0}));
    EXPECT_EQ(p.data.curves[1], (std::vector<double>{3.0, kMissingValue}));
    EXPECT_EQ(Warnings(p),
              "logs/w.las:10: the data end inside a wrapped depth step: 2 of 3 values; the rest read as missing\n");
}

// A bad line still gives one row, so depths and curves stay aligned. ERR costs its own cell alone;
// a short row is filled up at its end ("2 20" leaves B missing); a long row keeps its first three
// values and drops the 9.
TEST(LasData, BadLinesGiveMissingValuesAndLocatedWarnings)
{
    const Parsed p = Parse("~C\n DEPT.M :\n A. :\n B. :\n~A\n"
                           "1 10 ERR\n"   // line 6
                           "2 20\n"       // line 7: too few
                           "3 30 300 9\n" // line 8: too many
                           "4 40 400\n"
                           "5 4");         // line 10: truncated file
    ASSERT_TRUE(p.header.ok);
    EXPECT_EQ(*p.data.depths, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{10, 20, 30, 40, 4}));
    EXPECT_EQ(p.data.curves[1], (std::vector<double>{kMissingValue, kMissingValue, 300, 400, kMissingValue}));
    EXPECT_EQ(Warnings(p),
              "logs/w.las:6: ~A: non-numeric value \"ERR\"; read as missing: \"1 10 ERR\"\n"
              "logs/w.las:7: ~A: 2 values where ~C defines 3 curves; read as missing: \"2 20\"\n"
              "logs/w.las:8: ~A: 4 values where ~C defines 3 curves; read as missing: \"3 30 300 9\"\n"
              "logs/w.las:10: ~A: 2 values where ~C defines 3 curves; read as missing: \"5 4\"\n");
}

// The limit lies between 1.7e38 and 2e38 and goes by size without the sign, so -1e308 is over it
// too. Equality with the NULL is settled first, which is why 1e308 brings no warning although it
// is just as large.
TEST(LasData, ValuesBeyondTheMissingThresholdReadAsMissingWithAWarning)
{
    const Parsed p = Parse("~W\n NULL. 1e308 :\n~C\n DEPT.M :\n A. :\n B. :\n~A\n"
                           "1 2e38 1.7e38\n"     // line 8: 1.7e38 is a value still
                           "2 -1e308 1e308\n");  // line 9: 1e308 is the NULL, no warning for it
    ASSERT_TRUE(p.header.ok);
    EXPECT_TRUE(IsMissingValue(p.data.curves[0][0]));
    EXPECT_TRUE(IsMissingValue(p.data.curves[0][1]));
    EXPECT_EQ(p.data.curves[1], (std::vector<double>{1.7e38, kMissingValue}));
    EXPECT_EQ(Warnings(p),
              "logs/w.las:8: ~A: value \"2e38\" is beyond the largest value the store keeps; read as missing: "
              "\"1 2e38 1.7e38\"\n"
              "logs/w.las:9: ~A: value \"-1e308\" is beyond the largest value the store keeps; read as missing: "
              "\"2 -1e308 1e308\"\n");
}

// Twenty lines are listed and one closing entry counts the rest: 20 + 1 = 21 warnings, with 25 -
// 20 = 5 in the message. That entry belongs to no single line, so it has no line number. The rows
// themselves are all kept.
TEST(LasData, ManyBadLinesAreSummedUpAfterTwenty)
{
    std::string text = "~C\n DEPT.M :\n A. :\n~A\n";
    for (int i = 0; i < 25; ++i)
        text += std::to_string(i) + " x\n";
    const Parsed p = Parse(text);
    ASSERT_EQ(p.warnings.size(), 21u);
    EXPECT_EQ(p.warnings.back().line, std::nullopt);
    EXPECT_EQ(p.warnings.back().message, "5 more lines of ~A with problems are not listed");
    EXPECT_EQ(p.data.depths->size(), 25u);
}

TEST(LasData, OddNumberFormsThatStillRead)
{
    // A leading '+', a decimal comma, and run-on fixed-width fields split at the minus sign.
    const Parsed p = Parse("~C\n DEPT.M :\n A. :\n B. :\n C. :\n~A\n+1.5 +2 -0 1\n2 123,42 7.330-19508.961\n3 inf nan 1\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_EQ(*p.data.depths, (std::vector<double>{1.5, 2, 3}));
    EXPECT_EQ(p.data.curves[0], (std::vector<double>{2.0, 123.42, kMissingValue}));
    // -0.0 compares equal to 0.0, so the sign has to be asked for by itself.
    EXPECT_TRUE(std::signbit(p.data.curves[1][0]));
    EXPECT_EQ(p.data.curves[1][1], 7.33);
    // Row 2 has three tokens for four columns; the split at the minus sign is what brings its last
    // value into C. In row 3 both inf and nan are unreadable, but the line is warned about once,
    // naming the first.
    EXPECT_EQ(p.data.curves[2], (std::vector<double>{1.0, -19508.961, 1.0}));
    EXPECT_EQ(Warnings(p), "logs/w.las:8: ~A: two values run together, read apart at the sign: \"7.330-19508.961\"\n"
                           "logs/w.las:9: ~A: non-numeric value \"inf\"; read as missing: \"3 inf nan 1\"\n");
}

// Values without a blank between them, as lasio's default read policy takes them: a sign
// inside a number starts the next one; two decimal points make two values of unknown
// border, both missing. Each is told on its line, and the row keeps its width.
TEST(LasData, RunOnValuesKeepTheRowsWidth)
{
    const double M = kMissingValue;
    // Each row must fill three curves although some have fewer tokens. "7.020101130.188" counts as
    // two missing values, so 10.56 still lands in the third curve. "1.5-2.5.5" is cut at the sign
    // first, giving 1.5, and the rest, with two points, gives two missing values. The minus in
    // "2.5e-3" belongs to the exponent and cuts nothing.
    const struct {
        const char* row;
        std::vector<double> values; // after the depth
        const char* warning;        // empty for none
    } cases[] = {
        {"1 7.020101130.188 10.56", {M, M, 10.56}, "two values run together (two decimal points), read as two missing values: \"7.020101130.188\""},
        {"1 -7.02.3 10.56", {M, M, 10.56}, "two values run together (two decimal points), read as two missing values: \"-7.02.3\""},
        {"1 123.4-56.7 10.56", {123.4, -56.7, 10.56}, "two values run together, read apart at the sign: \"123.4-56.7\""},
        {"1 10.56 7.330-19508.961", {10.56, 7.33, -19508.961}, "two values run together, read apart at the sign: \"7.330-19508.961\""},
        {"1 10.56 2.5e-3 4", {10.56, 0.0025, 4}, ""},
        {"1 1.5-2.5.5", {1.5, M, M}, "two values run together, read apart at the sign: \"1.5-2.5.5\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The row "2 1 2 3" follows every case to show that a miscounted row does not shift the
        // one after it.
        const Parsed p = Parse(std::string("~C\n DEPT.M :\n A. :\n B. :\n C. :\n~A\n") + c.row + "\n2 1 2 3\n");
        ASSERT_TRUE(p.header.ok);
        ASSERT_EQ(p.data.curves.size(), 3u);
        std::vector<double> row;
        for (const auto& curve : p.data.curves) {
            ASSERT_EQ(curve.size(), 2u);
            row.push_back(curve[0]);
            // The pointer difference is the curve's position, so the expected values are 1, 2 and
            // 3.
            EXPECT_EQ(curve[1], &curve - p.data.curves.data() + 1.0) << "the next row keeps its columns";
        }
        EXPECT_EQ(row, c.values);
        if (*c.warning == '\0') {
            EXPECT_TRUE(p.warnings.empty()) << Warnings(p);
            continue;
        }
        ASSERT_FALSE(p.warnings.empty());
        EXPECT_EQ(p.warnings[0].line, 7);
        EXPECT_EQ(p.warnings[0].message, std::string("~A: ") + c.warning);
    }
}

// The first use of a name stays bare and later ones are numbered from 1, counted for each name
// apart. "GR:1.API" reads as GR and, being the fourth, becomes GR:3, so it cannot clash with the
// GR:1 made for the second. A blank mnemonic is named UNKNOWN and numbered the same way.
TEST(LasHeader, RepeatedAndChineseMnemonicsAreToldApart)
{
    const Parsed p = Parse("~C\n DEPT.M :\n GR.API :\n GR.API :\n 自然伽马.API :\n GR.API :\n 自然伽马.API :\n"
                           // A colon ends a mnemonic, so "GR:1" is one more GR.
                           " GR:1.API :\n .OHMM :\n .OHMM :\n~A\n1 2 3 4 5 6 7 8 9\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_EQ(CurveNames(p.header.header), (std::vector<std::string>{"DEPT", "GR", "GR:1", "自然伽马", "GR:2",
                                                                     "自然伽马:1", "GR:3", "UNKNOWN", "UNKNOWN:1"}));
}

TEST(LasHeader, JunkBetweenCurveSectionAndDataIsIgnored)
{
    const Parsed p = Parse("~C\nDEPT .F :DEPTH\nGR .GAPI :Gamma\n--------------------\n\n"
                           "      DEPT      GR\n 27.5 1.9\n~A\n27.50 1.90\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_EQ(CurveNames(p.header.header), (std::vector<std::string>{"DEPT", "GR"}));
    EXPECT_EQ(Warnings(p), "logs/w.las:4: ~C: not a curve definition, ignored: \"--------------------\"\n"
                           "logs/w.las:6: ~C: not a curve definition, ignored: \"DEPT      GR\"\n"
                           "logs/w.las:7: ~C: a data line, not a curve definition, ignored: \"27.5 1.9\"\n");
}

TEST(LasData, CommaSeparatedData)
{
    // Two commas side by side hold an empty value, which keeps its place: in "2,,4" the 4 stays in
    // B and A is missing.
    const Parsed declared = Parse("~V\n DLM. COMMA :\n~C\n DEPT.M :\n A. :\n B. :\n~A\n1, 2, 3\n2,,4\n");
    EXPECT_EQ(declared.data.curves[0], (std::vector<double>{2.0, kMissingValue}));
    EXPECT_EQ(declared.data.curves[1], (std::vector<double>{3.0, 4.0}));
    EXPECT_EQ(Warnings(declared), "logs/w.las:9: ~A: empty value; read as missing: \"2,,4\"\n");
    // Without DLM: a comma between every two curves on the first line says so.
    const Parsed guessed = Parse("~C\n DEPT.M :\n A. :\n B. :\n~A\n100.0,  0.63,  302.19\n200.0, 0.5, 284.62\n");
    // The guess is stored in the header, which ParseLasData takes as const: ScanLasHeader has to
    // look at the first data row to make it.
    EXPECT_EQ(guessed.header.header.delimiter, LasDelimiter::Comma);
    EXPECT_EQ(guessed.data.curves[1], (std::vector<double>{302.19, 284.62}));
}

// The first line that is neither blank nor a comment must be a section title. Where there is no
// such line at all, the message cannot quote one and says that no section was found.
TEST(LasHeader, RefusesTextThatIsNotLas)
{
    std::vector<ProjectWarning> warnings;
    EXPECT_EQ(ScanLasHeader("well,x,y\nW1,1,2\n", "logs/a.las", warnings).error,
              "not a LAS file: line 1 is not a section title: \"well,x,y\"");
    EXPECT_EQ(ScanLasHeader("# only a comment\n\n", "logs/a.las", warnings).error, "not a LAS file: no \"~\" section");
    EXPECT_EQ(ScanLasHeader("", "logs/a.las", warnings).error, "not a LAS file: no \"~\" section");
}

TEST(LasHeader, Las3IsReadOnlyWhenLaidOutLike2)
{
    const std::string like2 = "~Version\n VERS. 3.0 :\n~Well\n NULL. -999.25 :\n~Curve\n DEPT.M :\n GR. :\n~Ascii\n1 2\n";
    const Parsed ok = Parse(like2);
    ASSERT_TRUE(ok.header.ok) << ok.header.error;
    EXPECT_EQ(ok.data.curves[0], (std::vector<double>{2.0}));

    std::vector<ProjectWarning> warnings;
    EXPECT_EQ(ScanLasHeader("~Version\n VERS. 3.0 :\n~Log_Definition\n DEPT.M :\n~Log_Data | Log_Definition\n1\n",
                            "w.las", warnings)
                  .error,
              "LAS 3.0 with data sections beyond one ~A is not supported (line 3: \"~Log_Definition\")");
    EXPECT_EQ(ScanLasHeader(like2 + "~Tops_Definition\n TOPT.M :\n", "w.las", warnings).error,
              "LAS 3.0 with data sections beyond one ~A is not supported (line 10: \"~Tops_Definition\")");
}

// A 2.0 file is cut off at the later section with a warning, where a 3.0 file may be refused. The
// VERS line after it must not turn into a third row.
TEST(LasData, SectionAfterDataEndsItIn2Files)
{
    const Parsed p = Parse(std::string(kSimple) + "~Version information\n VERS. 2.0 :\n");
    EXPECT_EQ(p.data.depths->size(), 2u);
    EXPECT_EQ(Warnings(p), "logs/w.las:15: a section after ~A ends the data; the rest of the file is ignored: "
                           "\"~Version information\"\n");
}

// No ~A is a warning and not an error. depths must still point to a vector, an empty one, so that
// callers can ask for its size.
TEST(LasHeader, FileWithoutDataKeepsItsCurves)
{
    const Parsed p = Parse("~V\n VERS. 2.0 :\n~C\n DEPT.M :\n GR.API :\n");
    ASSERT_TRUE(p.header.ok);
    EXPECT_FALSE(p.header.header.hasData);
    EXPECT_EQ(CurveNames(p.header.header), (std::vector<std::string>{"DEPT", "GR"}));
    EXPECT_TRUE(p.data.depths->empty());
    EXPECT_EQ(Warnings(p), "logs/w.las:5: no ~A section: the curves have no samples\n");
}

} // namespace

namespace {

// The token scan's spans, or none, beside the parse's spans and whether it warned.
struct Scanned {
    std::optional<LasTokenSpans> scan;
    LasTokenSpans parsed;
    bool warned = false;
};

Scanned ScanAndParse(std::string_view text)
{
    Scanned s;
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult header = ScanLasHeader(text, "logs/w.las", warnings);
    EXPECT_TRUE(header.ok);
    // Drops what the header scan reported, so that warned speaks of the data rows alone.
    warnings.clear();
    ParseLasData(text, header.header, "logs/w.las", warnings, &s.parsed);
    s.warned = !warnings.empty();
    s.scan = ScanLasTokenSpans(text, header.header);
    return s;
}

} // namespace

// ScanLasTokenSpans either gives the same spans as the parse or nothing at all. It declines as
// soon as a row needs more than splitting at blanks: run-on numbers, quotes, or a count other than
// the three curves of head.
TEST(LasData, TokenScanFindsTheParsesSpansOrDeclines)
{
    const std::string head = "~V\n VERS. 2.0 :\n~W\n NULL. -999.25 :\n~C\n DEPT.M :\n A. :\n B. :\n~A\n";
    struct Case {
        std::string name;
        std::string rows;
        bool scanned;
    };
    const std::vector<Case> cases = {
        {"plain", "1 2 3\n2 4 5\n", true},
        {"blank and comment lines, tabs, CRLF, trailing blanks", "\n# x\n1\t2  3 \r\n  2 -4 +5\r\n", true},
        {"exponents, a decimal comma, the NULL", "1 1e-5 -2.5E+3\n2 123,4 -999.25\n", true},
        {"text after a DOS end mark", "1 2 3\n\x1A junk junk\n", true},
        {"no final line break", "1 2 3\n2 4 5", true},
        {"run-on fields", "1 7.330-19508.961\n", false},
        {"a quoted value", "1 \"2\" 3\n", false},
        {"a short row", "1 2 3\n2 4\n", false},
        {"a long row", "1 2 3 4\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scanned s = ScanAndParse(head + c.rows);
        ASSERT_EQ(s.scan.has_value(), c.scanned);
        if (c.scanned) {
            // The scan has no way to report a problem, so a text it accepts must be one the parse
            // has nothing to say about.
            EXPECT_FALSE(s.warned);
            ASSERT_EQ(s.scan->size(), s.parsed.size());
            for (std::size_t col = 0; col < s.parsed.size(); ++col) {
                ASSERT_EQ((*s.scan)[col].size(), s.parsed[col].size());
                for (std::size_t r = 0; r < s.parsed[col].size(); ++r) {
                    // Begin and end must both agree: an edit cuts the text at these places, so a
                    // span one byte off would damage a neighbouring value.
                    EXPECT_EQ((*s.scan)[col][r].begin, s.parsed[col][r].begin);
                    EXPECT_EQ((*s.scan)[col][r].end, s.parsed[col][r].end);
                }
            }
        }
    }
    // Wrapped and comma-separated rows are left to the parse.
    EXPECT_FALSE(ScanAndParse("~V\n WRAP. YES :\n~C\n DEPT.M :\n A. :\n~A\n1\n2\n").scan);
    EXPECT_FALSE(ScanAndParse("~V\n DLM. COMMA :\n~C\n DEPT.M :\n A. :\n~A\n1,2\n").scan);
}
