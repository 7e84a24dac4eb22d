/*
 * Checks the LAS writer by formatting logs and reading the text back with the project's own LAS
 * reader. Format turns depths and curves into text, with or without the header of a file that was
 * read, and Reread scans the header of that text and then parses its data by that header. The
 * tests compare samples bit by bit, or compare the text itself where layout, kept lines or line
 * breaks matter. The fixed head of HardValues is relied on by position, so its order counts.
 */
#include "host/wells/LasWriter.h"
#include "host/TextConvert.h"

#include "host/wells/LasLogStorage.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace host;

namespace {

// One vector takes the warnings of both reading steps, the header's before the data's, so an empty
// one vouches for the whole text.
struct ReadBack {
    LasHeader header;
    LasData data;
    std::vector<ProjectWarning> warnings;
};

// A header that fails to scan marks the test as failed but does not stop it: the parse then runs
// on whatever header came back.
ReadBack Reread(const std::string& text)
{
    ReadBack back;
    LasHeaderResult result = ScanLasHeader(text, "out.las", back.warnings);
    EXPECT_TRUE(result.ok) << result.error;
    back.header = std::move(result.header);
    // The header was moved out of result above, so the parse has to take it from back.
    back.data = ParseLasData(text, back.header, "out.las", back.warnings);
    return back;
}

// With a null original the header is made from scratch and takes its well name from the options.
// With an original, the file's own WELL line stands: the rewrite test below still expects "WELL.
// W".
std::string Format(const LasHeader* original, const LasLogValues& log, const std::string& lineBreak = "\n")
{
    std::string text;
    std::string error;
    LasWriteOptions options;
    options.wellName = "一号井";
    options.lineBreak = lineBreak;
    EXPECT_TRUE(FormatLas(original, log, options, text, error)) << error;
    return text;
}

// Text after the last \n is dropped, so "a\nb" gives just "a"; a \r before the break stays on its
// line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// Comparing with == would let -0.0 pass for 0.0; the bit patterns tell them apart.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
            return false;
    return true;
}

// Values that shortest-text printing gets wrong when it is not exact.
std::vector<double> HardValues(std::size_t count, unsigned seed)
{
    // These eleven stand at the front whatever the seed, and a test picks out index 4, the largest
    // double. A count below eleven still returns all of them.
    std::vector<double> values = {0.1,
                                  -0.0,
                                  1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -1.7014117331926443e38,
                                  123456789012345678.0,
                                  2.0 / 3.0,
                                  kMissingValue,
                                  5e-324,
                                  -999.25 + 1e-13};
    std::mt19937_64 random(seed);
    while (values.size() < count) {
        // Random bits spread the values over the whole range of exponents. NaN, infinities and
        // values that count as missing are drawn again, so the missing ones are just those of the
        // fixed head.
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v) && !IsMissingValue(v))
            values.push_back(v);
    }
    return values;
}

TEST(LasWriter, WrittenThenReadGivesTheFifteenDigitValues)
{
    const std::size_t n = 2000;
    std::vector<double> depths(n);
    for (std::size_t i = 0; i < n; ++i)
        depths[i] = 3000.0 - 0.1 * static_cast<double>(i); // decreasing, inexact steps
    const std::vector<double> a = HardValues(n, 1);
    const std::vector<double> b = HardValues(n, 2);
    LasLogValues log;
    log.depths = depths;
    log.curves = {{"GR", "API", "gamma", a}, {"自然电位", "MV", "", b}};
    const ReadBack back = Reread(Format(nullptr, log));
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_EQ(back.header.wellName, "一号井");
    // Every missing value (beyond the threshold) comes back as the store's marker, every
    // other as its text of 15 significant digits reads, unless that text is the NULL:
    // -999.25 + 1e-13 is written in full so that it stays a value.
    auto stored = [](std::vector<double> values) {
        // For example 2/3 is written as 0.666666666666667 and comes back as that. -999.25 + 1e-13
        // is the double next to -999.25; with 15 digits it would print as -999.25 and read as
        // NULL, so there the exact value is expected. The missing test comes first because it
        // overrides both.
        for (double& v : values) {
            const double rounded = *ParseLasNumber(PlainNumberText(v));
            v = IsMissingValue(v) ? kMissingValue : rounded == -999.25 && v != -999.25 ? v : rounded;
        }
        return values;
    };
    // The header counts the depth as curve 0 while the data hold it apart, so header.curves[i + 1]
    // describes data.curves[i].
    ASSERT_EQ(back.header.curves.size(), 3u);
    EXPECT_EQ(back.header.curves[0].name, "DEPT");
    EXPECT_EQ(back.header.curves[2].name, "自然电位");
    EXPECT_TRUE(SameBits(*back.data.depths, stored(depths)));
    EXPECT_TRUE(SameBits(back.data.curves[0], stored(a)));
    EXPECT_TRUE(SameBits(back.data.curves[1], stored(b)));
    EXPECT_EQ(back.data.curves[0][4], kMissingValue); // DBL_MAX is beyond the threshold: missing
}

