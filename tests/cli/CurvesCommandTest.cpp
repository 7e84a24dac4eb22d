// curvestd curves rm|mv end to end on copies of the demo field: the files are compared as
// text with the files they were, and undo puts them back.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The text without the ~C line of the curve and, on every data line, without the token of
// column `column` and the blanks before it: worked out here from the text alone.
std::string WithoutColumn(const std::string& text, const std::string& curveLineStart, std::size_t column)
{
    std::istringstream lines(text);
    std::string out;
    // Becomes true after the ~A line, so header lines are copied as they are.
    bool data = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(curveLineStart))
            continue;
        if (data && !line.starts_with("#")) {
            std::size_t end = 0;
            std::size_t previousEnd = 0;
            // Walks token by token, with columns counted from 0 at the depth. For "1000 50 -20
            // 300" and column 2, end is 4, then 7, then 11, and previousEnd stops at 7; erasing 4
            // characters from there leaves "1000 50 300". Only blanks separate tokens here, not
            // tabs.
            for (std::size_t k = 0; k <= column; ++k) {
                previousEnd = end;
                const std::size_t begin = line.find_first_not_of(' ', end);
                end = line.find(' ', begin);
                // The last token of a line has no blank after it.
                if (end == std::string::npos)
                    end = line.size();
            }
            line.erase(previousEnd, end - previousEnd);
        }
        // Set after the erasing step, so the ~A line itself does not lose a token.
        data = data || line.starts_with("~A");
        // Ends the last line with a newline too, so the text passed in has to end with one for a
        // byte comparison to hold.
        out += line + "\n";
    }
    return out;
}

TEST(CurvesCommand, RemoveKeepsEveryOtherTokenAsTextAndUndoPutsItBack)
{
    const fs::path project = CopyDemoProject();
    const auto before = ProjectLogs(project);
    const CliResult removed = RunCli({"curves", project.string(), "rm", "SP", "--wells", "W1,W2"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find("removed: SP in W1 (logs/W1.las)"), std::string::npos) << removed.out;
    const auto after = ProjectLogs(project);
    // Walks the files found after the removal; a file that was not there before makes before.at
    // throw and fails the test.
    for (const auto& [name, bytes] : after) {
        if (name == "W1.las" || name == "W2.las") {
            EXPECT_TRUE(bytes == WithoutColumn(before.at(name), " SP.", 2)) << name;
        } else {
            EXPECT_TRUE(bytes == before.at(name)) << name;
        }
    }
    ASSERT_EQ(RunCli({"undo", project.string()}).status, 0);
    EXPECT_TRUE(ProjectLogs(project) == before);
}

TEST(CurvesCommand, RenameInEveryWellMovesTheRegisteredTypeAndUndoMovesItBack)
{
    const fs::path project = CopyDemoProject();
    // Written before the command so that there is a registered type to move. ProjectLogs covers
    // just the logs folder, so this file is compared on its own below.
    std::ofstream(project / "curve_types.csv") << "name,f1,f2,f3,flag\nGR,,,,1\nSP,,,,1\nAC,,,,1\n";
    const auto before = ProjectLogs(project);
    const CliResult renamed = RunCli({"curves", project.string(), "mv", "GR", "GR_raw"});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    for (const auto& [name, bytes] : ProjectLogs(project)) {
        std::string expected = before.at(name);
        // The leading newline and blank pin the match to the curve's own line. The replacement
        // starts at + 2 to step over both and swaps the two letters of GR, so the rest of the line
        // must stay as it was, without new padding.
        const std::size_t at = expected.find("\n GR.");
        ASSERT_NE(at, std::string::npos) << name;
        expected.replace(at + 2, 2, "GR_raw");
        EXPECT_TRUE(bytes == expected) << name;
    }
    // The renamed type moves to the end of the list instead of keeping GR's place.
    EXPECT_EQ(ReadFile(project / "curve_types.csv"), "name,f1,f2,f3,flag\nSP,,,,1\nAC,,,,1\nGR_raw,,,,1\n");

    const nlohmann::json run = nlohmann::json::parse(RunCli({"runs", project.string(), "--json"}).out)[0];
    EXPECT_EQ(run["kind"], "curves");
    EXPECT_EQ(run["action"], "mv");
    // One file per log of the project: without --wells the rename reaches every well.
    EXPECT_EQ(run["files"].size(), before.size());

    const CliResult undo = RunCli({"undo", project.string()});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_TRUE(ProjectLogs(project) == before);
    const std::string types = ReadFile(project / "curve_types.csv");
    // After undo only the names are compared, not the order of the rows, unlike the exact text
    // expected after the rename.
    EXPECT_EQ(types.find("GR_raw"), std::string::npos) << types;
    EXPECT_NE(types.find("\nGR,"), std::string::npos) << types;
}

TEST(CurvesCommand, BadRequestsWriteNothing)
{
    const fs::path project = CopyDemoProject();
    const auto before = ProjectLogs(project);
    // The statuses differ by case: an unknown well in --wells is 2, while a new name already taken
    // or a curve that no chosen well has is 1. The limit on names counts GBK bytes, not
    // characters: the eight Chinese characters take 16 bytes and exceed 14. The literal "a\x01"
    // "b" is split because b is a hex digit and would otherwise be read into the escape.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"rm", "SP", "--wells", "W1,NOPE"}, 2, "the project has no well \"NOPE\""},
        {{"mv", "GR"}, 2, "curves mv takes NAME NEW"},
        {{"mv", "GR", "G:R"}, 2, "\"G:R\""},
        // A new name meets the rule result names meet: a LAS mnemonic of at most 14 GBK bytes.
        {{"mv", "GR", "a\x01" "b"}, 2, "may not hold"},
        {{"mv", "GR", "G R"}, 2, "may not hold"},
        {{"mv", "GR", "#GR"}, 2, "may not hold"},
        {{"mv", "GR", "12.5"}, 2, "may not hold"},
        {{"mv", "GR", std::string(10000, 'G')}, 2, "longer than 14 bytes"},
        {{"mv", "GR", "伽马标准化曲线八"}, 2, "longer than 14 bytes"},
        {{"mv", "GR", "SP"}, 1, "there is a curve SP already"},
        {{"cp", "GR"}, 2, "curves takes rm or mv"},
        {{"rm", "NONE"}, 1, "no chosen well has a curve \"NONE\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"curves", project.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Compared after each case, as the project copy is shared by them.
        EXPECT_TRUE(ProjectLogs(project) == before) << c.message;
    }
}

} // namespace
