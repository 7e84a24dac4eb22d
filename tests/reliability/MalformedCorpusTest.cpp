// Every bad input of tests/data/malformed, put into an otherwise sound project: `info`
// and a histogram analysis end with status 0 or 1 (never a signal), name the file and
// line of the fault and what is wrong, and change nothing; a standardization writes what it can and the
// project still opens afterwards.
#include "ReliabilitySupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace reliability {
namespace {

using nlohmann::json;

// Clean and Warns both expect status 0 from info and differ only in the warnings it lists. Refused
// expects status 1, gives no summary and so skips the standardization.
enum class Outcome {
    Clean,   // the project opens without any warning
    Warns,   // it opens with a warning naming the file (and the line)
    Refused, // it does not open; the error names the file
};

// An aggregate filled by position, so a Clean row can stop after its outcome and take the defaults
// for the rest. A new member belongs at the end or every row shifts.
struct MalformedCase {
    const char* input; // under tests/data/malformed; its folder says which file of the project it is
    Outcome outcome;
    const char* file = ""; // the project file the message names
    // Without a line, the JSON check leaves the warning's line untested, and the text looked for
    // on stderr goes straight from file to message.
    std::optional<long> line = std::nullopt;
    const char* message = ""; // how the message begins, as the user reads it after file and line
};

// Each row becomes one test. The messages are beginnings, not whole texts, so a warning may go on
// after the quoted part; its wording up to there must match exactly, including the numbers and the
// quoted data.
const MalformedCase kCases[] = {
    {"las/truncated-in-data.las", Outcome::Warns, "logs/W1.las", 18,
     "~A: 2 values where ~C defines 3 curves; read as missing: \"1003.0  58.\""},
    {"las/binary-garbage.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "not a LAS file: line 1 is not a section title"},
    {"las/lidar-binary.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "not a text file (control character 0x00 at byte 4); the file gives its well no log"},
    {"las/no-curve-section.las", Outcome::Warns, "logs/W1.las", 10,
     "no ~C section: 3 columns named DEPT and UNKNOWN"},
    {"las/curve-data-count-mismatch.las", Outcome::Warns, "logs/W1.las", 16,
     "~A: 4 values where ~C defines 3 curves; read as missing: \"1001.0  55.5  -21.0  7.0\""},
    {"las/run-on-numbers.las", Outcome::Warns, "logs/W1.las", 16,
     "~A: two values run together, read apart at the sign: \"55.500-21.000\""},
    {"las/comma-decimal-marks.las", Outcome::Clean},
    {"las/nul-bytes.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "not a text file (control character 0x00 at byte 314); the file gives its well no log"},
    {"las/undecodable-bytes.las", Outcome::Clean},
    {"las/trailing-dos-eof-mark.las", Outcome::Clean},
    {"las/null-equals-a-depth.las", Outcome::Clean},
    {"las/duplicate-data-section.las", Outcome::Warns, "logs/W1.las", 21,
     "a section after ~A ends the data; the rest of the file is ignored: \"~A\""},
    {"las/header-only.las", Outcome::Warns, "logs/W1.las", 13,
     "no ~A section: the curves have no samples"},
    {"las/empty-file.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "not a LAS file: no \"~\" section; the file gives its well no log"},
    {"las/wrapped-data-ending-mid-step.las", Outcome::Warns, "logs/W1.las", 17,
     "the data end inside a wrapped depth step: 2 of 3 values; the rest read as missing"},
    {"las/utf16-odd-byte-count.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "not valid UTF-16LE with BOM text; the file gives its well no log"},
    {"las/numbers-out-of-range.las", Outcome::Warns, "logs/W1.las", 15,
     "~A: non-numeric value \"1e999\"; read as missing"},
    {"las/version-3-data-sets.las", Outcome::Warns, "logs/W1.las", std::nullopt,
     "LAS 3.0 with data sections beyond one ~A is not supported (line 8: \"~Log_Definition\")"},
    {"las/duplicate-curve-names.las", Outcome::Warns, "logs/W1.las", 13,
     "curve GR repeated (first on line 12); this one is read as GR:1"},
    {"las/no-version-section.las", Outcome::Clean},
    {"las/mixed-line-breaks.las", Outcome::Clean},
    {"las/section-title-without-name.las", Outcome::Clean},
    {"las/header-line-without-period.las", Outcome::Warns, "logs/W1.las", 12,
     "~C: not a curve definition, ignored: \"GR API GAMMA RAY\""},
    {"las/index-not-a-number.las", Outcome::Warns, "logs/W1.las", 16,
     "~A: non-numeric value \"abc\"; read as missing"},
    {"las/data-before-curve-section.las", Outcome::Warns, "logs/W1.las", 17,
     "a section after ~A ends the data; the rest of the file is ignored: \"~Curve information\""},
    {"wells/unbalanced-quotes.csv", Outcome::Warns, "wells.csv", 4,
     "quoted field not closed before the end of the file"},
    {"wells/missing-columns.csv", Outcome::Warns, "wells.csv", 2,
     "well \"W1\" has only one coordinate; the well has no position"},
    {"wells/non-numeric-coordinates.csv", Outcome::Warns, "wells.csv", 2,
     "well \"W1\": coordinate \"abc\" is not a usable number"},
    {"wells/duplicate-well-names.csv", Outcome::Warns, "wells.csv", 4,
     "well \"W1\" is listed again; this row is ignored"},
    {"wells/bom-and-crlf.csv", Outcome::Clean},
    {"wells/empty-file.csv", Outcome::Refused, "wells.csv", std::nullopt,
     "empty; it needs a header row well,x,y"},
    {"wells/no-well-column.csv", Outcome::Refused, "wells.csv", std::nullopt,
     "no \"well\" column in the header row"},
    {"wells/nul-bytes.csv", Outcome::Refused, "wells.csv", std::nullopt,
     "not a text file (control character 0x00 at byte 24)"},
    {"tops/unknown-wells.csv", Outcome::Warns, "tops.csv", 5,
     "well \"Ghost\" is not in wells.csv; its picks are ignored"},
    {"tops/bad-grades-and-depths.csv", Outcome::Warns, "tops.csv", 5,
     "grade \"6\" is not 1..5 or 一级..五级; ignored"},
    {"strata/unknown-grade.csv", Outcome::Warns, "strata.csv", 3,
     "grade \"9\" is not 1..5 or 一级..五级; ignored"},
    {"curve_types/no-name-column.csv", Outcome::Warns, "curve_types.csv", std::nullopt,
     "no \"name\" column in the header row; the curve types are those of the logs"},
    {"projects/missing-wells-csv", Outcome::Refused, "wells.csv", std::nullopt,
     "not found; a project folder needs wells.csv"},
    {"projects/log-names-no-well", Outcome::Warns, "logs/Stray.las", std::nullopt,
     "belongs to no well of wells.csv (WELL \"Nobody\", file name \"Stray\"); the file is ignored"},
    {"projects/two-logs-for-one-well", Outcome::Warns, "logs/W2.las", std::nullopt,
     "belongs to well \"W2\" as logs/W2-copy.las does (this file by WELL); neither file is used"},
    {"projects/logs-is-a-file", Outcome::Warns, "logs", std::nullopt,
     "not a folder; the wells have no logs"},
    {"projects/wells-csv-is-a-folder", Outcome::Refused, "wells.csv", std::nullopt,
     "not a regular file (a folder)"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MalformedCase. Without it a failing case would be shown as raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.input;
}

const fs::path kCorpus = fs::path(CURVESTD_TEST_DATA) / "malformed";

// The case replaces one file of the sound project, or is the whole folder.
void MakeProject(const fs::path& project, const std::string& input)
{
    // The project folder must not exist yet, but its parent must: the recursive copy creates the
    // last level itself.
    const fs::path source = kCorpus / input;
    if (input.starts_with("projects/")) {
        fs::copy(source, project, fs::copy_options::recursive);
        return;
    }
    // The sound files come first and the bad one then replaces one of them, so any warning can
    // only come from the file under test.
    MakeSoundProject(project);
    // The folder part of the input picks the target: "las/nul-bytes.las" gives "las" and lands on
    // logs/W1.las, while "tops/unknown-wells.csv" gives "tops" and lands on tops.csv.
    const std::string table = fs::path(input).parent_path().string();
    const fs::path target = table == "las" ? project / "logs" / "W1.las" : project / (table + ".csv");
    // The target has just been written by MakeSoundProject, and copy_file fails on an existing
    // file unless told to overwrite it.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
}

// "file:line: message" as stderr shows it.
std::string Said(const MalformedCase& c)
{
    const std::string located = c.line ? c.file + (":" + std::to_string(*c.line)) : std::string(c.file);
    return located + ": " + c.message;
}

// Runs the program on one project, step by step. CheckInfo goes first because its summary tells
// the other two checks which curve and layer they can ask for. The output of the runs goes to the
// scratch folder, outside the project, so that it does not show up as a change there.
class MalformedInput {
public:
    MalformedInput(const fs::path& project, const fs::path& scratch) : project_(project), scratch_(scratch) {}

    // Returns the project's `info --json` when it opens.
    std::optional<json> CheckInfo(const MalformedCase& c)
    {
        const ProcessResult info = RunCurvestd({"info", project_.string(), "--json"}, scratch_);
        // A signal or an odd status ends the check here, since the output of such a run need not
        // be JSON.
        if (!ExpectStatus(info, c.outcome == Outcome::Refused ? 1 : 0, "info"))
            return std::nullopt;
        if (c.outcome == Outcome::Refused) {
            // A search anywhere in stderr, so text before the file name does not matter. The line
            // is left out, as no refused case of the table has one.
            EXPECT_NE(info.err.find(std::string(c.file) + ": " + c.message), std::string::npos)
                << "info does not say " << c.file << ": " << c.message << "\n" << info.err;
            return std::nullopt;
        }
        const json summary = json::parse(info.out);
        const json& warnings = summary.at("warnings");
        if (c.outcome == Outcome::Clean) {
            EXPECT_TRUE(warnings.empty()) << warnings.dump(1);
        } else {
            // One matching warning is enough; the same fault may cause others. The test for c.line
            // comes before the look at "line" because at() throws on a missing key, and a warning
            // about a whole file need not have one.
            const bool named = std::any_of(warnings.begin(), warnings.end(), [&](const json& w) {
                return w.at("file") == c.file && (!c.line || w.at("line") == *c.line) &&
                       w.at("message").get<std::string>().starts_with(c.message);
            });
            EXPECT_TRUE(named) << "no warning says " << Said(c) << "\n" << warnings.dump(1);
        }
        // Reached even when the warnings were not as expected, because EXPECT does not return. The
        // later checks then still run and report their own findings.
        return summary;
    }

    void CheckAnalysis(const MalformedCase& c, const std::optional<json>& summary)
    {
        const ProcessResult run = RunCurvestd(HistogramArguments(summary, true), scratch_);
        // A refused project must give 1. For the others 0 and 1 are both accepted, since a damaged
        // log or table may leave the analysis without the data it needs.
        if (!ExpectStatus(run, c.outcome == Outcome::Refused ? 1 : std::optional<int>(), "histogram"))
            return;
        // Here the fault is looked for in the stderr text with its line number, not in JSON, so
        // both ways of reporting are covered.
        if (c.outcome != Outcome::Clean) {
            EXPECT_NE(run.err.find(Said(c)), std::string::npos) << "histogram does not say " << Said(c) << "\n" << run.err;
        }
    }

    // Standardizing writes the result into the wells it can; the project opens as before
    // and every well said to be written holds the result as long as its source curve.
    void CheckStandardization(const std::optional<json>& summary)
    {
        const ProcessResult run = RunCurvestd(HistogramArguments(summary, false), scratch_);
        // Status 1 is an allowed end, but then there is no result to compare.
        if (!ExpectStatus(run, std::nullopt, "standardization") || !run.status || *run.status != 0)
            return;
        const json result = json::parse(run.out);
        const ProcessResult info = RunCurvestd({"info", project_.string(), "--json"}, scratch_);
        // ASSERT returns from this method only; the caller goes on.
        ASSERT_EQ(info.status, std::optional<int>(0)) << Describe(info);
        const json after = json::parse(info.out);
        for (const json& well : result.at("wells")) {
            // A well that was not written makes no promise about its curves.
            if (!well.at("written").get<bool>())
                continue;
            // Wells are matched by name and not by position, so the two outputs may list them in
            // different order.
            const json* curves = nullptr;
            for (const json& w : after.at("wells"))
                if (w.at("name") == well.at("name"))
                    curves = &w.at("curves");
            ASSERT_NE(curves, nullptr) << well.dump();
            // Gives -1 for a curve the well does not have. If the result curve is missing while
            // its source has 6 samples, the comparison is -1 against 6 and fails.
            const auto samplesOf = [&](const json& name) {
                for (const json& curve : *curves)
                    if (curve.at("name") == name)
                        return curve.at("samples").get<int>();
                return -1;
            };
            // The names of result and source hold for the whole run, while the sample counts are
            // taken from this one well as info reads it back from disk.
            EXPECT_EQ(samplesOf(result.at("result")), samplesOf(result.at("curve")))
                << "well " << well.at("name") << " after writing:\n" << curves->dump(1);
        }
    }

private:
    // Any status when none is expected, but 0 or 1 always: never a signal nor a usage error.
    static bool ExpectStatus(const ProcessResult& run, std::optional<int> expected, const char* what)
    {
        // The status is empty when a signal ended the run, so a crash fails here as surely as a
        // status of 2 or 127.
        const bool zeroOrOne = run.status && (*run.status == 0 || *run.status == 1);
        EXPECT_TRUE(zeroOrOne) << what << ": " << Describe(run);
        if (expected) {
            EXPECT_EQ(run.status, expected) << what << ": " << Describe(run);
        }
        // Tells the caller only that the program ended in an orderly way. A 0 where 1 was expected
        // is recorded as a failure above but still returns true.
        return zeroOrOne;
    }

    // GR with key well W2 over K1 when the project offers them; else what a user has left.
    std::vector<std::string> HistogramArguments(const std::optional<json>& summary, bool analyseOnly) const
    {
        // W2 is the key well because the cases that replace a log replace that of W1, which leaves
        // the key well's data intact.
        std::vector<std::string> arguments{"histogram", project_.string(), "--key", "W2", "--json"};
        // Without a summary GR is not asked for, and the program has to cope without --curve.
        const bool hasGr = summary && std::count(summary->at("curve_types").begin(), summary->at("curve_types").end(),
                                                 json("GR")) > 0;
        if (hasGr)
            arguments.insert(arguments.end(), {"--curve", "GR"});
        // The opposite default to the curve: without a summary the layer is still given. It is
        // left out only when the summary shows that grade 1 has no K1, as a damaged tops table may
        // cause.
        if (!summary || std::count(summary->at("strata").at("1").begin(), summary->at("strata").at("1").end(),
                                   json("K1")) > 0)
            arguments.insert(arguments.end(), {"--grade", "1", "--layer", "K1"});
        // The one difference between the run that must change nothing and the run that writes.
        arguments.push_back(analyseOnly ? "--analyse-only" : "--yes");
        return arguments;
    }

    fs::path project_;
    fs::path scratch_;
};

// The shared course of a case, for corpus files and generated ones. The snapshot is taken after
// make and before the first run, and compared before the standardization, which is meant to change
// the project. The make function gets a path that does not exist yet, inside a scratch folder that
// does.
void CheckCase(const MalformedCase& c, const std::function<void(const fs::path&)>& make)
{
    ScratchFolder scratch("corpus");
    const fs::path project = scratch.Path() / "project";
    make(project);
    const FolderSnapshot before = Snapshot(project);
    MalformedInput input(project, scratch.Path());
    const std::optional<json> summary = input.CheckInfo(c);
    input.CheckAnalysis(c, summary);
    EXPECT_EQ(Differences(before, Snapshot(project)), "") << "reading and analysing changed the project";
    // A refused project has no summary, and there is nothing to standardize in it.
    if (summary)
        input.CheckStandardization(summary);
}

class MalformedCorpusTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCorpusTest, EndsCleanlyNamesTheFaultAndChangesNothing)
{
    const MalformedCase& c = GetParam();
    // Stops with the name of the input when a row of the table has no file behind it, before the
    // copy would throw.
    ASSERT_TRUE(fs::exists(kCorpus / c.input)) << c.input;
    CheckCase(c, [&](const fs::path& project) { MakeProject(project, c.input); });
}

// GoogleTest takes only letters, digits and underscores in a test name, so "las/nul-bytes.las"
// becomes "las_nul_bytes_las". Names must also be unique: two inputs that differ only in
// punctuation, such as a-b and a_b, would collide.
std::string CaseName(const ::testing::TestParamInfo<MalformedCase>& info)
{
    std::string name = info.param.input;
    // The cast matters for bytes above 0x7f: isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, MalformedCorpusTest, ::testing::ValuesIn(kCases), CaseName);

// Checks from disk to table; the existence check in the parameterized test covers the other
// direction. Together they keep the table and the folder in step.
TEST(MalformedCorpusListTest, EveryInputOfTheCorpusHasACase)
{
    std::vector<std::string> listed;
    for (const MalformedCase& c : kCases)
        listed.emplace_back(c.input);
    for (const auto& table : fs::directory_iterator(kCorpus)) {
        // A plain file next to the subfolders is not an input and needs no case.
        if (!table.is_directory())
            continue;
        // Does not descend further, so an entry of projects/ counts as one input, such as
        // "projects/logs-is-a-file", whatever it contains.
        for (const auto& entry : fs::directory_iterator(table.path())) {
            // The generic form uses forward slashes, as the table does.
            const std::string input = fs::relative(entry.path(), kCorpus).generic_string();
            EXPECT_NE(std::find(listed.begin(), listed.end(), input), listed.end()) << input << " has no case";
        }
    }
}

// Too big to keep in the repository: one data line of 10 MB.
TEST(MalformedGeneratedTest, TenMegabyteDataLine)
{
    const MalformedCase c{"(generated)", Outcome::Warns, "logs/W1.las", 12,
     "~A: 2000000 values where ~C defines 3 curves"};
    CheckCase(c, [](const fs::path& project) {
        MakeSoundProject(project);
        std::string las = GoodLas("W1");
        std::string line = "1000.0";
        line.reserve(10'000'000 + 16);
        // Starts at 6 characters and grows by 5. After 1,999,999 rounds it has 10,000,001
        // characters and the loop ends; with the depth in front that makes the 2,000,000 values of
        // the expected message.
        while (line.size() < 10'000'000)
            line += " 12.5";
        // 19 is the length of the text searched for, so the whole first row is swapped and its
        // line break stays. A change to that row in GoodLas must be made here too.
        las.replace(las.find("1000.0  50.0  -20.0"), 19, line);
        WriteBytes(project / "logs" / "W1.las", las);
    });
}

} // namespace
} // namespace reliability