TEST(LasWriter, ColumnsAreAlignedAndMissingValuesUseNull)
{
    const std::vector<double> depths = {100, 100.5, 101};
    const std::vector<double> values = {1.25, kMissingValue, -12345.5};
    LasLogValues log;
    log.depths = depths;
    log.curves = {{"GR", "API", "", values}};
    const std::string text = Format(nullptr, log);
    // The 3 is the length of "~A\n", which leaves just the data rows.
    const std::string data = text.substr(text.find("~A\n") + 3);
    // Each column is right-aligned to its widest text, with one space between: 100.5 makes the
    // first 5 wide, -12345.5 the second 8. The NULL text counts towards the width like a number.
    EXPECT_EQ(data, "  100     1.25\n"
                    "100.5  -999.25\n"
                    "  101 -12345.5\n");
    EXPECT_NE(text.find(" STEP.M                   0.5 : STEP"), std::string::npos);
}

TEST(LasWriter, NewCurveNamesMustReadBackTheSame)
{
    const std::vector<double> depths = {1};
    // A dot ends a mnemonic in a LAS line, a colon starts the description, # opens a comment and ~
    // a section, so such names would come back as something else.
    for (const char* name : {"a:b", "A.B", "#GR", "~GR", "12", ""}) {
        SCOPED_TRACE(name);
        LasLogValues log;
        log.depths = depths;
        log.curves = {{name, "", "", depths}};
        std::string text;
        std::string error;
        EXPECT_FALSE(FormatLas(nullptr, log, {}, text, error));
        // 17 is the 16 characters up to and including the opening quote plus the closing one; with
        // "12" between them the first 19 characters are compared.
        EXPECT_EQ(error.substr(0, 17 + std::string(name).size()), "the curve name \"" + std::string(name) + "\"");
    }
    // A dot at the very end passes although "A.B" does not, and so do spaces, quotes and brackets
    // within a name.
    for (const char* name : {"GR_标准化", "COND.", "3'AMP", "UFLG[36]", "GR 2"}) {
        SCOPED_TRACE(name);
        LasLogValues log;
        log.depths = depths;
        log.curves = {{name, "", "", depths}};
        EXPECT_EQ(Reread(Format(nullptr, log)).header.curves.at(1).name, name);
    }
}

