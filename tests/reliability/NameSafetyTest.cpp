// Names from outside never steer a path out of the project folder, and result names a LAS
// file cannot hold are refused before anything is written.
#include "ReliabilitySupport.h"

#include "host/TextConvert.h"
#include "host/wells/ProjectFolder.h"
#include "tests/host/wells/HostileWellNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace host;

namespace reliability {
namespace {

// Keeps just the names from the shared list. The qualified call is needed because this function
// has the same name and would otherwise call itself.
std::vector<std::string> HostileWellNames()
{
    std::vector<std::string> names;
    for (const auto& hostile : wells_test::HostileWellNames())
        names.push_back(hostile.name);
    return names;
}

// A LAS item line ends at a line break, and its value at the first ": ".
bool FitsWellLine(const std::string& name)
{
    // "A: B" does not fit, since the value would be read back as "A". "A:B" does, because no blank
    // follows the colon.
    return name.find_first_of("\r\n") == std::string::npos && name.find(": ") == std::string::npos;
}

TEST(NameSafetyTest, NewLogsOfHostileWellNamesStayInLogsAndReadBack)
{
    ScratchFolder scratch("names");
    // Two extra levels above the project, so that a name that climbs with ".." one or two folders
    // still lands inside the scratch folder, where the walk below finds it.
    const fs::path project = scratch.Path() / "deep" / "er" / "project";
    fs::create_directories(project);
    const auto names = HostileWellNames();
    {
        // The inner block ends the life of this store before the project is opened again, so
        // everything checked afterwards has come from disk.
        CWellDataManager store;
        store.SetProjectFolder(project.string());
        auto depths = std::make_shared<std::vector<double>>(std::vector<double>{1000.0, 1000.5});
        for (const std::string& name : names) {
            store.AddWell(name, 1.0, 2.0);
            // The well is added even when its log is refused: the tables can hold names that a
            // WELL line cannot.
            CWellLog* log = CreateProjectWellLog(store, name);
            if (!FitsWellLine(name)) {
                EXPECT_EQ(log, nullptr) << "a log whose WELL line cannot give back the name";
                continue;
            }
            ASSERT_NE(log, nullptr) << name;
            auto* curve = new CWellLogColumn(&store);
            curve->SetName("GR");
            // Two samples for the two depths; the count is checked again after reading back.
            curve->SetSamples(depths, {50.0, 60.0});
            log->AddColumn(curve);
            ASSERT_TRUE(log->SaveDataToFile()) << name << ": " << log->GetLastError();
        }
        std::string error;
        // Written once, after all wells are in the store.
        ASSERT_TRUE(WriteProjectTables(store, project, error)) << error;
    }
    // Nothing but logs/ and the tables, every log a plain name directly in logs/.
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path())) {
        const fs::path relative = fs::relative(entry.path(), project);
        // Passes over the folders that lead to the project and the project itself. From "deep" the
        // way to the project is "er/project", with no ".." in front, so it is skipped; from logs/
        // it is "..", so logs/ is checked.
        if (entry.is_directory() && fs::relative(project, entry.path()).begin()->string() != "..")
            continue; // a folder the project is in
        // Seen from the project, the path of anything outside it begins with "..".
        ASSERT_FALSE(relative.empty() || *relative.begin() == "..")
            << entry.path() << " is outside the project" << (entry.is_directory() ? " (folder)" : "");
        if (relative.parent_path() == "logs") {
            // 255 bytes is the usual limit for one file name on Linux file systems, and it counts
            // bytes, so a name in Chinese reaches it with far fewer characters. A leading dot
            // would hide the log.
            const std::string file = relative.filename().string();
            EXPECT_TRUE(file.ends_with(".las") && file.front() != '.' && file.size() <= 255) << file;
        }
    }
    const ProjectOpenResult opened = OpenProjectFolder(project);
    ASSERT_TRUE(opened.store) << opened.error;
    CWellDataManager& store = *opened.store;
    // Compared with all names, including those that got no log.
    ASSERT_EQ(store.GetWellPosition()->GetCount(), static_cast<int>(names.size()));
    // The tables keep every name; blanks around one are not part of it.
    for (int i = 0; i < store.GetWellPosition()->GetCount(); ++i)
        EXPECT_EQ(store.GetWellPosition()->GetName(i), TrimWhitespace(names[static_cast<std::size_t>(i)]));
    for (const std::string& name : names) {
        if (!FitsWellLine(name))
            continue;
        // Looked up by the trimmed name, as that is the form the tables give back.
        CWellLog* log = store.GetWellLog(TrimWhitespace(name));
        ASSERT_NE(log, nullptr) << "well \"" << name << "\" lost its log";
        CWellLogColumn* curve = log->GetColumn("GR");
        ASSERT_NE(curve, nullptr) << name;
        EXPECT_EQ(curve->GetCount(), 2) << name;
    }
    // Any warning is a failure: a project the program wrote itself must open without one.
    for (const ProjectWarning& warning : store.Warnings())
        ADD_FAILURE() << warning.file << ": " << warning.message;
}

