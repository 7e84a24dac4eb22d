// The decision aids as the program and the dialogs show them: on generated fields whose
// shifts are known (make-demo's truth.csv) the wells flagged are the shifted ones; on the real
// field small windows are flagged; 建议校正井 ticks the suggestion; the trend degree table
// shows --json's degrees. (The statistics view and the report: QcDialogTest.)
#include "../dialogs/DialogFixture.h"
#include "CliRunner.h"
#include "MarkerLayerScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "standardize/ReportAdvice.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"
#include "host/TextConvert.h"
#include "host/wells/ProjectFolder.h"

using namespace host;

namespace dialogtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace CurveStandardSpace;

// 16 wells, three of them shifted in GR by more than 3 noise levels of a well's median.
const char* const kShifts = "0,0,0,12,0,0,0,-10,0,0,0,6,0,0,0,0";

// Makes a fresh generated project in a sibling folder of the demo copy. Any folder left under that
// name is deleted first, so two callers sharing a name would replace each other's field. The
// helper returns a value, so it can only use EXPECT: a failed make-demo is recorded and the path
// is still returned.
fs::path TruthField(const std::string& name, const std::string& seed)
{
    const fs::path folder = CopyDemoProject().parent_path() / name;
    fs::remove_all(folder);
    const CliResult made = RunCli({"make-demo", folder.string(), "--wells", "16", "--samples", "2000", "--seed", seed,
                                   "--gr-shifts", kShifts});
    EXPECT_EQ(made.status, 0) << made.err;
    return folder;
}

// well -> GR shift, from truth.csv.
std::map<std::string, double> GrShifts(const fs::path& folder)
{
    std::map<std::string, double> shifts;
    std::ifstream in(folder / "truth.csv");
    std::string line;
    // The first line holds the column headings and is read only to be dropped.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        // Cells are split at every comma, and the name's first and last characters, its quotes,
        // are cut off: "W1" with quotes has 4 characters, so substr(1, 2) gives W1. The shift is
        // the fourth cell; shorter rows are passed over.
        if (cells.size() >= 4)
            shifts[cells[0].substr(1, cells[0].size() - 2)] = std::stod(cells[3]);
    }
    return shifts;
}

