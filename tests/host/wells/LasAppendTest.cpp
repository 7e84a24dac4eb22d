// The one-pass edit that adds curves after the row ends the parse found gives the very text
// the scanned edit gives, or leaves the file to it: held against EditLas on every file of
// the corpus and the fuzzer's finds, and on hand-made layouts of ~A.
#include "host/MissingValue.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/LasWriter.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace host;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool clean = false;   // the rows read without a warning
    bool changed = false; // a value of the file's first curve was changed
    bool rowsKnown = false; // the parse found where each row ends
    LasAppendOutcome appended = LasAppendOutcome::NeedsSpans;
    bool edited = false;
    std::string appendText, editText, appendError, editError;
    LasEditEcho appendEcho, editEcho;
    std::size_t rowsStart = std::string::npos;
    std::string fileRows; // the file's text from its data on
    // The same from the depths alone, the numbers being the log's (a save's usual case).
    LasAppendOutcome fromTheLog = LasAppendOutcome::NeedsSpans;
    std::string fromTheLogText;
};

// The file read as a save reads it, with one curve added (values from the index, some
// missing), or with one value of the file's first curve changed as well: the one-pass edit
// from the row ends the parse found, and the scanned edit.
Outcome AddCurve(std::string_view text, bool changeAValue = false)
{
    Outcome outcome;
    std::vector<ProjectWarning> warnings;
    const LasHeaderResult scanned = ScanLasHeader(text, "test.las", warnings);
    if (!scanned.ok || scanned.header.curves.empty())
        return outcome;
    LasTokenSpans spans;
    std::vector<std::uint32_t> rowEnds;
    const LasData data = ParseLasData(text, scanned.header, "test.las", warnings, &spans, &rowEnds);
    outcome.clean = warnings.empty();
    outcome.rowsKnown = !rowEnds.empty();
    std::vector<std::vector<double>> curves = data.curves;
    if (changeAValue && !curves.empty() && !curves.front().empty()) {
        curves.front().front() = 12345.678;
        outcome.changed = true;
    }
    std::vector<double> added(data.depths->size());
    for (std::size_t r = 0; r < added.size(); ++r)
        added[r] = r % 7 == 3 ? kMissingValue : (*data.depths)[r] * 1.0372 + 0.25;
    LasLogValues log;
    log.depths = *data.depths;
    for (std::size_t c = 1; c < scanned.header.curves.size(); ++c)
        log.curves.push_back({scanned.header.curves[c].name, scanned.header.curves[c].unit,
                              scanned.header.curves[c].description, curves[c - 1]});
    log.curves.push_back({"GR_NEW", "API", "standardized", added});
    const LasSource source{&scanned.header, text, &data, &spans, outcome.clean ? &rowEnds : nullptr};
    if (!CanEditLas(source, log))
        return outcome;
    outcome.appended =
        AppendToLas(source, log, outcome.appendText, outcome.appendError, &outcome.appendEcho, &outcome.rowsStart);
    outcome.fileRows = std::string(text.substr(std::min(scanned.header.dataOffset, text.size())));
    outcome.edited = EditLas(source, log, outcome.editText, outcome.editError, &outcome.editEcho);
    if (!outcome.changed) {
        LasData depthsAlone;
        depthsAlone.depths = data.depths;
        LasSource fromTheLog = source;
        fromTheLog.data = &depthsAlone;
        fromTheLog.numbersAreTheLogs = true;
        std::string unused;
        outcome.fromTheLog = AppendToLas(fromTheLog, log, outcome.fromTheLogText, unused);
        EXPECT_FALSE(CanEditLas(fromTheLog, log)) << "the scanned edit needs the file's numbers";
    }
    return outcome;
}

void ExpectSameEdit(const Outcome& o)
{
    if (o.appended == LasAppendOutcome::NeedsSpans)
        return;
    ASSERT_EQ(o.appended == LasAppendOutcome::Written, o.edited) << o.appendError << " / " << o.editError;
    if (!o.edited) {
        EXPECT_EQ(o.appendError, o.editError);
        return;
    }
    EXPECT_EQ(o.appendText, o.editText);
    // From rowsStart on the text is the file's rows and ASCII numbers: no byte but theirs.
    ASSERT_LE(o.rowsStart, o.appendText.size());
    const auto nonAscii = [](std::string_view text) {
        std::string bytes;
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                bytes += c;
        return bytes;
    };
    EXPECT_EQ(nonAscii(std::string_view(o.appendText).substr(o.rowsStart)), nonAscii(o.fileRows));
    if (!o.changed) {
        EXPECT_EQ(o.fromTheLog, o.appended);
        EXPECT_EQ(o.fromTheLogText, o.appendText) << "from the depths alone";
    }
    EXPECT_EQ(o.appendEcho.exact, o.editEcho.exact);
    if (o.appendEcho.exact && o.editEcho.exact) {
        EXPECT_EQ(o.appendEcho.added, o.editEcho.added);
    }
}

