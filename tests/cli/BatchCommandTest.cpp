// curvestd batch end to end on copies of the demo field.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns a snapshot of the folder that two calls can compare with ==: keys are paths relative to
// the folder, values are file bytes read in binary. Directories are entries of the iterator too,
// so a newly created folder, even an empty one, makes two snapshots differ.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The relative path with forward slashes keeps the temporary folder's own name out of the
        // key.
        files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
    }
    return files;
}

// Puts the plan beside the project folder, not in it, so the plan itself does not show up in
// Files(project). The name comes from the project folder, so a second call for the same project
// replaces the first plan. The path must not end in a slash: filename() would then be empty and
// parent_path() the project itself.
fs::path WritePlan(const fs::path& project, const json& plan)
{
    const fs::path file = project.parent_path() / (project.filename().string() + "-plan.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunCli starts the program that reads it.
    std::ofstream(file) << plan.dump();
    return file;
}

// Builds one entry of a plan's "runs" from defaults that work on the demo field. Entries of extra
// are laid over the defaults, so a test states just what differs.
json PlannedRun(const std::string& method, const std::string& curve, json extra = json::object())
{
    json options = {{"curve", curve}, {"grade", 1}, {"layer", "标准层"}};
    // A trend run gets no key well by default; the other methods get W1.
    if (method != "trend")
        options["key"] = json::array({"W1"});
    // update() replaces a value whole and does not merge arrays: an extra of key ["NOPE"] leaves
    // ["NOPE"], not ["W1", "NOPE"].
    options.update(extra);
    return {{"method", method}, {"options", options}};
}

// Reads the run history back through the program itself, newest run first. The exit status is not
// looked at; output that is not JSON makes json::parse throw, which fails the calling test.
json Recorded(const fs::path& project)
{
    const CliResult runs = RunCli({"runs", project.string(), "--json"});
    return json::parse(runs.out);
}

TEST(BatchCommand, ThreeCurvePlanBecomesThreeRecordedRuns)
{
    const fs::path project = CopyDemoProject();
    const fs::path plan = fs::path(CURVESTD_SOURCE_DIR) / "docs" / "three-curves.json"; // the README's plan
    const auto before = Files(project);
    const CliResult dry = RunCli({"batch", plan.string(), project.string(), "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // The Chinese text is expected although RunCli asks for English messages.
    EXPECT_NE(dry.out.find("校正量"), std::string::npos) << dry.out;
    EXPECT_TRUE(Files(project) == before) << "a dry run writes nothing";

    const CliResult batch = RunCli({"batch", plan.string(), project.string()});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const json recorded = Recorded(project);
    // This must be an ASSERT: indexing a const json array past its end is undefined, so the test
    // has to stop here when runs are lacking.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[2]["curve"], "GR"); // newest first
    EXPECT_EQ(recorded[1]["curve"], "SP");
    EXPECT_EQ(recorded[0]["curve"], "AC");
    EXPECT_EQ(recorded[0]["method"], "trend");
}

// The bad run is second, after a good one. If runs were carried out as they are reached, the first
// would already have left its result, so an unchanged project shows that the whole plan is checked
// beforehand.
TEST(BatchCommand, PlanWithABadRunWritesNothingAndNamesTheRun)
{
    // One copy serves all the cases because none may change it; a case that did write would make
    // the later comparisons fail as well.
    const fs::path project = CopyDemoProject();
    const auto before = Files(project);
    const struct {
        json bad;
        const char* message;
    } cases[] = {
        {PlannedRun("meanvar", "SP", {{"key", {"NOPE"}}}), "run 2 (meanvar): error: the project has no well \"NOPE\""},
        {PlannedRun("meanvar", "XX"), "run 2 (meanvar): error: no curve type \"XX\""},
        {PlannedRun("meanvar", "SP", {{"layer", "无此层"}}), "run 2 (meanvar): error: no stratum \"无此层\""},
        {PlannedRun("trend", "AC", {{"degrees", 2}}), "run 2 (trend): The following arguments were not expected"},
        {{{"method", "spline"}}, "run 2 (spline): unknown method"},
        {PlannedRun("histogram", "GR", {{"bars", "yes"}}), "run 2 (histogram):"},
    };
    for (const auto& c : cases) {
        const fs::path plan = WritePlan(project, {{"runs", {PlannedRun("histogram", "GR"), c.bad}}});
        const CliResult batch = RunCli({"batch", plan.string(), project.string()});
        // Status 2 marks a plan that is refused before it starts; a run that fails while the plan
        // is under way gives 1, as in the next test.
        EXPECT_EQ(batch.status, 2) << c.message;
        EXPECT_NE(batch.err.find(c.message), std::string::npos) << batch.err;
        EXPECT_TRUE(Files(project) == before) << c.message;
    }
}

TEST(BatchCommand, FirstFailureStopsThePlanUnlessKeepGoing)
{
    // The second run writes under a name the first made: without "yes" it stops there.
    const json runs = {PlannedRun("histogram", "GR"), PlannedRun("histogram", "GR"), PlannedRun("meanvar", "SP")};
    // Each round needs its own copy, since the first run leaves a curve and a record behind.
    for (const bool keepGoing : {false, true}) {
        const fs::path project = CopyDemoProject();
        const fs::path plan = WritePlan(project, {{"runs", runs}, {"keep_going", keepGoing}});
        const CliResult batch = RunCli({"batch", plan.string(), project.string()});
        // Keeping going does not turn the outcome into success: the status is 1 in both rounds.
        EXPECT_EQ(batch.status, 1);
        EXPECT_NE(batch.err.find("run 2 (histogram) failed"), std::string::npos) << batch.err;
        const json recorded = Recorded(project);
        // The failed run leaves no record. Stopping gives run 1 alone, so the newest curve is GR;
        // keeping going gives runs 1 and 3, so the count is 2 and the newest is SP.
        ASSERT_EQ(recorded.size(), keepGoing ? 2u : 1u) << keepGoing;
        EXPECT_EQ(recorded[0]["curve"], keepGoing ? "SP" : "GR");
    }
}

// A plan's values are values: text that looks like an option never becomes one.
TEST(BatchCommand, PlanValuesThatLookLikeOptionsStayValues)
{
    const struct {
        json options;     // over the plain histogram run's; null takes one out
        int status;       // of the batch; a dry run writes nothing and stops only on a bad run
        const char* said; // on stderr
    } cases[] = {
        {{{"layer", "--yes"}}, 2, "no stratum \"--yes\""},
        {{{"depth", {"--yes"}}}, 2, "--depth takes WELL=TOP:BOTTOM, not \"--yes\""},
        {{{"depth", {5}}}, 2, "run 1 (histogram): option \"depth\" takes a text"},
        {{{"key", {"--yes"}}}, 2, "no well \"--yes\""},
        {{{"range", {"--yes", "--analyse-only"}}, {"layer", nullptr}}, 2, "no stratum \"--yes\""},
        {{{"bars", "--yes"}}, 2, "option \"bars\" takes true or false"},
        {{{"curve", "--json"}}, 2, "no curve type \"--json\""},
        {{{"grade", {1, 2}}}, 2, "option \"grade\" takes 1 values"},
    };
    // Lays the case's options over a histogram run of GR. A null erases the default: the "range"
    // case drops "layer" this way, so that the range stands alone.
    const auto runWith = [](const json& options) {
        json run = PlannedRun("histogram", "GR");
        for (const auto& [key, value] : options.items())
            if (value.is_null())
                run["options"].erase(key);
            else
                run["options"][key] = value;
        return run;
    };
    // Both ways of running must refuse the plan with the same status and message, so a dry run is
    // a true rehearsal of the checks.
    for (const auto& c : cases)
        for (const bool dry : {true, false}) {
            const fs::path project = CopyDemoProject();
            const auto before = Files(project);
            const fs::path plan = WritePlan(project, {{"runs", {runWith(c.options)}}});
            std::vector<std::string> arguments{"batch", plan.string(), project.string()};
            if (dry)
                arguments.push_back("--dry-run");
            const CliResult batch = RunCli(arguments);
            const std::string what = c.options.dump() + (dry ? " --dry-run" : "");
            EXPECT_EQ(batch.status, c.status) << what << "\n" << batch.err;
            EXPECT_NE(batch.err.find(c.said), std::string::npos) << what << "\n" << batch.err;
            EXPECT_TRUE(Files(project) == before) << what << ": nothing is written";
        }
    // A result name that looks like an option is the name: the dry run writes nothing, the
    // batch writes that curve and no other.
    for (const char* name : {"--yes", "--analyse-only"}) {
        const fs::path project = CopyDemoProject();
        const auto before = Files(project);
        const fs::path plan = WritePlan(project, {{"runs", {runWith({{"result", name}})}}});
        const CliResult dry = RunCli({"batch", plan.string(), project.string(), "--dry-run"});
        EXPECT_EQ(dry.status, 0) << dry.err;
        EXPECT_TRUE(Files(project) == before) << name << ": the dry run writes nothing";
        const CliResult batch = RunCli({"batch", plan.string(), project.string()});
        EXPECT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(Recorded(project)[0]["result"], name);
        // W1 is the key well of the planned run, so the result is looked for in W2. The pattern is
        // a whole line start, a newline, a blank, the name and the unit, for example "\n
        // --yes.API".
        EXPECT_NE(ReadFile(project / "logs" / "W2.las").find(std::string("\n ") + name + ".API"), std::string::npos);
    }
}

// A plan writes its tables, charts and reports inside the project only: a relative name is
// taken from the project folder, and one that leads out is a plan error.
TEST(BatchCommand, APlanWritesItsFilesInsideTheProjectOnly)
{
    const fs::path project = CopyDemoProject();
    // Three ways out: a leading "..", an absolute path, and a path that starts inside and climbs
    // out. "logs/../../t.xls" goes into logs, back to the project and up to its parent, the same
    // file as the absolute one.
    for (const std::string& outside : {std::string("../table.xls"), (project.parent_path() / "t.xls").string(),
                                       std::string("logs/../../t.xls")}) {
        const fs::path plan = WritePlan(project, {{"runs", {PlannedRun("histogram", "GR", {{"xls", outside}})}}});
        const CliResult batch = RunCli({"batch", plan.string(), project.string()});
        EXPECT_EQ(batch.status, 2) << outside;
        EXPECT_NE(batch.err.find("is not inside the project"), std::string::npos) << batch.err;
    }
    // Looked at after the loop, as the three plans aim at just these two files.
    EXPECT_FALSE(fs::exists(project.parent_path() / "table.xls"));
    EXPECT_FALSE(fs::exists(project.parent_path() / "t.xls"));
    // A ".." alone is no reason to refuse: "tables/../GR.xls" comes down to GR.xls in the project
    // folder and must be accepted.
    const fs::path plan = WritePlan(project, {{"runs", {PlannedRun("histogram", "GR", {{"xls", "tables/../GR.xls"}})}}});
    const CliResult batch = RunCli({"batch", plan.string(), project.string()});
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(fs::exists(project / "GR.xls"));
}

} // namespace