// Runs one method on GR over the same layer setup and returns the advice part of its JSON. The
// caller's options go last and decide the key wells, and whether the run only analyses or also
// corrects. A failed exit status is only recorded, so output that is not JSON then makes the parse
// throw and ends the test.
json Advice(const std::string& method, const fs::path& project, std::vector<std::string> options)
{
    std::vector<std::string> arguments = {method, project.string(), "--curve", "GR", "--grade", "1",
                                          "--thick", "标准层", "18", "--json"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliResult result = RunCliUnderLang("", arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out)["advice"];
}

// The scale of the P50 figure, which the test below uses as one noise level; kMissingValue when no
// figure has that name.
double P50Scale(const json& advice)
{
    for (const json& figure : advice["figures"])
        if (figure["name"] == "P50")
            return figure["scale"].get<double>();
    return kMissingValue;
}

// The truth is judged in three bands: beyond 3 noise levels a well must be flagged, within 1 it
// must not be, and between them nothing is asserted because either verdict is acceptable.
TEST(AdviceOnKnownShifts, EveryWellShiftedBeyondThreeNoiseLevelsIsFlaggedNoneWithinOne)
{
    for (const char* seed : {"3", "8"}) {
        const fs::path project = TruthField(std::string("truth-") + seed, seed);
        const std::map<std::string, double> shifts = GrShifts(project);
        // The map is keyed by name, so 16 entries also show that no two wells share one; shifts.at
        // below throws for a well the truth does not list.
        ASSERT_EQ(shifts.size(), 16u);
        for (const char* method : {"meanvar", "twopoint", "histogram"}) {
            SCOPED_TRACE(std::string(method) + " seed " + seed);
            const json advice = Advice(method, project, {"--key", "W1", "--analyse-only"});
            const double noise = P50Scale(advice);
            ASSERT_GT(noise, 0.0);
            // The bound also keeps the count of 3 valid: with noise under 2, three levels stay
            // under 6, so the smallest nonzero shift in kShifts, 6, still lies beyond them.
            ASSERT_LT(noise, 2.0) << "a well's median is known to a fraction of an API unit";
            int flagged = 0;
            for (const json& well : advice["wells"]) {
                const double shift = shifts.at(well["name"].get<std::string>());
                if (std::fabs(shift) > 3 * noise) {
                    EXPECT_EQ(well["verdict"], "建议校正") << well["name"] << " shifted " << shift;
                    // Counts wells by their true shift, not by their verdict, so the total also
                    // catches a shifted well that is absent from the advice.
                    ++flagged;
                } else if (std::fabs(shift) <= noise) {
                    EXPECT_NE(well["verdict"], "建议校正") << well["name"] << " " << well["decisive"];
                }
            }
            EXPECT_EQ(flagged, 3);
            EXPECT_TRUE(advice["without_neighbours"].empty());
        }
    }
}

TEST(AdviceOnKnownShifts, CorrectingTheSuggestedWellsMovesThemInAndNoneOut)
{
    const fs::path project = TruthField("truth-corrected", "3");
    const json before = Advice("twopoint", project, {"--key", "W1", "--analyse-only"});
    std::string suggested;
    // Joined as one comma-separated argument, the form --correct is given below.
    for (const json& name : before["suggested_corrected"])
        suggested += (suggested.empty() ? "" : ",") + name.get<std::string>();
    ASSERT_FALSE(suggested.empty());
    // The same project and key well as the first run, now with the suggested wells corrected. This
    // one result carries both the verdict before and the after_verdict, so the checks below need
    // nothing more from the first run.
    const json after = Advice("twopoint", project, {"--key", "W1", "--correct", suggested, "--yes"});
    for (const json& well : after["wells"]) {
        // Asked of every well, not just the corrected ones: a well left alone must not come out
        // flagged because the others moved.
        EXPECT_TRUE(well["after_verdict"].is_null()) << well["name"] << " " << well["after_decisive"];
        if (!well["verdict"].is_null()) {
            EXPECT_LT(well["after_decisive"].get<double>(), 1.5) << well["name"];
        }
    }
}

TEST(AdviceOnKnownShifts, KeyWellsThatDisagreeAreWarnedAboutBeforeTheyArePooled)
{
    const fs::path project = TruthField("truth-keys", "3");
    const std::vector<std::string> arguments = {"meanvar", project.string(), "--curve", "GR", "--grade", "1",
                                                "--thick", "标准层", "18", "--analyse-only", "--json"};
    std::vector<std::string> disagreeing = arguments;
    disagreeing.insert(disagreeing.end(), {"--key", "W1,文10-3"}); // shifted by 0 and 12
    const CliResult warned = RunCliUnderLang("", disagreeing);
    ASSERT_EQ(warned.status, 0) << "a warning, not a stop\n" << warned.err;
    EXPECT_NE(warned.err.find("分析将合并下列不一致的关键井：\n关键井W1与文10-3的均值相差"), std::string::npos) << warned.err;
    const json pooled = json::parse(warned.out)["advice"]["key_wells_disagree"];
    // Two key wells form one pair, hence one entry; the ASSERT also guards the index 0 below.
    ASSERT_EQ(pooled.size(), 1u);
    EXPECT_GT(pooled[0]["pooled_spread_ratio"].get<double>(), 1.2) << "pooled, they spread wider than either";

    std::vector<std::string> agreeing = arguments;
    agreeing.insert(agreeing.end(), {"--key", "W1,塔1"}); // both calibrated
    const CliResult quiet = RunCliUnderLang("", agreeing);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("不一致"), std::string::npos) << quiet.err;
    EXPECT_TRUE(json::parse(quiet.out)["advice"]["key_wells_disagree"].empty());
}

