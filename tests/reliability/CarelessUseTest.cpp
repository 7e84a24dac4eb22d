// What a careless user types: a demo made over a project, a result named as the depth
// index, a selection that selects nothing. Each is refused with a message that names the
// input, and the project is left as it was.
#include "ReliabilitySupport.h"

#include <gtest/gtest.h>

namespace reliability {
namespace {

TEST(CarelessUseTest, DemoIsMadeOnlyInAFolderThatIsEmptyOrNew)
{
    ScratchFolder scratch("make-demo");
    // Kept outside scratch, because output files written there would show up as differences in the
    // snapshot comparison.
    ScratchFolder outputs("make-demo-outputs"); // where the runs' stdout and stderr go
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    const fs::path file = scratch.Path() / "file";
    WriteBytes(file, "not a folder");
    const FolderSnapshot before = Snapshot(scratch.Path());
    for (const fs::path& taken : {project, file}) {
        const ProcessResult run = RunCurvestd({"make-demo", taken.string(), "--wells", "2"}, outputs.Path());
        // The status is an optional, so a run that ended without an exit code fails the comparison
        // too.
        EXPECT_EQ(run.status, std::optional<int>(1)) << taken << ": " << Describe(run);
        EXPECT_NE(run.err.find(taken.string() + ": exists and is not an empty folder"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Differences(before, Snapshot(scratch.Path())), "");

    // The other accepted case besides a new folder: one that exists but holds nothing. The
    // snapshots are already compared, so this run may put its output into scratch.
    const fs::path empty = scratch.Path() / "empty";
    fs::create_directory(empty);
    const ProcessResult made =
        RunCurvestd({"make-demo", empty.string(), "--wells", "2", "--samples", "50"}, scratch.Path());
    EXPECT_EQ(made.status, std::optional<int>(0)) << Describe(made);
    EXPECT_TRUE(fs::exists(empty / "wells.csv"));
}

TEST(CarelessUseTest, ResultNamedAsADepthIndexIsRefused)
{
    ScratchFolder scratch("index-name");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    std::string las = GoodLas("W3");
    // Replaces the eight characters of " DEPT.M ", giving W3 an index called DEPTH. If GoodLas
    // stopped containing that text, replace would throw instead of leaving the log silently
    // unchanged.
    las.replace(las.find(" DEPT.M "), 8, " DEPTH.M ");
    WriteBytes(project / "logs" / "W3.las", las);
    const FolderSnapshot before = Snapshot(project);

    // The name typed, then the index the message must quote. "dept" and "Depth" show that case is
    // ignored in the comparison, and "Depth" collides through the altered W3 log.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DEPT", "DEPT"}, {"dept", "DEPT"}, {"Depth", "DEPTH"}};
    for (const auto& [result, index] : cases) {
        // The refusal must hold even with --yes on the command line.
        const ProcessResult run = RunCurvestd({"histogram", project.string(), "--curve", "GR", "--key", "W2",
                                               "--grade", "1", "--layer", "K1", "--result", result, "--yes"},
                                              scratch.Path());
        EXPECT_EQ(run.status, std::optional<int>(1)) << result << ": " << Describe(run);
        EXPECT_NE(run.err.find("曲线结果名称不能与深度索引同名"), std::string::npos) << result << ":\n" << run.err;
        // The closing bracket belongs to the search text: without it, a message naming DEPTH would
        // also satisfy a search for DEPT.
        EXPECT_NE(run.err.find(" 的 " + index + "）"), std::string::npos) << result << ":\n" << run.err;
        EXPECT_EQ(Differences(before, Snapshot(project)), "") << result;
    }
}

// These runs must exit with 2, unlike the refusals above, which exit with 1.
TEST(CarelessUseTest, SelectionThatSelectsNothingIsAUsageError)
{
    ScratchFolder scratch("selects-nothing");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    WriteBytes(project / "strata.csv", "grade,stratum\n1,K1\n1,K2\n");
    // In each well K1 runs from 1000 to 1002 and K2 starts at 1002, so a range from K2 to K1 is
    // upside down.
    WriteBytes(project / "tops.csv", "well,grade,stratum,top,thickness\n"
                                     "W1,1,K1,1000,2\nW2,1,K1,1000,2\nW3,1,K1,1000,2\n"
                                     "W1,1,K2,1002,3\nW2,1,K2,1002,3\nW3,1,K2,1002,3\n");
    const FolderSnapshot before = Snapshot(project);

    // The histogram base leaves out the key well and the layer, which the cases supply; the trend
    // base already has its layer and lacks just the option under test.
    const std::vector<std::string> histogram = {"histogram", project.string(), "--curve", "GR", "--grade", "1"};
    const std::vector<std::string> trend = {"trend", project.string(), "--curve", "GR", "--grade", "1", "--layer", "K1"};
    struct Case {
        std::vector<std::string> base;
        std::vector<std::string> extra;
        std::string message;
    };
    // Apart from the one faulty value, a case gives what the command needs, so the expected
    // message can be tied to that value. An empty string is passed as a real argument, which
    // differs from leaving the option out.
    const std::vector<Case> cases = {
        {histogram, {"--key", "W2", "--thick", "K1", "nan"}, "--thick: a thickness of \"nan\" selects no depths"},
        {histogram, {"--key", "W2", "--thick", "K1", "0"}, "--thick: a thickness of \"0\" selects no depths"},
        {histogram, {"--key", "W2", "--range", "K2", "K1"}, "--range K2 K1: K2 lies below K1"},
        {histogram, {"--key", "", "--layer", "K1"}, "--key names no well"},
        {histogram, {"--key", "W2", "--correct", "", "--layer", "K1"}, "--correct names no well"},
        {trend, {"--wells", ""}, "--wells names no well"},
        {histogram, {"--key", "W2", "--layer", "K1", "--xls", ""}, "--xls: names no file"},
        {trend, {"--chart", ""}, "--chart: names no file"},
    };
    for (const Case& c : cases) {
        // Works on a copy, since several cases share the same base.
        std::vector<std::string> arguments = c.base;
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const ProcessResult run = RunCurvestd(arguments, scratch.Path());
        EXPECT_EQ(run.status, std::optional<int>(2)) << c.message << ": " << Describe(run);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // One comparison after the loop covers the whole set of runs; their output goes to scratch,
    // outside the project.
    EXPECT_EQ(Differences(before, Snapshot(project)), "");
}

// Unlike the cases above, this is no refusal: info exits with 0 and reports the coordinate in its
// normal output.
TEST(CarelessUseTest, CoordinateBeyondAnyMapIsWarnedWithItsLine)
{
    ScratchFolder scratch("far-coordinate");
    const fs::path project = scratch.Path() / "project";
    MakeSoundProject(project);
    WriteBytes(project / "wells.csv", "well,x,y\nW1,100,200\nW2,1e300,400\nW3,500,600\n");

    const ProcessResult info = RunCurvestd({"info", project.string()}, scratch.Path());
    ASSERT_EQ(info.status, std::optional<int>(0)) << Describe(info);
    EXPECT_NE(info.out.find("wells.csv:3: well \"W2\": coordinate \"1e300\" is not a usable number"),
              std::string::npos)
        << info.out;
}

} // namespace
} // namespace reliability
