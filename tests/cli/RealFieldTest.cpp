// A real field as it came (tests/data/projects/real-field, see its README): two logs in
// feet among metres, picks in metres, repeated ~P items, logs that end above the layer.
// Every method either writes each used well a correct curve, checked by numpy against the
// files, or names the well with the cause; the odd files are warned about.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Shared by the runs that must succeed. As the second test shows, a key well without data in its
// window ends the command with status 1, so a replacement needs logged GR inside the McMurray
// window.
constexpr const char* kKeyWell = "00-06-07-079-01W5-0";

// One case of the parameterized test. The method is the subcommand and also ends up in the result
// name, the JSON file name and the gtest case name, so it must be unique and hold only letters,
// digits or underscores.
struct FieldRun {
    const char* method;
    std::vector<std::string> options;
};

// The parameterized cases are listed as Methods/RealField. The TEST cases further down share the
// suite name but run on plain testing::Test and have no parameter.
class RealField : public ::testing::TestWithParam<FieldRun> {};

TEST_P(RealField, EveryWellIsWrittenRightOrNamedWithItsCause)
{
    const FieldRun& run = GetParam();
    const fs::path project = CopyFixtureProject("real-field");
    const std::string result = std::string("GR_") + run.method;
    std::vector<std::string> arguments = {run.method, project.string(), "--curve", "GR", "--grade", "1",
                                          "--layer", "McMurray", "--result", result, "--json"};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    const CliResult cli = RunCli(arguments);
    // Wells that cannot be written do not fail the run: the status stays 0 although two are named
    // on stderr.
    ASSERT_EQ(cli.status, 0) << cli.err;

    // The texts hold line numbers of the fixture logs, so adding or removing a header line in one
    // of them means changing the number here.
    for (const char* warning :
         {"logs/00-10-27-079-01W5-0.LAS:20: depth unit F converted to the project unit m",
          "logs/00-10-01-079-01W5-0.LAS:20: depth unit F converted to the project unit m",
          "logs/00-10-27-079-01W5-0.LAS:40: MATR repeated (first on line 37)",
          "logs/00-06-14-079-03W5-0.LAS:40: MATR repeated (first on line 37)",
          "logs/00-06-32-079-02W5-0.LAS:40: MATR repeated (first on line 37)",
          "logs/00-06-20-078-02W5-0.LAS:38: MATR repeated (first on line 35)"})
        EXPECT_NE(cli.err.find(warning), std::string::npos) << warning << "\n" << cli.err;
    // The log ends above the layer; the layer's pick is missing.
    EXPECT_NE(cli.err.find("not written: 00-06-14-079-03W5-0 (window 559–598 m lies outside the logged interval 345–535 m)"),
              std::string::npos)
        << cli.err;
    // Here there is no window at all, while the well before has one that misses its log.
    EXPECT_NE(cli.err.find("not written: 00-06-32-079-02W5-0 (no depth window)"), std::string::npos) << cli.err;

    // The parser throws on stray text, so with --json stdout must hold the document alone and the
    // warnings must go to stderr.
    const nlohmann::json document = nlohmann::json::parse(cli.out);
    int written = 0;
    for (const auto& well : document["wells"]) {
        // Wells without a role are neither counted nor expected to be named on stderr.
        if (well["role"].is_null())
            continue;
        const std::string name = well["name"];
        // The searched text ends in " (", so a longer name with the same beginning does not match
        // and a cause must follow.
        if (well["written"].get<bool>())
            ++written;
        else
            EXPECT_NE(cli.err.find("not written: " + name + " ("), std::string::npos) << name << " is not named\n" << cli.err;
    }
    EXPECT_EQ(written, 38) << "every well but the two above, the feet ones included";

    const fs::path output = project.parent_path() / (std::string(run.method) + "-real-field.json");
    // The temporary stream is closed at the end of this statement, so the checker started below
    // reads a complete file.
    std::ofstream(output) << cli.out;
    const fs::path checker = fs::path(CURVESTD_SOURCE_DIR) / "tests/cli/check_real_field.py";
    const std::string command = "/usr/bin/python3 '" + checker.string() + "' '" + project.string() + "' '" +
                                output.string() + "' GR " + result + " McMurray";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Trend is given a feature to extract where the other three are given a key well. The last
// argument names each case after its method, as in
// Methods/RealField.EveryWellIsWrittenRightOrNamedWithItsCause/trend.
INSTANTIATE_TEST_SUITE_P(Methods, RealField,
                         ::testing::Values(FieldRun{"histogram", {"--key", kKeyWell}},
                                           FieldRun{"meanvar", {"--key", kKeyWell}},
                                           FieldRun{"twopoint", {"--key", kKeyWell}},
                                           FieldRun{"trend", {"--feature", "mean"}}),
                         [](const auto& info) { return std::string(info.param.method); });

// A key well that cannot serve stops 分析, also when nothing would be written.
TEST(RealField, AKeyWellWithoutDataStopsTheAnalysis)
{
    const fs::path project = CopyFixtureProject("real-field");
    const CliResult cli = RunCli({"histogram", project.string(), "--curve", "GR", "--grade", "1", "--layer",
                                  "McMurray", "--key", "00-06-14-079-03W5-0", "--analyse-only"});
    // The first test passes over this same well with status 0; chosen as the key well, it ends the
    // run.
    EXPECT_EQ(cli.status, 1);
    EXPECT_NE(cli.err.find("key well 00-06-14-079-03W5-0: window 559–598 m lies outside the logged interval 345–535 m"),
              std::string::npos)
        << cli.err;
    EXPECT_TRUE(cli.out.empty()) << cli.out;
}

// 全井段: every row gets its log's range in metres, the feet logs' converted.
TEST(RealField, TheWholeLogWindowIsEachLogsRangeInMetres)
{
    const fs::path project = CopyFixtureProject("real-field");
    const CliResult cli = RunCli({"histogram", project.string(), "--curve", "GR", "--window", "all", "--key",
                                  kKeyWell, "--analyse-only", "--json"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const nlohmann::json document = nlohmann::json::parse(cli.out);
    for (const auto& well : document["wells"]) {
        if (well["name"] == "00-10-27-079-01W5-0") {
            // 950 ft is 289.56 m. The bottom, 1799.74 ft, is about 548.561 m and is allowed 1 cm
            // of difference.
            EXPECT_DOUBLE_EQ(well["top"].get<double>(), 950 * 0.3048);
            EXPECT_NEAR(well["bottom"].get<double>(), 1799.74 * 0.3048, 0.01);
        }
        if (well["name"] == "00-06-14-079-03W5-0") {
            // This log is already in metres, so its ends come through unconverted.
            EXPECT_DOUBLE_EQ(well["top"].get<double>(), 345);
            EXPECT_DOUBLE_EQ(well["bottom"].get<double>(), 535);
        }
    }
    // --window sets one window for all wells and --depth replaces it for the well it names.
    const CliResult fixed = RunCli({"histogram", project.string(), "--curve", "GR", "--window", "480:520", "--depth",
                                    "00-06-14-079-03W5-0=400:450", "--key", kKeyWell, "--analyse-only", "--json"});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    const nlohmann::json typed = nlohmann::json::parse(fixed.out);
    for (const auto& well : typed["wells"]) {
        // No role is looked at here: each listed well must carry the typed numbers, the feet logs
        // too, so typed depths are taken as metres and not converted.
        const bool override = well["name"] == "00-06-14-079-03W5-0";
        EXPECT_EQ(well["top"], override ? 400 : 480);
        EXPECT_EQ(well["bottom"], override ? 450 : 520);
    }
    // These two command lines are refused with status 2, apart from the status 1 of a key well
    // without data.
    EXPECT_EQ(RunCli({"histogram", project.string(), "--window", "480", "--key", kKeyWell}).status, 2);
    EXPECT_EQ(RunCli({"histogram", project.string(), "--window", "all", "--layer", "McMurray"}).status, 2);
}

// A run without a report keeps of each well only its window; one with a report keeps the
// whole curves its log tracks draw. Both find the same corrections and statistics.
TEST(RealField, KeepingOnlyTheWindowsChangesNoResult)
{
    // One copy serves all eight runs, because each passes --analyse-only and the next must read
    // the same logs.
    const fs::path project = CopyFixtureProject("real-field");
    for (const FieldRun& run : {FieldRun{"histogram", {"--key", kKeyWell}}, FieldRun{"meanvar", {"--key", kKeyWell}},
                                FieldRun{"twopoint", {"--key", kKeyWell}}, FieldRun{"trend", {"--feature", "peak"}}}) {
        SCOPED_TRACE(run.method);
        std::vector<std::string> arguments = {run.method, project.string(), "--curve", "GR", "--grade", "1",
                                              "--layer", "McMurray", "--analyse-only", "--json"};
        arguments.insert(arguments.end(), run.options.begin(), run.options.end());
        const CliResult windows = RunCli(arguments);
        ASSERT_EQ(windows.status, 0) << windows.err;
        // The same argument list is extended, so the second run differs from the first by --report
        // alone.
        arguments.insert(arguments.end(), {"--report", (project.parent_path() / (std::string(run.method) + ".html")).string()});
        const CliResult whole = RunCli(arguments);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const nlohmann::json a = nlohmann::json::parse(windows.out);
        const nlohmann::json b = nlohmann::json::parse(whole.out);
        // The JSON values are compared exactly, with no tolerance: keeping less of each curve may
        // not change even the last digit.
        EXPECT_EQ(a["wells"], b["wells"]);
        EXPECT_EQ(a["qc"], b["qc"]);
        // rfind with position 0 tests for a prefix: the run with a report must repeat the other's
        // stderr in full and may only add text after it.
        EXPECT_EQ(whole.err.rfind(windows.err, 0), 0u) << "the same warnings, then where the report went";
    }
}

} // namespace
