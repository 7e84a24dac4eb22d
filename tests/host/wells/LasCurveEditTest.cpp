// Removing or renaming one curve of a LAS text changes that curve and nothing else: the
// expected texts are written out by hand, byte for byte.
#include "host/wells/LasLogStorage.h"
#include "host/wells/LasWriter.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host;

namespace {

struct Parsed {
    LasHeaderResult header;
    LasData data;
    LasTokenSpans spans;
    std::vector<ProjectWarning> warnings;

    // The result points into this object and views the caller's text, so both must outlive it. The
    // text must be the one Parse was given, because the spans mark places in that text.
    LasSource Source(std::string_view text) const { return {&header.header, text, &data, &spans}; }
};

// A refused header marks the test as failed but does not stop it. Data and spans then stay as
// constructed, since rows can be read only with the header's curves.
Parsed Parse(std::string_view text)
{
    Parsed parsed;
    parsed.header = ScanLasHeader(text, "logs/w.las", parsed.warnings);
    EXPECT_TRUE(parsed.header.ok) << parsed.header.error;
    if (parsed.header.ok)
        parsed.data = ParseLasData(text, parsed.header.header, "logs/w.las", parsed.warnings, &parsed.spans);
    return parsed;
}

// Sets NULL and WRAP NO but defines no curve; the cases built on it add their own ~Curve and ~A.
const std::string kHeader = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n";

struct EditCase {
    const char* name;
    std::string before;
    const char* curve;
    const char* newName; // null: remove
    std::string after;
};

class LasCurveEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LasCurveEdit, ChangesTheCurveAndKeepsEveryOtherByte)
{
    const EditCase& c = GetParam();
    const Parsed parsed = Parse(c.before);
    std::string text;
    std::string error;
    const bool done = c.newName == nullptr ? RemoveLasCurve(parsed.Source(c.before), c.curve, text, error)
                                           : RenameLasCurve(parsed.Source(c.before), c.curve, c.newName, text, error);
    ASSERT_TRUE(done) << error;
    EXPECT_EQ(text, c.after);
    // What is left reads back: the other curves with their values.
    const Parsed back = Parse(text);
    // Catches a curve line and a column that no longer match: with two curves left in ~Curve and
    // three values still in a row, the parse would warn.
    EXPECT_TRUE(back.warnings.empty());
}