// A sound project whose wells carry hostile names (as far as a LAS header line holds them).
fs::path MakeHostileProject(const fs::path& scratch, std::vector<std::string>& wells)
{
    // Fills wells in the order of the files: wells[n] has its log in logs/w<n>.las. The hostile
    // name stands only in the tables and the WELL line, so the log has to be matched through its
    // contents.
    const fs::path project = scratch / "deep" / "er" / "project";
    std::string table = "well,x,y\n";
    std::string tops = "well,grade,stratum,top,thickness\n";
    int n = 0;
    for (const std::string& name : HostileWellNames()) {
        if (name.find_first_of("\r\n:") != std::string::npos || name.front() == '#' || name.front() == '~' ||
            name.front() == ' ' || name.find(',') != std::string::npos)
            continue; // not a WELL value a LAS header can carry; covered above through the store
        wells.push_back(name);
        // CSV quoting: the field is put in quotes and a quote within it is doubled, so A"B is
        // written as "A""B".
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        // Each well gets its own place, 100 apart: 0, 100, 200 and so on.
        table += quoted + "," + std::to_string(100 * n) + ",0\n";
        tops += quoted + ",1,K1,1000,10\n";
        // n moves on only here, after the position has used it, so the coordinate and the file
        // number of a well stay in step.
        WriteBytes(project / "logs" / ("w" + std::to_string(n++) + ".las"), GoodLas(name));
    }
    WriteBytes(project / "wells.csv", table);
    WriteBytes(project / "tops.csv", tops);
    return project;
}

TEST(NameSafetyTest, StandardizingWellsOfHostileNamesWritesOnlyTheirLogs)
{
    ScratchFolder scratch("names");
    std::vector<std::string> wells;
    const fs::path project = MakeHostileProject(scratch.Path(), wells);
    // Taken of the whole scratch folder and not just the project, so that a file written outside
    // the project is noticed.
    const FolderSnapshot before = Snapshot(scratch.Path());
    const ProcessResult run = RunCurvestd({"histogram", project.string(), "--curve", "GR", "--key", wells.front(),
                                           "--grade", "1", "--layer", "K1", "--yes", "--json"},
                                          scratch.Path());
    ASSERT_EQ(run.status, std::optional<int>(0)) << Describe(run);
    const nlohmann::json result = nlohmann::json::parse(run.out);
    std::size_t written = 0;
    // A bool adds 0 or 1, which makes this a count of the written wells; it must reach the number
    // of wells in the project.
    for (const auto& well : result.at("wells"))
        written += well.at("written").get<bool>();
    EXPECT_EQ(written, wells.size());

    // What changed: the logs and the curve type list, nothing else anywhere.
    const FolderSnapshot after = Snapshot(scratch.Path());
    std::string unexpected;
    for (const auto& [path, bytes] : after) {
        const auto old = before.find(path);
        // New or with other bytes. Folders are in the snapshot as well, under a name ending in
        // "/", so a stray new folder is reported like a file.
        const bool changed = old == before.end() || old->second != bytes;
        // The prefix logs/w covers w0.las, w1.las and so on. The .out and .err files are the
        // captured output of the run itself, which lies next to the project's parent folders.
        const bool expected = path.starts_with("deep/er/project/logs/w") || path == "deep/er/project/curve_types.csv" ||
                              path == "deep/er/project/runs.jsonl" || path.starts_with("deep/er/project/.curvestd/backup/") ||
                              path == "deep/er/project/.curvestd/" ||
                              path.ends_with(".out") || path.ends_with(".err");
        if (changed && !expected)
            unexpected += path + "\n";
    }
    EXPECT_EQ(unexpected, "");
}