// A file that was read: every line of it stays, in order, apart from the edits the data need.
TEST(LasWriter, RewriteKeepsTheFilesSectionsAndLines)
{
    std::vector<ProjectWarning> warnings;
    const LasFileHeader original =
        ReadLasFile(wells_test::CorpusFile("lasio/1.2/sample.las"), "sample.las", warnings);
    ASSERT_TRUE(original.ok);
    const LasData data = ParseLasData(original.text, original.header, "sample.las", warnings);

    // Keep DT, replace ILD, drop the others, add a new curve.
    const std::vector<double> ild = {1.0, kMissingValue, 3.0};
    const std::vector<double> added = {7.5, 8.5, 9.5};
    LasLogValues log;
    log.depths = *data.depths;
    // Given in another order than the file's, to show that the writer sorts kept curves by the
    // file and puts new ones last.
    log.curves = {{"ILD", "OHMM", "", ild}, {"DT", "US/M", "", data.curves[0]}, {"GR_标准化", "API", "new", added}};
    const std::string text = Format(&original.header, log);

    const std::vector<std::string> in = Lines(original.text);
    const std::vector<std::string> out = Lines(text);
    const std::string dataTitle = "~A  DEPTH     DT       RHOB     NPHI     SFLU     SFLA      ILM      ILD";
    std::vector<std::string> expectedHeader;
    // Builds the expected header from the input itself: five curve lines go, and the new curve's
    // line follows ILD, the last curve of the file. The loop stops at the data title, which the
    // writer replaces by a bare "~A".
    for (const auto& line : in) {
        if (line == dataTitle)
            break;
        const bool droppedCurve = line.starts_with(" RHOB") || line.starts_with(" NPHI") ||
                                  line.starts_with(" SFLU") || line.starts_with(" SFLA") || line.starts_with(" ILM");
        if (!droppedCurve)
            expectedHeader.push_back(line);
        if (line.starts_with(" ILD"))
            expectedHeader.push_back(" GR_标准化.API        : new");
    }
    // Strictly greater, because the lines below take that many elements and then index the one
    // after them.
    ASSERT_GT(out.size(), expectedHeader.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<long>(expectedHeader.size())),
              expectedHeader);
    EXPECT_EQ(out[expectedHeader.size()], "~A");

    const ReadBack back = Reread(text);
    ASSERT_EQ(back.header.curves.size(), 4u);
    EXPECT_EQ(back.header.curves[1].name, "DT"); // file order first, then the new curve
    EXPECT_EQ(back.header.curves[2].name, "ILD");
    EXPECT_EQ(back.header.curves[3].name, "GR_标准化");
    EXPECT_EQ(back.header.nullText, "-999.2500");
    EXPECT_TRUE(SameBits(back.data.curves[1], ild));
    EXPECT_TRUE(SameBits(back.data.curves[2], added));
    // This row has the widest text of each column, so no padding shows. The missing ILD sample
    // takes the header's spelling -999.2500, not -999.25.
    EXPECT_NE(text.find("\n1669.875 123.45 -999.2500 8.5\n"), std::string::npos) << "the file's own NULL text";
}

TEST(LasWriter, WrappedTabbedAndNullLessFilesComeOutAsPlainTwoPointZeroData)
{
    // Wrapped data: each depth has a line of its own, its tabbed values follow on the next. A
    // reads as 1, 3, 5 and B as 2, 4, 6.
    const std::string text = "~Version\n VERS.  2.0 :\n WRAP.  YES : wrapped\n DLM .  TAB : tabs\n"
                             "~Well\n STRT.M  0 : START\n STOP.M  10 : STOP\n STEP.M 5.0 : STEP\n WELL. W :\n"
                             "~Curve\n DEPT.M :\n A. :\n B. :\n"
                             "~A\n0\n1\t2\n5\n3\t4\n10\n5\t6\n";
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult original = ScanLasHeader(text, "w.las", warnings);
    const LasData data = ParseLasData(text, original.header, "w.las", warnings);
    ASSERT_TRUE(warnings.empty());

    // The depths change: STRT, STOP and STEP follow them.
    const std::vector<double> depths = {0, 2.5, 5};
    const std::vector<double> b = {4, kMissingValue, 6};
    LasLogValues log;
    log.depths = depths;
    log.curves = {{"A", "", "", data.curves[0]}, {"B", "", "", b}};
    const std::string rewritten = Format(&original.header, log);
    // A shorter value is padded to the old width so that the colon stays put ("10" becomes "5 ",
    // "YES" becomes "NO "); the longer SPACE pushes it along. The NULL line is added at the end of
    // ~Well, since the file had none and B now has a missing sample.
    EXPECT_EQ(rewritten, "~Version\n VERS.  2.0 :\n WRAP.  NO  : wrapped\n DLM .  SPACE : tabs\n"
                         "~Well\n STRT.M  0 : START\n STOP.M  5  : STOP\n STEP.M 2.5 : STEP\n WELL. W :\n"
                         " NULL.                -999.25 : NULL VALUE\n"
                         "~Curve\n DEPT.M :\n A. :\n B. :\n"
                         "~A\n  0 1       4\n2.5 3 -999.25\n  5 5       6\n");
    const ReadBack back = Reread(rewritten);
    EXPECT_FALSE(back.header.wrapped);
    EXPECT_TRUE(SameBits(back.data.curves[1], b));
}

TEST(LasWriter, KeepsTheFilesLineBreaks)
{
    const std::vector<double> depths = {1, 2};
    LasLogValues log;
    log.depths = depths;
    log.curves = {{"GR", "", "", depths}};
    const std::string text = Format(nullptr, log, "\r\n");
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // A line ended by a bare \n would raise one count and not the other.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

} // namespace