// On real logs: the windows too small to trust are flagged, with the fewest samples the
// project's settings ask for.
TEST(AdviceOnTheRealField, WindowsBelowTheSettingsFewestSamplesAreFlagged)
{
    const fs::path project = CopyFixtureProject("real-field");
    for (const long long fewest : {50LL, 120LL}) {
        fs::create_directories(project / ".curvestd");
        // The stream is a temporary, closed at the end of this statement, so the settings are on
        // disk before the program starts. Each pass overwrites the file of the one before.
        std::ofstream(project / ".curvestd" / "settings.json") << "{\"advice_min_samples\": " << fewest << "}";
        const CliResult result = RunCliUnderLang("", {"histogram", project.string(), "--curve", "GR", "--grade", "1",
                                                      "--layer", "McMurray", "--key", "00-06-07-079-01W5-0",
                                                      "--analyse-only", "--json"});
        ASSERT_EQ(result.status, 0) << result.err;
        const json document = json::parse(result.out);
        const json& advice = document["advice"];
        EXPECT_EQ(advice["settings"]["min_samples"], fewest);
        int flagged = 0;
        // One index walks both lists, which relies on advice and qc naming the wells in the same
        // order; the sample counts are compared first and would show a mismatch.
        for (std::size_t w = 0; w < advice["wells"].size(); ++w) {
            const json& well = advice["wells"][w];
            const long long samples = document["qc"]["wells"][w]["before"]["n"].get<long long>();
            EXPECT_EQ(well["samples"], samples);
            // A key well is exempt from this flag, but its enough_samples below still tells the
            // truth. With a limit of 120, a well of 80 samples is flagged unless it is key, and
            // enough_samples is false either way. Exactly 120 samples is enough.
            EXPECT_EQ(well["too_few_samples"].get<bool>(), !well["key_well"].get<bool>() && samples < fewest)
                << well["name"];
            EXPECT_EQ(well["key_criteria"]["enough_samples"].get<bool>(), samples >= fewest) << well["name"];
            flagged += well["too_few_samples"].get<bool>();
        }
        EXPECT_GT(flagged, fewest == 50 ? 5 : 15);
    }
}

// ---- the dialogs ------------------------------------------------------------------------

double Number(const json& value)
{
    // JSON null stands for a figure that could not be given; reading it as a double would throw,
    // so it becomes kMissingValue.
    return value.is_null() ? kMissingValue : value.get<double>();
}

// The text a grid cell should hold for a JSON value: null is an empty cell, a string is itself, a
// number goes through PlainNumberText.
std::string Shown(const json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<std::string>();
    return PlainNumberText(value.get<double>());
}

// A dialog test on a project folder.
class ProjectDialogTest : public DialogTest {
protected:
    ::testing::AssertionResult InstallProject(const fs::path& project)
    {
        // Returns an AssertionResult so that a test can stop with ASSERT_TRUE and still print why
        // the folder did not open. On success the store is moved into the fixture.
        ProjectOpenResult opened = OpenProjectFolder(project);
        if (opened.store == nullptr)
            return ::testing::AssertionFailure() << opened.error;
        Install(std::move(opened.store));
        return ::testing::AssertionSuccess();
    }
};

class AdviceButtonTest : public ProjectDialogTest {};

TEST_F(AdviceButtonTest, OneClickTicksExactlyTheSuggestedWellsAsCorrected)
{
    const fs::path project = TruthField("truth-button", "3");
    const json advice = Advice("twopoint", project, {"--key", "W1", "--analyse-only"});
    ASSERT_TRUE(InstallProject(project));
    const auto dialog = Open<CStandardTwoPointDlg>();
    CDialogScript script = CDialogScript::Of(*dialog);
    ChooseGrOverTheMarker(script);
    FlagTheFirstAsKeyAndTheRestCorrected(script);
    script.Click(kButtonSuggestedCorrected);

    std::vector<std::string> suggested;
    for (const json& name : advice["suggested_corrected"])
        suggested.push_back(name.get<std::string>());
    ASSERT_EQ(suggested.size(), 3u);
    IGridCtrl& grid = script.Grid(kGridWell);
    EXPECT_EQ(grid.GetItemText(1, 2), kGridTrue) << "the key well stays";
    // Row 1 is the key well, so the check starts at 2. Of the other 15 wells, 3 must be ticked and
    // 12 clear, so wells outside the suggestion are checked too.
    for (int row = 2; row < grid.GetRowCount(); ++row) {
        const std::string name = grid.GetItemText(row, 0);
        const bool wanted = std::find(suggested.begin(), suggested.end(), name) != suggested.end();
        EXPECT_EQ(grid.GetItemText(row, 3), wanted ? kGridTrue : kGridFalse) << name;
    }
}