TEST(LasAppend, GivesTheScannedEditsTextOnEveryFileOfTheCorpus)
{
    int written = 0;
    int left = 0;
    for (const fs::path& root : {fs::path(CURVESTD_TEST_DATA) / "las", fs::path(CURVESTD_TEST_DATA) / "fuzz-found"})
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md")
                continue;
            SCOPED_TRACE(entry.path().string());
            std::vector<ProjectWarning> warnings;
            const LasFileHeader file = ReadLasFile(entry.path(), "test.las", warnings);
            if (!file.ok)
                continue;
            for (const bool change : {false, true}) {
                const Outcome o = AddCurve(file.text, change);
                ExpectSameEdit(o);
                written += o.appended == LasAppendOutcome::Written;
                left += o.appended == LasAppendOutcome::NeedsSpans;
                if (o.changed) {
                    EXPECT_NE(o.appended, LasAppendOutcome::Written) << "a changed value needs its token";
                }
            }
        }
    EXPECT_GT(written, 20) << "the one-pass edit took too few of the corpus's files";
    EXPECT_GT(left, 20);
}

TEST(LasAppend, GivesTheScannedEditsTextOnEveryLayoutOfRows)
{
    const std::string head = "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\nNULL. -999.25 :\nSTRT.M 1 :\nSTOP.M 3 :\n"
                             "STEP.M 1 :\n~Curve\nDEPT.M : depth\nGR.API : gamma\nSP.MV : sp\n";
    const struct {
        const char* name;
        std::string text;
        LasAppendOutcome expected;
    } cases[] = {
        {"padded columns", head + "~A\n   1.0    52.5   -3.25\n   2.0   152.25  -13.5\n   3.0     2.5    7\n",
         LasAppendOutcome::Written},
        {"CRLF, comments and blank lines between rows",
         "~Version\r\nVERS. 2.0 :\r\n~Well\r\nNULL. -999.25 :\r\n~Curve\r\nDEPT.M :\r\nGR.API :\r\nSP.MV :\r\n"
         "~A DEPT GR SP\r\n1 2 3\r\n# a remark\r\n\r\n2 3 4\r\n3 4 -999.25   \r\n",
         LasAppendOutcome::Written},
        {"tabs", head + "~A\n1\t52.5\t-3.25\n2\t152.25\t-13.5\n3\t2.5\t7\n", LasAppendOutcome::Written},
        {"no line break at the end", head + "~A\n1 2 3\n2 3 4\n3 4 5", LasAppendOutcome::Written},
        {"text after the data", head + "~A\n1 2 3\n2 3 4\n3 4 5\n~Other\nsomething else\n",
         LasAppendOutcome::NeedsSpans}, // the parse warns of the section in ~A
        {"exponents", head + "~A\n1 2e+01 -3E-2\n2 3 4\n3 4 5\n", LasAppendOutcome::Written},
        {"no NULL", "~Version\nVERS. 2.0 :\n~Well\nSTRT.M 1 :\n~Curve\nDEPT.M :\nGR.API :\nSP.MV :\n~A\n1 2 3\n2 3 4\n3 4 5\n",
         LasAppendOutcome::Written},
        {"a quoted value", head + "~A\n1 \"2\" 3\n2 3 4\n3 4 5\n", LasAppendOutcome::NeedsSpans},
        {"run-on numbers", head + "~A\n1 2.5-3.25\n2 3 4\n3 4 5\n", LasAppendOutcome::NeedsSpans},
        {"a short row", head + "~A\n1 2\n2 3 4\n3 4 5\n", LasAppendOutcome::NeedsSpans},
        {"a row over two lines", head + "~A\n1 2\n3\n2 3 4\n3 4 5\n", LasAppendOutcome::NeedsSpans},
        {"commas", "~Version\nVERS. 2.0 :\nDLM. COMMA :\n~Curve\nDEPT.M :\nGR.API :\nSP.MV :\n~A\n1,2,3\n2,3,4\n",
         LasAppendOutcome::NeedsSpans},
        {"wrapped", "~Version\nVERS. 2.0 :\nWRAP. YES :\n~Curve\nDEPT.M :\nGR.API :\nSP.MV :\n~A\n1\n2 3\n2\n3 4\n",
         LasAppendOutcome::NeedsSpans},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = AddCurve(c.text);
        EXPECT_EQ(o.appended, c.expected);
        EXPECT_EQ(o.rowsKnown, c.expected == LasAppendOutcome::Written) << "where the parse found the row ends";
        ExpectSameEdit(o);
    }
}

} // namespace
