/*
 * Runs the info and make-demo commands as separate processes and compares their output and exit
 * status with known projects. The small "mini" fixture holds deliberate gaps, so its expected
 * values cover missing samples, half a position and a well without a log; the same fixture then
 * serves the text output and the language tests. A generated field is read back through info,
 * which ties the two commands together. The tests share no state and can run in any order.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

using nlohmann::json;

TEST(InfoCommand, JsonListsWellsCurvesStrataTypesAndWarnings)
{
    const auto project = CopyFixtureProject("mini");
    const CliResult run = RunCli({"info", project.string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);

    // The sizes are asserted before indexing, because reading past the end of a const json array
    // is undefined.
    ASSERT_EQ(doc["wells"].size(), 3u);
    const json& a1 = doc["wells"][0];
    EXPECT_EQ(a1["name"], "A1");
    EXPECT_EQ(a1["x"], 100.5);
    EXPECT_EQ(a1["y"], 200.0);
    EXPECT_EQ(a1["file"], "logs/A1.las");
    ASSERT_EQ(a1["curves"].size(), 2u);
    // Compares the whole object, so an added or missing field fails as well, while the order of
    // the fields does not matter. One of the three samples is missing, hence 2 present.
    EXPECT_EQ(a1["curves"][0],
              json({{"name", "GR"}, {"unit", "API"}, {"samples", 3}, {"present", 2}, {"serves", nullptr}}));
    EXPECT_EQ(a1["curves"][1],
              json({{"name", "SP"}, {"unit", "MV"}, {"samples", 3}, {"present", 2}, {"serves", nullptr}}));
    EXPECT_EQ(a1["depth_unit"], "M");
    EXPECT_EQ(a1["matched_by"], "WELL");

    const json& jing = doc["wells"][1];
    EXPECT_EQ(jing["name"], "井2");
    EXPECT_TRUE(jing["x"].is_null()); // one coordinate alone is no position
    EXPECT_TRUE(jing["y"].is_null());
    EXPECT_EQ(jing["file"], "logs/jing2.las"); // claimed through its WELL line
    EXPECT_EQ(jing["curves"][0]["present"], 1);
    EXPECT_EQ(jing["matched_by"], "WELL");

    // A well without a log is still listed: its file, depth unit and match are null and its curve
    // list is empty.
    const json& b3 = doc["wells"][2];
    EXPECT_TRUE(b3["x"].is_null());
    EXPECT_TRUE(b3["file"].is_null());
    EXPECT_TRUE(b3["curves"].empty());
    EXPECT_TRUE(b3["depth_unit"].is_null());
    EXPECT_TRUE(b3["matched_by"].is_null());

    EXPECT_EQ(doc["strata"]["1"], json({"K1"}));
    EXPECT_EQ(doc["strata"]["2"], json({"K1a"}));
    // A grade without strata must still have its key, with an empty list; looking up an absent key
    // in a const json is undefined.
    EXPECT_TRUE(doc["strata"]["5"].empty());
    // A braced list of two plain strings builds an array here, not an object with one pair.
    EXPECT_EQ(doc["curve_types"], json({"GR", "SP"}));

    // The unreadable value of jing2.las, the pick of a well that wells.csv lacks, the half position.
    bool badValue = false, unknownWell = false, halfPosition = false;
    // Finds the warnings by file and line, so their order and wording are free. Two of the files
    // are matched by the end of their path, wells.csv by its exact name.
    for (const auto& w : doc["warnings"]) {
        if (w["file"].get<std::string>().ends_with("jing2.las") && w["line"] == 12)
            badValue = true;
        if (w["file"].get<std::string>().ends_with("tops.csv") && w["line"] == 5)
            unknownWell = true;
        if (w["file"] == "wells.csv" && w["line"] == 3)
            halfPosition = true;
    }
    EXPECT_TRUE(halfPosition) << doc["warnings"].dump();
    EXPECT_TRUE(badValue) << doc["warnings"].dump();
    EXPECT_TRUE(unknownWell) << doc["warnings"].dump();
}

TEST(InfoCommand, TextNamesEveryWellAndCurve)
{
    const CliResult run = RunCli({"info", CopyFixtureProject("mini").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("A1  x=100.5 y=200  logs/A1.las"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("GR [API]  3 samples, 2 present"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("B3  x=- y=-  (no log)"), std::string::npos) << run.out;
    // The grade label stays Chinese even though RunCli asks for English.
    EXPECT_NE(run.out.find("一级: K1"), std::string::npos) << run.out;
}

// Separates the two failures: 1 when the command is well formed but the folder is no project, 2
// when the command line itself is wrong.
TEST(InfoCommand, FailuresAndUsageErrorsHaveTheirExitStatus)
{
    const auto empty = std::filesystem::temp_directory_path() / "curvestd-no-project";
    // The folder exists but is empty, so the failure comes from the lacking wells.csv and not from
    // a lacking folder. An existing folder is no error for this call.
    std::filesystem::create_directories(empty);
    const CliResult missing = RunCli({"info", empty.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("wells.csv"), std::string::npos) << missing.err;

    EXPECT_EQ(RunCli({"info"}).status, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).status, 2);
    EXPECT_EQ(RunCli({}).status, 2);
}

TEST(MakeDemoCommand, WritesAFieldThatOpensWithoutWarnings)
{
    // The process id keeps test processes running side by side out of each other's folder; a
    // leftover under a reused id is removed first.
    const auto folder = std::filesystem::temp_directory_path() / ("curvestd-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const CliResult made = RunCli({"make-demo", folder.string(), "--wells", "5", "--samples", "300", "--seed", "3"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "truth.csv"));

    const CliResult run = RunCli({"info", folder.string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    ASSERT_EQ(doc["wells"].size(), 5u);
    for (const auto& well : doc["wells"]) {
        ASSERT_EQ(well["curves"].size(), 3u) << well.dump();
        EXPECT_EQ(well["curves"][0]["samples"], 300);
        EXPECT_GT(well["x"].get<double>(), 470000.0);
        EXPECT_GT(well["y"].get<double>(), 3980000.0);
    }
    EXPECT_EQ(doc["curve_types"], json({"GR", "SP", "AC"}));
    EXPECT_EQ(doc["strata"]["1"].size(), 5u);
    EXPECT_EQ(doc["strata"]["2"].size(), 4u);
    // The generated field has to be read back without a single complaint, unlike the fixture with
    // its three warnings.
    EXPECT_TRUE(doc["warnings"].empty()) << doc["warnings"].dump();
    std::filesystem::remove_all(folder);
}

// Our messages are Chinese unless --lang en or an English LANG asks for English; --lang wins
// over the locale. CLI11's own usage texts stay English.
TEST(Language, ChineseByDefaultEnglishOnRequest)
{
    const auto project = CopyFixtureProject("mini").string();
    const std::string chineseWarning = "logs/jing2.las:12: ~A：非数值 \"oops\"；按缺失值读取：\"1001 oops\"";
    const std::string englishWarning = "logs/jing2.las:12: ~A: non-numeric value \"oops\"; read as missing: \"1001 oops\"";
    // An empty lang means LANG is unset. C and C.UTF-8 name no language and give Chinese; the last
    // two rows set the option against the locale, in both its spellings, "--lang en" and
    // "--lang=zh".
    const struct {
        const char* lang;
        std::vector<std::string> option;
        bool english;
    } cases[] = {
        {"", {}, false},
        {"C", {}, false},
        {"C.UTF-8", {}, false},
        {"zh_CN.UTF-8", {}, false},
        {"en_US.UTF-8", {}, true},
        {"zh_CN.UTF-8", {"--lang", "en"}, true},
        {"en_US.UTF-8", {"--lang=zh"}, false},
    };
    for (const auto& c : cases) {
        // The option goes before the command name, as it belongs to the program and not to one
        // command.
        std::vector<std::string> arguments = c.option;
        arguments.insert(arguments.end(), {"info", project});
        const CliResult info = RunCliUnderLang(c.lang, arguments);
        // Warnings do not change the exit status: info succeeds with three of them.
        EXPECT_EQ(info.status, 0) << c.lang;
        EXPECT_NE(info.out.find(c.english ? englishWarning : chineseWarning), std::string::npos) << c.lang << info.out;
        EXPECT_NE(info.out.find(c.english ? "Warnings (3):" : "警告（3）："), std::string::npos) << c.lang << info.out;

        // A usage error of ours, and the warnings on stderr of a method run.
        arguments = c.option;
        // Grade 9 is outside 1..5. The same stderr must also carry the project's warnings, so one
        // run covers both kinds of message.
        arguments.insert(arguments.end(), {"histogram", project, "--key", "A1", "--grade", "9"});
        const CliResult usage = RunCliUnderLang(c.lang, arguments);
        EXPECT_EQ(usage.status, 2) << c.lang;
        EXPECT_NE(usage.err.find(c.english ? "error: --grade takes 1..5 or 一级..五级, not \"9\""
                                           : "错误：--grade 取 1..5 或 一级..五级，而不是 \"9\""),
                  std::string::npos)
            << c.lang << usage.err;
        EXPECT_NE(usage.err.find(c.english ? "warning: wells.csv:3: well \"井2\" has only one coordinate; the well has no position"
                                           : "警告：wells.csv:3: 井 \"井2\" 只有一个坐标；该井没有坐标"),
                  std::string::npos)
            << c.lang << usage.err;
    }
    // A language other than the offered ones is a usage error, not a silent fall back to Chinese.
    EXPECT_EQ(RunCli({"--lang", "fr", "info", project}).status, 2);
}