// The blanks or comma before a removed token go with it: "1.0  10.50 -3" becomes "1.0 -3", and
// "1,10.5,-3" becomes "1,-3". Tokens that stay keep their digits, so 10.500 is not shortened.
// Names match without regard to case ("gr" removes GR), and a name listed in the ~A title follows
// the edit. A longer new name does not use up the blanks after the unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LasCurveEdit,
    ::testing::Values(
        EditCase{"middle_curve_removed",
                 kHeader + "~Curve\n DEPT.M :\n GR.API : gamma\n SP.MV :\n~A\n1.0  10.50 -3\n2.0  11 -999.25\n",
                 "GR", nullptr, kHeader + "~Curve\n DEPT.M :\n SP.MV :\n~A\n1.0 -3\n2.0 -999.25\n"},
        EditCase{"last_curve_removed_with_crlf_and_comments",
                 "~V\r\n VERS. 2.0 :\r\n~C\r\n DEPT.M :\r\n GR.API :\r\n SP.MV :\r\n~A\r\n# note\r\n1  10.500  -3.0\r\n",
                 "SP", nullptr, "~V\r\n VERS. 2.0 :\r\n~C\r\n DEPT.M :\r\n GR.API :\r\n~A\r\n# note\r\n1  10.500\r\n"},
        EditCase{"comma_delimited",
                 "~V\n VERS. 2.0 :\n DLM. COMMA :\n~C\n DEPT.M :\n GR.API :\n SP.MV :\n~A\n1,10.5,-3\n2,11,-4\n",
                 "gr", nullptr, "~V\n VERS. 2.0 :\n DLM. COMMA :\n~C\n DEPT.M :\n SP.MV :\n~A\n1,-3\n2,-4\n"},
        EditCase{"title_lists_the_curves",
                 kHeader + "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n~A DEPT GR SP\n1 10 -3\n",
                 "SP", nullptr, kHeader + "~Curve\n DEPT.M :\n GR.API :\n~A DEPT GR\n1 10\n"},
        EditCase{"renamed_in_line_and_title",
                 kHeader + "~Curve\n DEPT.M :\n GR.API   : gamma\n SP.MV :\n~A DEPT GR SP\n1 10.50 -3\n",
                 "GR", "GR_2", kHeader + "~Curve\n DEPT.M :\n GR_2.API   : gamma\n SP.MV :\n~A DEPT GR_2 SP\n1 10.50 -3\n"},
        EditCase{"renamed_to_chinese", kHeader + "~Curve\n DEPT.M :\n GR.API :\n~A\n1 10\n", "GR", "伽马",
                 kHeader + "~Curve\n DEPT.M :\n 伽马.API :\n~A\n1 10\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A refusal returns false and leaves its reason in error. The clash is reported in the file's own
// spelling: a rename to "sp" is answered with SP.
TEST(LasCurveEditRefusal, NamesWhyNothingWasChanged)
{
    const std::string plain = kHeader + "~Curve\n DEPT.M :\n GR.API :\n SP.MV :\n~A\n1 10 -3\n";
    const std::string wrapped = "~V\n VERS. 2.0 :\n WRAP. YES :\n~C\n DEPT.M :\n GR.API :\n~A\n1\n10\n";
    const struct {
        std::string text;
        const char* curve;
        const char* newName;
        const char* reason;
    } cases[] = {
        {plain, "AC", nullptr, "no curve AC"},
        {plain, "DEPT", nullptr, "no curve DEPT"}, // the index is no curve to remove
        {plain, "GR", "sp", "there is a curve SP already"},
        {wrapped, "GR", nullptr, "a curve cannot be removed from a wrapped (WRAP YES) file"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.text);
        std::string text;
        std::string error;
        const bool done = c.newName == nullptr ? RemoveLasCurve(parsed.Source(c.text), c.curve, text, error)
                                               : RenameLasCurve(parsed.Source(c.text), c.curve, c.newName, text, error);
        EXPECT_FALSE(done) << c.curve;
        EXPECT_EQ(error, c.reason);
    }
    const Parsed parsed = Parse(plain);
    std::string text;
    std::string error;
    // A colon ends a mnemonic, so G:R would come back as G. The wording of this error is not
    // checked.
    EXPECT_FALSE(RenameLasCurve(parsed.Source(plain), "GR", "G:R", text, error)) << "a name that cannot read back";
}

// Every curve of the real files of the corpus, taken out with the spans of its own column
// and the one before it alone: the very text the spans of every column give.
TEST(LasCurveEdit, ARemovalNeedsTheSpansOfTwoColumnsOnly)
{
    int removed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(wells_test::CorpusFile(""))) {
        std::vector<ProjectWarning> warnings;
        const LasFileHeader file = entry.is_regular_file() ? ReadLasFile(entry.path(), "w.las", warnings) : LasFileHeader{};
        if (!file.ok || file.header.wrapped)
            continue;
        // Gives nothing when a row needs the full parse, such as a short or quoted one; the file
        // is then passed over.
        const std::optional<LasTokenSpans> all = ScanLasTokenSpans(file.text, file.header);
        if (!all)
            continue;
        SCOPED_TRACE(entry.path().string());
        // Both removals get this empty LasData, so their texts come from the header, the file's
        // text and the spans alone.
        const LasData none;
        // Starts at 1 because column 0 is the index, which cannot be removed.
        for (std::size_t c = 1; c < file.header.curves.size(); ++c) {
            const std::string& name = file.header.curves[c].name;
            const std::vector<bool> columns = LasRemovalSpans(file.header, name);
            const std::optional<LasTokenSpans> two = ScanLasTokenSpans(file.text, file.header, &columns);
            ASSERT_TRUE(two);
            std::string expected, text, error;
            // A removal may be refused here; the two ways must then agree on the refusal too.
            const bool removes = RemoveLasCurve({&file.header, file.text, &none, &*all}, name, expected, error);
            EXPECT_EQ(RemoveLasCurve({&file.header, file.text, &none, &*two}, name, text, error), removes) << name;
            EXPECT_EQ(text, expected) << name;
            removed += removes ? 1 : 0;
        }
    }
    // Without this floor the test would pass on a corpus where every file was skipped.
    EXPECT_GT(removed, 10);
}

} // namespace