// refused chooses which half of the test applies: status 1 and an untouched project, or a curve of
// that name in each well.
struct ResultNameCase {
    const char* name;
    bool refused;
};

// Refused: what a LAS curve line cannot hold so that it reads back the same. Kept: the rest,
// Chinese, separators and all, which must come back exactly.
const ResultNameCase kResultNames[] = {
    {"GR.X", true},  {"GR:X", true},     {"GR X", true},      {"GR\tX", true},      {"GR\x01X", true},
    {"GR\x7fX", true}, {"#GR", true},    {"~GR", true},       {"12.5", true},       {"1e3", true},
    {"..", true},    {"GR/X", false},    {"GR\\X", false},    {"标准化1", false},    {"GR_std", false},
    {" GR_pad ", false},
};

// Printed through PrintToString, which escapes control characters, so a tab or 0x01 in a name is
// visible in the test log.
void PrintTo(const ResultNameCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.name));
}

class ResultNameTest : public ::testing::TestWithParam<ResultNameCase> {};

// Goes through the real command line, and judges a kept name by what a second, separate run reads
// back from the logs.
TEST_P(ResultNameTest, IsRefusedBeforeWritingOrReadsBackTheSame)
{
    const ResultNameCase& c = GetParam();
    ScratchFolder scratch("result-name");
    const fs::path project = scratch.Path() / "project";
    WriteBytes(project / "wells.csv", "well,x,y\nW1,0,0\nW2,1,1\n");
    WriteBytes(project / "tops.csv", "well,grade,stratum,top,thickness\nW1,1,K1,1000,10\nW2,1,K1,1000,10\n");
    WriteBytes(project / "logs" / "W1.las", GoodLas("W1"));
    WriteBytes(project / "logs" / "W2.las", GoodLas("W2"));
    const FolderSnapshot before = Snapshot(project);

    const ProcessResult run = RunCurvestd({"histogram", project.string(), "--curve", "GR", "--key", "W1", "--grade",
                                           "1", "--layer", "K1", "--result", c.name, "--yes"},
                                          scratch.Path());
    if (c.refused) {
        EXPECT_EQ(run.status, std::optional<int>(1)) << Describe(run);
        // Status 1 alone could come from another fault. This label in the message ties the refusal
        // to the result name.
        EXPECT_NE(run.err.find("曲线结果名称"), std::string::npos) << run.err;
        // Nothing may be written before the name is checked, not even a backup or a record of the
        // run.
        EXPECT_EQ(Differences(before, Snapshot(project)), "");
        return;
    }
    ASSERT_EQ(run.status, std::optional<int>(0)) << Describe(run);
    const ProcessResult info = RunCurvestd({"info", project.string(), "--json"}, scratch.Path());
    ASSERT_EQ(info.status, std::optional<int>(0)) << Describe(info);
    const nlohmann::json summary = nlohmann::json::parse(info.out);
    // Blanks around the name are dropped before it is stored: " GR_pad " has to come back as
    // "GR_pad".
    const std::string stored(TrimWhitespace(c.name));
    // Both wells are standardized, the key well included, so both must list the curve.
    for (const auto& well : summary.at("wells")) {
        std::vector<std::string> curves;
        for (const auto& curve : well.at("curves"))
            curves.push_back(curve.at("name"));
        EXPECT_NE(std::find(curves.begin(), curves.end(), stored), curves.end()) << well.dump();
    }
    // A name that was written but is misread would show here as a warning.
    EXPECT_TRUE(summary.at("warnings").empty()) << summary.at("warnings").dump(1);
}

// The names under test hold characters that GoogleTest does not allow in a test name, so the index
// stands in: the first is Name0Refused, and "GR/X", at index 11, is Name11Kept.
std::string NameOf(const ::testing::TestParamInfo<ResultNameCase>& info)
{
    return "Name" + std::to_string(info.index) + (info.param.refused ? "Refused" : "Kept");
}

INSTANTIATE_TEST_SUITE_P(Names, ResultNameTest, ::testing::ValuesIn(kResultNames), NameOf);

} // namespace
} // namespace reliability
