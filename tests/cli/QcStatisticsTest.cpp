// The "qc" statistics of --json for every method, checked by numpy against the source and
// result curves read back from the project's LAS files.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Standardizes GR on a fresh copy of the demo project with each of four methods and saves the
// printed JSON beside the project. A Python script then gets the project, that JSON and the two
// curve names, and its exit status decides the test. The spread is checked here first, as it must
// shrink.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

struct QcRun {
    const char* method;
    std::vector<std::string> options;
};

class QcStatistics : public ::testing::TestWithParam<QcRun> {};

TEST_P(QcStatistics, BeforeAndAfterMatchNumpyOnTheWrittenFiles)
{
    const QcRun& run = GetParam();
    const fs::path project = CopyDemoProject();
    // There is no --analyse-only here: the script reads GR_QC from the project, so the run has to
    // write it.
    std::vector<std::string> arguments = {run.method, project.string(), "--curve", "GR", "--grade", "1",
                                          "--result", "GR_QC", "--json"};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json document = nlohmann::json::parse(result.out);
    ASSERT_TRUE(document.contains("qc"));
    const auto& spread = document["qc"]["spread"];
    // Reading a null as a double would throw, so both values are checked to be numbers first.
    ASSERT_TRUE(spread["before"].is_number() && spread["after"].is_number());
    EXPECT_LT(spread["after"].get<double>(), spread["before"].get<double>()) << "the field got more consistent";

    const fs::path output = project.parent_path() / (std::string(run.method) + "-qc.json");
    // The temporary stream is closed at the end of this statement, so the JSON is complete on disk
    // before the script starts.
    std::ofstream(output) << result.out;
    const fs::path checker = fs::path(CURVESTD_SOURCE_DIR) / "tests/cli/check_qc.py";
    const std::string command =
        "/usr/bin/python3 " + Quoted(checker) + " " + Quoted(project) + " " + Quoted(output) + " GR GR_QC";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

INSTANTIATE_TEST_SUITE_P(Methods, QcStatistics,
                         ::testing::Values(QcRun{"histogram", {"--thick", "标准层", "18", "--key", "W1"}},
                                           QcRun{"meanvar", {"--layer", "标准层", "--key", "W1,塔3"}},
                                           QcRun{"twopoint", {"--thick", "标准层", "18", "--key", "W1"}},
                                           QcRun{"trend", {"--thick", "标准层", "18", "--feature", "mean"}}),
                         [](const auto& info) { return std::string(info.param.method); });

} // namespace
