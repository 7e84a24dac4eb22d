// curvestd histogram and meanvar end to end on a copy of the demo field, checked against
// the generator's truth file and against the curves read back from the project folder.
#include "CliRunner.h"
#include "CurveWindow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "host/wells/ProjectFolder.h"
#include "host/wells/WellData.h"

using namespace host;

using nlohmann::json;

namespace {

// Reads in binary so byte comparisons and the checks for a BOM or a PNG signature see the file as
// it is on disk. A file that cannot be opened gives an empty string and no error, so a caller that
// needs the file must check the content too.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the project's logs, by name: to see that nothing was written.
std::map<std::string, std::string> Logs(const std::filesystem::path& project)
{
    // Comparing two of these maps with == compares the file names and the bytes of each file, so a
    // file added, removed or altered makes them differ. Only the logs folder itself is read; files
    // beside it, such as curve_types.csv, need their own check.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(project / "logs"))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// gr_shift per well from truth.csv (names are quoted, numbers are not).
std::map<std::string, double> GrShifts(const std::filesystem::path& project)
{
    std::map<std::string, double> shifts;
    std::istringstream lines(ReadFile(project / "truth.csv"));
    std::string line;
    // The first line holds the headings and is dropped; std::stod would throw on it.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // The name ends at its closing quote followed by a comma, so a comma inside the name does
        // no harm. For "W5",100,200,3.5 the quote is at index 3: the name is the two characters
        // from index 1, and the fields start at index 5.
        const std::size_t nameEnd = line.find("\",");
        std::istringstream fields(line.substr(nameEnd + 2));
        std::string x, y, gr;
        // x and y are read only to get past them; the third number is the shift.
        std::getline(fields, x, ',');
        std::getline(fields, y, ',');
        std::getline(fields, gr, ',');
        shifts[line.substr(1, nameEnd - 1)] = std::stod(gr);
    }
    return shifts;
}

// The default selection of these tests: one key well and a window of 18 below the top of 标准层.
// --thick takes two values, the layer and its thickness. Changing it changes the windows, and so
// the numbers, of every test that calls Command without a window of its own.
const std::vector<std::string> kMarkerWindow = {"--curve", "GR", "--key", "W1", "--grade", "1",
                                                "--thick", "标准层",  "18"};

std::vector<std::string> Command(const char* method, const std::filesystem::path& project,
                                 std::vector<std::string> extra = {},
                                 const std::vector<std::string>& window = kMarkerWindow)
{
    // The order is method, project, window, extras. Extras are added to the window and do not
    // replace any of its options, so a case that needs another grade or thickness has to pass a
    // whole window instead.
    std::vector<std::string> arguments = {method, project.string()};
    arguments.insert(arguments.end(), window.begin(), window.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// The correction has to undo the shift the generator put in, so it is compared with the shift's
// negative. A histogram places a peak no finer than its bins: (140 - 90) / 25 = 2, hence the
// tolerance. A well shifted by 6 may get anything from -8 to -4.
TEST(HistogramCommand, CorrectionsRecoverTheKnownShiftsWithinOneBin)
{
    const auto project = CopyDemoProject();
    // Bounds 90..140 in 25 intervals: bins 2 wide.
    const CliResult run =
        RunCli(Command("histogram", project, {"--min", "90", "--max", "140", "--bins", "25", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["method"], "histogram");
    EXPECT_EQ(doc["curve"], "GR");
    // No --result is given, so this is the default name: the curve's name with _标准化 added.
    EXPECT_EQ(doc["result"], "GR_标准化");
    const auto shifts = GrShifts(project);
    // Equal sizes are asserted first, and shifts.at below throws on a name truth.csv does not
    // have. operator[] would quietly insert a shift of 0 instead.
    ASSERT_EQ(doc["wells"].size(), shifts.size());
    for (const json& well : doc["wells"]) {
        const std::string name = well["name"];
        // Without --correct, the wells that are not key wells are all corrected.
        EXPECT_EQ(well["role"], name == "W1" ? "key" : "corrected");
        ASSERT_TRUE(well["value"].is_number()) << name;
        EXPECT_NEAR(well["value"].get<double>(), -shifts.at(name), 2.0) << name;
        EXPECT_TRUE(well["written"]) << name;
    }

    // The written curve is the whole source curve shifted by the table's correction.
    ProjectOpenResult reopened = OpenProjectFolder(project);
    ASSERT_TRUE(reopened.store) << reopened.error;
    // The index relies on the order of the wells in the JSON; the name check on the next line
    // stops the test if that order changes, before the wrong correction is applied to W5.
    const json& w5 = doc["wells"][9];
    ASSERT_EQ(w5["name"], "W5");
    CWellLog* log = reopened.store->GetWellLog("W5");
    const CWellLogColumn* source = log->GetColumn("GR");
    const CWellLogColumn* result = log->GetColumn("GR_标准化");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetCount(), source->GetCount());
    // Missing samples must pass through unchanged. Adding the correction to the missing marker
    // would turn it into a number that reads like a real sample.
    for (int i = 0; i < source->GetCount(); ++i) {
        const double v = source->GetDataBuf()[i];
        EXPECT_DOUBLE_EQ(result->GetDataBuf()[i], IsMissingValue(v) ? v : v + w5["value"].get<double>()) << i;
    }
    std::vector<std::string> types;
    // The run also registers the result name as a curve type, at the end of the list.
    reopened.store->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_EQ(types.back(), "GR_标准化");
}

// The moments are computed again from the files after the run, inside the windows the JSON
// reports. The test therefore checks the curves that were written and not only the numbers the
// command printed.
TEST(MeanVarianceCommand, MapsEveryCorrectedWindowOntoTheKeyWells)
{
    const auto project = CopyDemoProject();
    const CliResult run = RunCli(Command("meanvar", project, {"--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    ProjectOpenResult reopened = OpenProjectFolder(project);
    ASSERT_TRUE(reopened.store) << reopened.error;
    CWellDataManager& store = *reopened.store;
    const json& key = doc["wells"][0];
    const Moments target = WindowMoments(store, "W1", "GR", key["top"], key["bottom"]);
    // Guards the comparisons below: a window that caught few or no samples would give a target
    // that proves little.
    ASSERT_GT(target.count, 100);
    EXPECT_NEAR(key["value"].get<double>(), target.mean, 1e-9);
    int corrected = 0;
    for (const json& well : doc["wells"]) {
        if (well["role"] != "corrected")
            continue;
        // An assertion, because the lines below look up the result curve, which exists only in a
        // written well.
        ASSERT_TRUE(well["written"]) << well["name"];
        // The result is measured in the corrected well's own window, since that is where its
        // statistics were taken. Mean and deviation must both meet the key well's; a plain shift
        // would move the mean and leave the deviation as it was.
        const Moments m = WindowMoments(store, well["name"], "GR_标准化", well["top"], well["bottom"]);
        EXPECT_NEAR(m.mean, target.mean, 1e-9) << well["name"];
        EXPECT_NEAR(m.deviation, target.deviation, 1e-9) << well["name"];
        EXPECT_EQ(store.GetWellLog(well["name"].get<std::string>())->GetColumn("GR_标准化")->GetDescription(),
                  "GR mean-variance standardization");
        ++corrected;
    }
    // Counts the wells that got past the role check above. Without it, a run that corrected
    // nothing would skip the whole loop body and still pass.
    EXPECT_EQ(corrected, 11);
}

// Two percentiles fix a straight line. If a well has 60 and 120 at 10 % and 90 % and the reference
// is 70 and 140, then 60 must become 70 and 120 must become 140. The percentiles of the written
// curve, taken in the same window, then equal the reference.
TEST(TwoPointCommand, EveryCorrectedWellsPercentilesBecomeTheReference)
{
    const auto project = CopyDemoProject();
    const CliResult run = RunCli(Command("twopoint", project, {"--low", "10", "--high", "90", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["method"], "twopoint");
    EXPECT_EQ(doc["result"], "GR_标准化");
    // fit and r2 have to be there with a null value. doc is const, so looking up a name does not
    // add it as it would on a json that can be changed.
    EXPECT_TRUE(doc["fit"].is_null());
    EXPECT_TRUE(doc["r2"].is_null());
    ProjectOpenResult reopened = OpenProjectFolder(project);
    ASSERT_TRUE(reopened.store) << reopened.error;
    CWellDataManager& store = *reopened.store;

    // W1 is the only key well: its own percentiles are the reference.
    const json& key = doc["wells"][0];
    ASSERT_EQ(key["name"], "W1");
    const double top = key["top"], bottom = key["bottom"];
    EXPECT_NEAR(key["low"].get<double>(), WindowPercentile(store, "W1", "GR", top, bottom, 10), 1e-9);
    EXPECT_NEAR(key["high"].get<double>(), WindowPercentile(store, "W1", "GR", top, bottom, 90), 1e-9);
    EXPECT_TRUE(key["written"]);
    int corrected = 0;
    for (const json& well : doc["wells"]) {
        // This method has no single correction; low and high take the place of value, in the wells
        // that are not corrected as well.
        EXPECT_FALSE(well.contains("value"));
        if (well["role"] != "corrected")
            continue;
        const std::string name = well["name"];
        ASSERT_TRUE(well["written"]) << name;
        const double wellTop = well["top"], wellBottom = well["bottom"];
        // low in the JSON is the percentile of the source curve, before the correction. The two
        // checks that follow read the result curve and compare it with the key well's pair.
        EXPECT_NEAR(well["low"].get<double>(), WindowPercentile(store, name, "GR", wellTop, wellBottom, 10), 1e-9);
        EXPECT_NEAR(WindowPercentile(store, name, "GR_标准化", wellTop, wellBottom, 10), key["low"].get<double>(), 1e-9)
            << name;
        EXPECT_NEAR(WindowPercentile(store, name, "GR_标准化", wellTop, wellBottom, 90), key["high"].get<double>(), 1e-9)
            << name;
        ++corrected;
    }
    EXPECT_EQ(corrected, 11);
    // Read as raw text and not through the project reader, to see the description as it stands in
    // the curve's line of the LAS file.
    const std::string w5 = ReadFile(project / "logs" / "W5.las");
    EXPECT_NE(w5.find(": GR two-point standardization 10%/90%, reference "), std::string::npos)
        << "the ~C line names the method, in the language of the run";
}

// Two kinds of refusal are told apart by status: 1 for numbers that break the rule on percentiles,
// 2 for text that is not a number at all. The cases with only --low or only --high break the rule
// against the default of the other.
TEST(TwoPointCommand, RefusedPercentilesStopTheRunAndWriteNothing)
{
    const auto project = CopyDemoProject();
    const auto before = Logs(project);
    const struct {
        std::vector<std::string> extra;
        int status;
        const char* err;
    } cases[] = {
        {{"--low", "95", "--high", "5"}, 1, "百分位应满足 0 ≤ 低百分位 < 高百分位 ≤ 100。"},
        {{"--low", "50", "--high", "50"}, 1, "百分位应满足"},
        {{"--high", "120"}, 1, "百分位应满足"},
        {{"--low", "-1"}, 1, "百分位应满足"},
        {{"--low", "abc"}, 2, "--low"},
    };
    // The cases share one copy of the project, so the single comparison of the logs after the loop
    // covers them all.
    for (const auto& c : cases) {
        const CliResult run = RunCli(Command("twopoint", project, c.extra));
        // extra[1] is the value of the first option; each case here has one, so the index is in
        // range.
        EXPECT_EQ(run.status, c.status) << c.extra[1] << "\n" << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // Written as a comparison inside EXPECT_TRUE: on a failure EXPECT_EQ would print the content
    // of the log files.
    EXPECT_TRUE(Logs(project) == before);
}

TEST(TwoPointCommand, WellsWithoutAPairAreListedAndARunWritingNoneFails)
{
    // 文10-3 has no thickness for 标准层: no window, no samples, no pair.
    const std::vector<std::string> layer = {"--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W1,塔3"};
    const auto project = CopyDemoProject();
    // Five wells take part: the key wells W1 and 塔3 and the corrected W2, 文10-3 and W5. W1 gets a
    // copy, 塔3 is pooled into it and 文10-3 has no window, which makes the three written and two
    // not written that are expected below.
    std::vector<std::string> some = {"twopoint", project.string(), "--correct", "W2,文10-3,W5"};
    some.insert(some.end(), layer.begin(), layer.end());
    const CliResult run = RunCli(some);
    // Wells left out do not fail the run as long as a corrected well could be written.
    ASSERT_EQ(run.status, 0) << run.err;
    // The dialog's summary: the written wells' encoding change, then the wells not written.
    EXPECT_NE(run.err.find("curvestd: wells written with GR_标准化: 3; not written: 2\n"
                           "written: W1 (converted from ASCII to UTF-8 with BOM: the new curve names need it)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("not written: 文10-3 (no depth window)\n"
                           "not written: 塔3 (a key well: its samples are pooled into the first key well's)"),
              std::string::npos)
        << run.err;
    // Compares the whole heading line, spaces included, so a change of column order or width shows
    // here. 低值 and 高值 stand where a method with one value has a single column.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "井名    井颜色   关键井  被校正井  标准层  起始深度  终止深度  低值        高值");
    // The space after the name belongs to the search: without it, W1 would also be found in a line
    // about a well named W10.
    for (const char* well : {"W1", "W2", "W5"})
        EXPECT_NE(run.out.find("written: GR_标准化 in " + std::string(well) + " "), std::string::npos) << well;
    EXPECT_EQ(run.out.find("written: GR_标准化 in 文10-3"), std::string::npos);

    // A second, fresh copy: the first already holds the result curve and could not show that
    // nothing is written.
    const auto untouched = CopyDemoProject();
    const auto before = Logs(untouched);
    const std::string types = ReadFile(untouched / "curve_types.csv");
    std::vector<std::string> none = {"twopoint", untouched.string(), "--correct", "文10-3"};
    none.insert(none.end(), layer.begin(), layer.end());
    const CliResult failed = RunCli(none);
    EXPECT_EQ(failed.status, 1);
    // W1 alone could still be given its copy, yet a run without a usable corrected well stops
    // before it writes anything, the list of curve types included.
    EXPECT_NE(failed.err.find("nothing written as GR_标准化: no corrected well has a usable correction."),
              std::string::npos)
        << failed.err;
    EXPECT_TRUE(Logs(untouched) == before);
    EXPECT_EQ(ReadFile(untouched / "curve_types.csv"), types) << "the result name is not registered";
}

TEST(MethodCommand, TableOutputListsTheWellsAndTheWrittenCurves)
{
    const auto project = CopyDemoProject();
    // --correct limits the run to the named wells and the key well, so the other wells of the
    // field take no part.
    const CliResult run = RunCli(Command("meanvar", project, {"--correct", "塔1,W2"}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "井名    井颜色   关键井  被校正井  标准层  起始深度  终止深度  均值");
    // The line break before the name ties the match to the start of a table row, and the # after
    // it is the beginning of the well's colour.
    EXPECT_NE(run.out.find("\n塔1     #"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("written: GR_标准化 in 塔1 (logs/塔1.las)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("written: GR_标准化 in W1 "), std::string::npos) << "the key well gets its copy";
    EXPECT_EQ(run.out.find("written: GR_标准化 in W3"), std::string::npos) << "W3 is not used";
}

// The first run creates the curve, the second is refused because it exists, and the third does the
// same with --yes. The snapshot taken after the first run serves both later comparisons, so the
// order of the runs matters.
TEST(MethodCommand, ExistingResultIsOverwrittenOnlyWithYes)
{
    const auto project = CopyDemoProject();
    ASSERT_EQ(RunCli(Command("meanvar", project)).status, 0);
    const auto written = Logs(project);

    // Another window for W2 gives it other statistics, so another result curve.
    const CliResult refused = RunCli(Command("meanvar", project, {"--depth", "W2=1640:1650"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("曲线结果名称已经存在，要覆盖已有曲线吗？"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());
    // The refusal comes before the first write: not even W2, whose numbers would change, is
    // touched.
    EXPECT_TRUE(Logs(project) == written);

    const CliResult accepted = RunCli(Command("meanvar", project, {"--depth", "W2=1640:1650", "--yes", "--json"}));
    ASSERT_EQ(accepted.status, 0) << accepted.err;
    const json doc = json::parse(accepted.out);
    // The typed window replaces the one derived from the pick; the two checks below also confirm
    // that index 2 is the row that was typed for.
    const json& w2 = doc["wells"][2];
    EXPECT_EQ(w2["top"], 1640.0);
    EXPECT_EQ(w2["bottom"], 1650.0);
    const auto overwritten = Logs(project);
    EXPECT_TRUE(overwritten.at("W2.las") != written.at("W2.las"));
    // Only W2's window moved. The key well's target is the same, so the result of 塔1 is the same
    // and its file comes out byte for byte as before, which also shows that the old curve was
    // replaced and not joined by a second one.
    EXPECT_TRUE(overwritten.at("塔1.las") == written.at("塔1.las"));
}

TEST(MethodCommand, StoppingMessagesAndBadOptionsWriteNothing)
{
    const auto project = CopyDemoProject();
    const auto before = Logs(project);
    // The grade and the thickness go as the dialog takes them: its grade names, and no more
    // characters than its thickness edit holds (a longer text would be cut).
    const auto window = [](std::vector<std::string> selection) {
        // Cases about the grade or the thickness cannot use kMarkerWindow, which already holds
        // both options. Curve and key are put in front, and the case supplies the rest of the
        // selection itself.
        selection.insert(selection.begin(), {"--curve", "GR", "--key", "W1"});
        return selection;
    };
    struct Case {
        std::vector<std::string> extra;
        int status;
        const char* err;
        // Cases that give only three values take this default.
        std::vector<std::string> window = kMarkerWindow;
    };
    // Status 1 goes with a value the method's own rules refuse or a file that cannot be saved, 2
    // with a command line that cannot be understood, 0 with values just inside a limit. 18.125 has
    // six characters and is refused, 18.12 has five and passes. The eight Chinese characters of
    // the long result name count two each, 16 in all, against a limit of 14.
    const Case cases[] = {
        {{"--bins", "1"}, 1, "间隔数应在2到1000之间。"},
        {{"--bins", "5000"}, 1, "间隔数应在2到1000之间。"},
        {{"--step", "0.01", "--min", "90", "--max", "140"}, 1, "间隔数应在2到1000之间。"}, // 5000 intervals
        {{"--step", "60", "--min", "90", "--max", "140"}, 1, "间隔数应在2到1000之间。"},   // none
        {{"--step", "0"}, 1, "步长应为大于0的有限数。"},
        {{"--step", "-2"}, 1, "步长应为大于0的有限数。"},
        {{"--step", "nan"}, 1, "步长“nan”不是有限的数。"},
        {{"--step", "inf"}, 1, "步长“inf”不是有限的数。"},
        {{"--min", "140", "--max", "90"}, 1, "最小值应小于最大值。"},
        {{"--min", "nan"}, 1, "最小值“nan”不是有限的数。"},
        {{"--max", "-inf"}, 1, "最大值“-inf”不是有限的数。"},
        {{"--result", "GR.NEW"}, 1, "曲线结果名称不能含有"},
        {{"--result", "十五个字节的名字"}, 1, "曲线结果名称不能为空且最长不超过14个字符（7个中文字符）。"},
        {{"--correct", "W9"}, 2, "the project has no well \"W9\""},
        {{"--depth", "W2=top:1650"}, 2, "--depth"},
        {{"--chart", "chart.gif"}, 2, "--chart writes a .png or .bmp file"},
        {{"--analyse-only", "--xls", "/nonexistent/t.xls"}, 1, "Excel文件未能保存："},
        {{"--layer", "标准层"}, 2, "excludes"},
        {{"--unknown"}, 2, "--unknown"},
        {{"--grade", "六级"}, 2, "--grade takes 1..5 or 一级..五级, not \"六级\"", window({"--layer", "标准层"})},
        {{"--grade", "0"}, 2, "--grade takes 1..5 or 一级..五级, not \"0\"", window({"--layer", "标准层"})},
        {{"--grade", "1x"}, 2, "--grade takes 1..5 or 一级..五级, not \"1x\"", window({"--layer", "标准层"})},
        {{"--grade", " 一级 ", "--analyse-only"}, 0, "", window({"--layer", "标准层"})},
        {{"--thick", "标准层", "18.125"}, 2, "--thick: the thickness is a number of at most 5 characters, not \"18.125\"",
         window({"--grade", "1"})},
        {{"--thick", "标准层", "18.12", "--analyse-only"}, 0, "", window({"--grade", "1"})},
    };
    for (const Case& c : cases) {
        const CliResult run = RunCli(Command("histogram", project, c.extra, c.window));
        // The modulo keeps the index in range: with the single option --unknown, 1 % 1 is 0 and
        // the option is printed twice; with two or more entries the result is 1, the option's
        // value.
        EXPECT_EQ(run.status, c.status) << c.extra[0] << " " << c.extra[1 % c.extra.size()] << "\n" << run.err;
        // An empty expected text is found in any output, so for the accepted cases only the status
        // counts.
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // Without --grade and --layer the rows have no standard layer, and a typed window has nothing
    // to belong to.
    const CliResult noLayer = RunCli({"histogram", project.string(), "--key", "W1", "--depth", "W2=1600:1650"});
    EXPECT_EQ(noLayer.status, 2) << "a window typed for a row without a standard layer";
    EXPECT_NE(noLayer.err.find("the well has no standard layer"), std::string::npos) << noLayer.err;
    const CliResult noCurve = RunCli({"histogram", project.string(), "--curve", "XX", "--key", "W1"});
    EXPECT_EQ(noCurve.status, 2);
    EXPECT_NE(noCurve.err.find("no curve type \"XX\""), std::string::npos) << noCurve.err;
    EXPECT_EQ(RunCli({"meanvar", project.string(), "--curve", "GR"}).status, 2) << "--key is required";
    // Holds for the accepted cases too, because they run with --analyse-only. Without that option
    // they would write the result and this comparison would fail.
    EXPECT_TRUE(Logs(project) == before);
    EXPECT_FALSE(std::filesystem::exists(project / "runs.jsonl")) << "a refused run is not recorded";
}

// A pick whose thickness is negative has no bottom: info names the line, and a run over that
// layer leaves that well alone out.
TEST(MethodCommand, ANegativeThicknessLeavesOnlyItsWellOut)
{
    // Gives the names of the wells that got the result, as a set, so two runs compare regardless
    // of order. The lambda returns a value, so it can use EXPECT but not ASSERT.
    const auto writtenWells = [](const std::filesystem::path& field) {
        const CliResult run = RunCli({"histogram", field.string(), "--curve", "GR", "--grade", "1", "--layer",
                                      "标准层", "--key", "W1", "--json"});
        EXPECT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(run.out);
        std::set<std::string> written;
        for (const json& well : doc["wells"])
            if (well["written"].get<bool>())
                written.insert(well["name"].get<std::string>());
        return written;
    };
    std::set<std::string> expected = writtenWells(CopyDemoProject());
    // erase returns the number of names removed. 1 proves that W2 is written when its pick is
    // intact, so its absence in the second run comes from the changed thickness.
    ASSERT_EQ(expected.erase("W2"), 1u);

    const auto project = CopyDemoProject();
    std::string tops = ReadFile(project / "tops.csv");
    const std::string pick = "W2,1,标准层,1634.67,18\n";
    ASSERT_NE(tops.find(pick), std::string::npos);
    // Only the sign is added. The number of lines stays the same, which the line number in the
    // expected message relies on.
    tops.replace(tops.find(pick), pick.size(), "W2,1,标准层,1634.67,-18\n");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the command starts.
    std::ofstream(project / "tops.csv", std::ios::binary) << tops;
    const CliResult info = RunCli({"info", project.string()});
    // A negative thickness is reported but is no error: the project still opens.
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("tops.csv:22: thickness \"-18\" is negative; read as missing"), std::string::npos)
        << info.out;
    EXPECT_EQ(writtenWells(project), expected);
}

// The ~C description speaks the language of the run: an ASCII file given an ASCII result
// name stays ASCII under English, and takes a BOM for the Chinese description otherwise.
TEST(MethodCommand, AnAsciiFileStaysAsciiWhenWhatIsAddedIsAscii)
{
    const struct {
        const char* lang;
        bool ascii;
        const char* description;
    } cases[] = {
        {"en_US.UTF-8", true, ": GR histogram standardization, shift "},
        {"zh_CN.UTF-8", false, ": GR 直方图法标准化 校正量 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const auto project = CopyDemoProject();
        const std::string before = ReadFile(project / "logs" / "W2.las");
        // The precondition of the test: W2.las starts as pure ASCII. The mask works for a signed
        // char too: 0xEF is -17, and -17 & 0x80 is 0x80, not 0.
        ASSERT_TRUE(std::all_of(before.begin(), before.end(), [](char b) { return (b & 0x80) == 0; }));
        const CliResult run = RunCliUnderLang(c.lang, Command("histogram", project, {"--result", "GR_STD"}));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string after = ReadFile(project / "logs" / "W2.las");
        // The result name GR_STD is ASCII in both cases, so the description alone decides whether
        // the file has to leave ASCII.
        EXPECT_EQ(std::all_of(after.begin(), after.end(), [](char b) { return (b & 0x80) == 0; }), c.ascii);
        EXPECT_EQ(after.starts_with("\xEF\xBB\xBF"), !c.ascii);
        EXPECT_NE(after.find(c.description), std::string::npos) << after.substr(0, 1500);
        // Both sides are truth values: the notice has to be missing when the file stays ASCII and
        // present when it is converted.
        EXPECT_EQ(run.out.find("ASCII") == std::string::npos, c.ascii) << "the notice of the conversion: " << run.out;
    }
}

TEST(MethodCommand, AnalyseOnlyWritesNothingButTheTableAndTheChart)
{
    const auto project = CopyDemoProject();
    const auto before = Logs(project);
    // The outputs go beside the project folder, not into it.
    const auto png = project.parent_path() / "chart.png";
    // The ending in capitals has to be taken as .bmp all the same.
    const auto bmp = project.parent_path() / "chart.BMP";
    // No ending is given on purpose: the file is looked for below under this name with .xls added.
    const auto xls = project.parent_path() / "table";
    const CliResult run = RunCli(
        Command("histogram", project, {"--analyse-only", "--json", "--chart", png.string(), "--xls", xls.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    for (const json& well : doc["wells"])
        EXPECT_FALSE(well["written"]);
    EXPECT_TRUE(Logs(project) == before);
    // The first eight bytes of a PNG file are its fixed signature, so this shows the format and
    // not just that a file exists.
    EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(ReadFile(xls.string() + ".xls").substr(0, 4), "\xD0\xCF\x11\xE0") << "a compound file";

    ASSERT_EQ(RunCli(Command("meanvar", project, {"--analyse-only", "--bars", "--chart", bmp.string()})).status, 0);
    EXPECT_EQ(ReadFile(bmp).substr(0, 2), "BM");
}

TEST(MethodCommand, RunsOnTheReaderFixtureProject)
{
    // A1 and 井2 have logs, B3 has none; 井2's pick has no thickness, so its window is typed.
    const auto project = CopyFixtureProject("mini");
    const std::vector<std::string> command = {"meanvar", project.string(), "--curve", "GR", "--key", "A1", "--range",
                                              "K1", "K1", "--grade", "一级", "--depth", "井2=999:1001", "--json"};
    // No corrected well can be rescaled: nothing is written, the reasons are given.
    const CliResult refused = RunCli(command);
    // A constant curve has a deviation of 0, and no factor can stretch that to the key well's. B3
    // has no window at all, so no corrected well is left.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not written: 井2 (the curve does not vary in the window)\n"
                               "not written: B3 (no standard layer)"),
              std::string::npos)
        << refused.err;

    // The same selection, only analysed: without a write there is nothing to refuse, and the table
    // is still given with status 0.
    std::vector<std::string> analyse = command;
    analyse.push_back("--analyse-only");
    const CliResult run = RunCli(analyse);
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    ASSERT_EQ(doc["wells"].size(), 3u);
    // A1 is read from its pick: top 1000 and bottom 1010, with no typed window involved.
    EXPECT_EQ(doc["wells"][0]["top"], 1000.0);
    EXPECT_EQ(doc["wells"][0]["bottom"], 1010.0);
    EXPECT_EQ(doc["wells"][2]["written"], false);
    EXPECT_NE(run.err.find("jing2.las"), std::string::npos) << "the project's warnings are reported";
}

// The curves of every well's log as the project reader gives them: bits, unit and description.
struct CurveRead {
    // The two run in parallel: the depth at an index belongs to the value at the same index.
    std::vector<double> depths, values;
    std::string unit, description;
};
using ProjectCurves = std::map<std::string, std::map<std::string, CurveRead>>;

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares bytes and not numbers: a NaN equals itself when its bits are the same, while 0.0
    // and -0.0 differ. The check for empty comes first because data() of an empty vector may be
    // null, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

ProjectCurves ReadCurves(const std::filesystem::path& project)
{
    ProjectOpenResult opened = OpenProjectFolder(project);
    // A function that returns a value cannot use ASSERT, so a failed open is noted here and the
    // loop condition keeps the null store from being used.
    EXPECT_TRUE(opened.store) << opened.error;
    ProjectCurves curves;
    for (int i = 0; opened.store && i < opened.store->GetWellLogCount(); ++i) {
        CWellLog* log = opened.store->GetWellLogByIndex(i);
        // The log is loaded before its columns are counted and read.
        log->LoadFromFile();
        for (int c = 0; c < log->GetColumnCount(); ++c) {
            const CWellLogColumn* column = log->GetColumnByIndex(c);
            // The buffers are copied, because the store goes away when this function returns and
            // the command may rewrite the files before the copies are compared.
            curves[log->GetWellName()][column->GetName()] = {
                {column->GetDepthBuf(), column->GetDepthBuf() + column->GetCount()},
                {column->GetDataBuf(), column->GetDataBuf() + column->GetCount()},
                column->GetUnit(),
                column->GetDescription()};
        }
    }
    return curves;
}

// Every curve the wells had reads back with the same bits; the new one has the source's unit.
void ExpectOnlyTheResultAdded(const ProjectCurves& before, const ProjectCurves& after, const std::string& source,
                              const std::string& result, const std::string& method, int& written)
{
    // An output parameter, since ASSERT needs a void function. It is reset first, so a failed
    // assertion, which leaves only this function, hands the caller the count reached so far and
    // not an old one.
    written = 0;
    for (const auto& [well, curves] : before) {
        SCOPED_TRACE(well);
        // Asserted before the look-up below, which would throw on a missing well.
        ASSERT_EQ(after.count(well), 1u);
        const auto& now = after.at(well);
        for (const auto& [name, curve] : curves) {
            ASSERT_EQ(now.count(name), 1u) << name;
            EXPECT_TRUE(SameBits(now.at(name).values, curve.values)) << name;
            EXPECT_TRUE(SameBits(now.at(name).depths, curve.depths)) << name;
            EXPECT_EQ(now.at(name).unit, curve.unit) << name;
        }
        // A well without the result is no failure here; the caller judges the count.
        if (now.count(result) == 0)
            continue;
        ++written;
        // Exactly one more curve than before, so nothing else came in along with the result.
        EXPECT_EQ(now.size(), curves.size() + 1);
        EXPECT_EQ(now.at(result).unit, curves.at(source).unit);
        EXPECT_FALSE(now.at(result).unit.empty());
        // For GR and the histogram method the description has to begin with "GR histogram
        // standardization, shift "; the number after it differs from well to well and is not
        // checked.
        EXPECT_TRUE(now.at(result).description.starts_with(source + " " + method)) << now.at(result).description;
    }
}

TEST(MethodCommand, WritingTheResultKeepsEveryOtherCurveOfTheDemoField)
{
    const auto project = CopyDemoProject();
    const ProjectCurves before = ReadCurves(project);
    const CliResult run = RunCli(Command("histogram", project));
    ASSERT_EQ(run.status, 0) << run.err;
    int written = 0;
    ExpectOnlyTheResultAdded(before, ReadCurves(project), "GR", "GR_标准化", "histogram standardization, shift ", written);
    // If no well were written, the helper would find nothing wrong; this makes sure there was
    // something to compare.
    EXPECT_GT(written, 5);
}

TEST(MethodCommand, WritingTheResultKeepsEveryOtherCurveOfCorpusFiles)
{
    // Real files of other programs: LAS 1.2 and 2.0, wrapped, tab-separated, decimal commas,
    // mixed line breaks, no NULL. All ASCII: the Chinese result name makes each UTF-8 with a BOM.
    const std::filesystem::path project = CopyFixtureProject("mini").parent_path() / "corpus";
    // copy_file throws when its target exists, so a folder left by an earlier run has to go first.
    std::filesystem::remove_all(project);
    std::filesystem::create_directories(project / "logs");
    const std::vector<std::string> files = {"lasio/1.2/sample.las",          "lasio/2.0/sample_2.0.las",
                                            "lasio/missing/missing_null.las", "lasio/2.0/sample_2.0_tab_dlm.las",
                                            "lasio/1.2/sample_wrapped.las",   "lasio/odd/comma_decimal_mark.las",
                                            "lasio/2.0/sample_2.0_universal_newline.las"};
    std::string wells = "well\n";
    std::string tops = "well,grade,stratum,top,thickness\n";
    for (const std::string& file : files) {
        // stem drops only the last ending: sample_2.0.las gives the well sample_2.0. The same name
        // goes into wells.csv, tops.csv and the log's file name, which ties the three together.
        const std::string well = std::filesystem::path(file).stem().string();
        std::filesystem::copy_file(std::filesystem::path(CURVESTD_TEST_DATA) / "las" / file,
                                   project / "logs" / (well + ".las"));
        wells += well + "\n";
        // The wrapped file's few rows lie higher up.
        tops += well + (well == "sample_wrapped" ? ",1,L,909.5,0.5\n" : ",1,L,1669,2\n");
    }
    // Both tables are written and closed by temporaries before the project is first opened.
    std::ofstream(project / "wells.csv") << wells;
    std::ofstream(project / "tops.csv") << tops;
    const ProjectCurves before = ReadCurves(project);
    // Fixed bounds give the files' constant densities a histogram, so every well has a
    // correction to write.
    const CliResult run = RunCli({"histogram", project.string(), "--curve", "RHOB", "--key", "sample", "--grade",
                                  "1", "--layer", "L", "--min", "2000", "--max", "3000"});
    ASSERT_EQ(run.status, 0) << run.err;
    int written = 0;
    ExpectOnlyTheResultAdded(before, ReadCurves(project), "RHOB", "RHOB_标准化", "histogram standardization, shift ", written);
    // The wrapped file's density is in "K/M", a unit nobody can tell: it is left out, and says so.
    EXPECT_EQ(written, static_cast<int>(files.size()) - 1);
    // Seven files are copied and six get the result. The key well's density is in K/M3, and a well
    // in another, unknown unit cannot be brought onto it.
    EXPECT_EQ(run.out.find("in sample_wrapped"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("sample_wrapped (unit K/M is unknown and cannot be compared with the unit K/M3 of key well "
                           "sample)"),
              std::string::npos)
        << run.err;
}

// A workbook that cannot be saved after the wells were written: the run's table or JSON, its
// written lines and the report are there all the same, and the status says it failed.
TEST(MethodCommand, AnExportThatFailsAfterTheRunStillGivesEverythingElse)
{
    // Runs once with the table and once with JSON; each run gets a fresh copy, so the result curve
    // does not exist yet.
    for (const bool json : {false, true}) {
        const std::filesystem::path project = CopyDemoProject();
        const std::filesystem::path report = project.parent_path() / "report.html";
        // A report left by the earlier round or run would make the check for its existence
        // meaningless.
        std::filesystem::remove(report);
        // The workbook's folder does not exist, so saving it fails while the wells and the report
        // can still be written.
        std::vector<std::string> arguments{"histogram", project.string(), "--curve", "GR", "--grade", "1", "--layer",
                                           "标准层", "--key", "W1", "--xls", (project / "no-such-folder" / "t.xls").string(),
                                           "--report", report.string()};
        if (json)
            arguments.push_back("--json");
        const CliResult run = RunCli(arguments);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("t.xls"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::exists(report)) << "the report after the failed workbook";
        if (json) {
            // Spelled in full because the loop variable json hides the type of that name.
            const auto document = nlohmann::json::parse(run.out);
            EXPECT_EQ(document["wells"][1]["written"], true);
        } else {
            EXPECT_NE(run.out.find("校正量"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("written: GR_标准化 in W2"), std::string::npos) << run.out;
        }
        // The status is 1, yet the result is in the log: a failed status here does not mean the
        // project is unchanged.
        EXPECT_NE(ReadFile(project / "logs" / "W2.las").find("GR_标准化"), std::string::npos);
    }
}

} // namespace