class TrendDegreeAdviceTest : public ProjectDialogTest {};

TEST_F(TrendDegreeAdviceTest, TheDegreeTableShowsTheJsonsDegreesAndAgreesWithTheFit)
{
    const fs::path project = CopyDemoProject();
    const json advice = Advice("trend", project, {"--feature", "mean", "--degree", "2", "--analyse-only"});
    ASSERT_FALSE(advice["degrees"].empty());
    ASSERT_TRUE(InstallProject(project));
    const auto dialog = Open<CStandardTrendSurfaceDlg>();
    CDialogScript script = CDialogScript::Of(*dialog);
    ChooseGrOverTheMarker(script);
    script.PickRadio(kRadioValueMean);
    script.ClickCheckCell(kGridDegree, 2, CStandardTrendSurfaceDlg::kDegreeSelectColumn);
    script.Click(kButtonAnalyse);

    using D = CStandardTrendSurfaceDlg;
    IGridCtrl& degrees = script.Grid(kGridDegree);
    const std::vector<std::string> keys = {"leave_one_out", "leave_one_out_error", "fit", "r2", "p_value"};
    for (const json& figures : advice["degrees"]) {
        const int row = figures["degree"].get<int>();
        // The JSON may list more degrees than the table has rows; those have no cell to compare.
        if (row >= degrees.GetRowCount())
            continue;
        // The first four keys sit in consecutive columns. The loop stops before p_value, which has
        // its own text format and is compared apart at offset 4; offset 5 holds the
        // recommendation.
        for (std::size_t k = 0; k + 1 < keys.size(); ++k)
            EXPECT_EQ(degrees.GetItemText(row, D::kDegreeAdviceColumn + static_cast<int>(k)), Shown(figures[keys[k]]))
                << "degree " << row << " " << keys[k];
        EXPECT_EQ(degrees.GetItemText(row, D::kDegreeAdviceColumn + 4), PValueText(Number(figures["p_value"])));
        EXPECT_EQ(degrees.GetItemText(row, D::kDegreeAdviceColumn + 5), figures["recommended"].get<bool>() ? "推荐" : "");
    }
    // 12 wells carry no degree 6 (28 terms): a row added for it stays empty, the
    // recommendation stays where it was.
    const auto recommended = [&] {
        // Gives the first marked row, which is also its degree, or 0 when none is marked, since
        // row 0 is never searched.
        for (int row = 1; row < degrees.GetRowCount(); ++row)
            if (!degrees.GetItemText(row, D::kDegreeAdviceColumn + 5).empty())
                return row;
        return 0;
    };
    const int before = recommended();
    EXPECT_EQ(before, advice["recommended_degree"].get<int>());
    script.Click(kButtonAdd);
    // Seven rows are row 0 and degrees 1 to 6, so the added row is row 6. Degree d needs
    // (d+1)(d+2)/2 terms, 7*8/2 = 28 here, more than the wells can determine.
    ASSERT_EQ(degrees.GetRowCount(), 7);
    EXPECT_EQ(degrees.GetItemText(6, D::kDegreeAdviceColumn), "");
    EXPECT_EQ(recommended(), before);
    script.Click(kButtonDelete);
    EXPECT_EQ(recommended(), before);
    // The trend fit of the analysed degree is the advice's goodness of fit for it.
    const double fit = TryParseDouble(degrees.GetItemText(2, D::kDegreeFitColumn)).value_or(kMissingValue);
    // Index 1 is degree 2 because the list starts at degree 1. The cell was read back from text,
    // hence a tolerance and not equality.
    EXPECT_NEAR(fit, advice["degrees"][1]["fit"].get<double>(), 1e-4) << "as the table rounds it";
}

} // namespace
} // namespace dialogtest
