// What real fields bring: depths in feet among metres, files that name their well by UWI
// or API, two files for one well, curves under other mnemonics or in two runs, curve units
// spelled in several ways.
#include "host/wells/Csv.h"
#include "host/wells/CurveAliases.h"
#include "host/wells/CurveUnit.h"
#include "host/wells/DepthUnit.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/TypeCurve.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace host;

namespace fs = std::filesystem;

namespace {

using wells_test::ScratchFolder;
using wells_test::WriteBytes;

// A LAS 2.0 file: its ~W items after the version, its ~C lines, its rows.
std::string Las(const std::string& well, const std::string& curves, const std::string& rows)
{
    return "~V\n VERS. 2.0 :\n WRAP. NO :\n~W\n NULL. -999.25 :\n" + well + "~C\n" + curves + "~A\n" + rows;
}

// Joins the store's warnings, one per line as file:line: message, with "-" where a warning has no
// line. One string comparison then checks the number, order and wording of the warnings, and an
// empty string means there were none.
std::string Messages(const CWellDataManager& store)
{
    std::string text;
    for (const auto& w : store.Warnings())
        text += w.file + ":" + (w.line ? std::to_string(*w.line) : "-") + ": " + w.message + "\n";
    return text;
}

TEST(DepthUnits, LengthUnitsAsLasFilesWriteThem)
{
    // Spellings match whole and in either case: M is a metre, but MS is no length. The 1IN and
    // .1IN forms both mean a tenth of an inch, 0.0254 / 10 = 0.00254 m. An empty optional stands
    // for a unit that is not a length.
    const struct {
        const char* unit;
        std::optional<double> metres;
    } cases[] = {{"M", 1.0},      {"m", 1.0},       {"METRES", 1.0}, {"Meter", 1.0}, {"F", 0.3048},
                 {"ft", 0.3048},  {"FEET", 0.3048}, {"Foot", 0.3048}, {"1IN", 0.00254}, {".1IN", 0.00254},
                 {"CM", 0.01},    {"", std::nullopt}, {"?", std::nullopt}, {"S", std::nullopt}, {"MS", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(MetresPerDepthUnit(c.unit), c.metres) << c.unit;
}

TEST(DepthUnits, TheIndexUnitElseThatOfStrtStopStep)
{
    // item names the header line that supplied the unit. The index curve comes first; if it has no
    // unit, the well items are tried, so " DEPT. :" with " STRT.F 950 :" gives STRT and F. If none
    // has one, the answer goes back to the index with an empty unit.
    const struct {
        std::string well;
        std::string index;
        std::string item;
        std::string unit;
        bool known;
    } cases[] = {
        {" STRT.F 950 :\n", " DEPT.M :\n", "DEPT", "M", true},       // the index decides
        {" STRT.F 950 :\n STOP.F 990 :\n", " DEPT. :\n", "STRT", "F", true},
        {" STEP.FT 0.5 :\n", " DEPT :\n", "STEP", "FT", true},
        {" STRT. 950 :\n", " DEPT. :\n", "DEPT", "", false},          // nothing says
        {" STRT.S 0 :\n", " TIME.S :\n", "TIME", "S", false},          // not a length
    };
    for (const auto& c : cases) {
        std::vector<ProjectWarning> warnings;
        const LasHeaderResult read = ScanLasHeader(Las(c.well, c.index + " GR.API :\n", "1 2\n"), "x.las", warnings);
        ASSERT_TRUE(read.ok);
        const LogDepthUnit unit = DepthUnitOf(read.header);
        EXPECT_EQ(unit.item, c.item) << c.well;
        EXPECT_EQ(unit.unit, c.unit) << c.well;
        // A unit can be present yet unusable: TIME.S keeps its text "S" but has no metres value,
        // so callers have to test metres and not just look for an empty unit.
        EXPECT_EQ(unit.metres.has_value(), c.known) << c.well;
    }
}

TEST(DepthUnits, TheProjectUnitComesFromItsSettings)
{
    // A null settings pointer means that no settings file is written, which is different from a
    // file without depth_unit, though both give metres. An unknown unit such as yards also falls
    // back to metres, but with a warning. The name comes back in lower case, so "M" reads as "m".
    const struct {
        const char* settings;
        const char* unit;
        bool warned;
    } cases[] = {{nullptr, "m", false},
                 {R"({"depth_unit": "ft"})", "ft", false},
                 {R"({"depth_unit": "M", "keep_backups": 3})", "m", false},
                 {R"({"keep_backups": 3})", "m", false},
                 {R"({"depth_unit": "yards"})", "m", true},
                 {"not json", "m", false}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        if (c.settings != nullptr)
            WriteBytes(folder / ".curvestd/settings.json", c.settings);
        std::vector<ProjectWarning> warnings;
        EXPECT_EQ(ReadProjectDepthUnit(folder.Path(), warnings).name, c.unit) << (c.settings ? c.settings : "none");
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
    }
}

// Each TEST_F gets a new fixture and so a new folder, but the cases looped over inside one test
// share it. Those loops therefore have to clear whatever an earlier case could leave behind.
class FieldFolder : public ::testing::Test {
protected:
    ProjectOpenResult Open() { return OpenProjectFolder(folder_.Path()); }
    ScratchFolder folder_;
};

// Depths meet in the project's unit: a feet log in a metre project and a metre log in a
// feet project are both read converted; the file keeps its own.
TEST_F(FieldFolder, ALogInTheOtherUnitIsReadConvertedAndSaidSo)
{
    const struct {
        const char* projectUnit;
        const char* logUnit;
        // Multiplies a depth of the log to give a project depth: 1000 ft in a metre project is
        // 1000 * 0.3048 = 304.8 m, and the opposite direction uses the reciprocal. An unknown unit
        // gets 1.0, which takes the numbers as project depths.
        double factor;
        const char* warning;
    } cases[] = {
        {nullptr, "F", 0.3048, "logs/W.las:8: depth unit F converted to the project unit m\n"},
        {"ft", "M", 1 / 0.3048, "logs/W.las:8: depth unit M converted to the project unit ft\n"},
        {nullptr, "M", 1.0, ""},
        {"ft", "FT", 1.0, ""},
        {nullptr, "", 1.0, "logs/W.las:-: unknown depth unit (DEPT.?): read in the project unit m\n"},
        {"ft", "S", 1.0, "logs/W.las:8: unknown depth unit (DEPT.S): read in the project unit ft\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.projectUnit ? c.projectUnit : "m") + " / " + c.logUnit);
        // Without this, the "ft" settings of one case would still be there for a following case
        // that has a null projectUnit and expects the metre default.
        fs::remove_all(folder_ / ".curvestd");
        if (c.projectUnit != nullptr)
            WriteBytes(folder_ / ".curvestd/settings.json", std::string(R"({"depth_unit": ")") + c.projectUnit + "\"}");
        WriteBytes(folder_ / "wells.csv", "well,x,y\nW,0,0\n");
        WriteBytes(folder_ / "logs/W.las",
                   Las(" WELL. W :\n", std::string(" DEPT.") + c.logUnit + " :\n GR.API :\n", "1000 50\n1001 60\n"));
        ProjectOpenResult opened = Open();
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(Messages(*opened.store), c.warning);
        CWellLog* log = opened.store->GetWellLog("W");
        ASSERT_NE(log, nullptr);
        EXPECT_DOUBLE_EQ(log->GetDepthToProject(), c.factor);
        EXPECT_EQ(log->GetDepthUnit(), c.logUnit);
        // Conversion does not rewrite the depth buffer: it holds 1000 even where the factor is
        // 0.3048. Code that compares depths between wells has to apply GetDepthToProject itself.
        EXPECT_EQ(log->GetColumn("GR")->GetDepthBuf()[0], 1000.0) << "the log's own depths in memory";
    }
}

TEST_F(FieldFolder, AFileBelongsToTheWellItsWellUwiOrApiItemNamesElseItsFileName)
{
    // Candidates are tried in the order WELL value, WELL description, UWI, API, file name, and the
    // first that names a well in wells.csv wins. In the third case neither LEASE X nor OPERATOR is
    // listed, so UWI gives C and the API value E is not reached.
    const struct {
        const char* items;
        const char* file;
        const char* well;
        const char* matchedBy;
    } cases[] = {
        {" WELL. A : B\n UWI. C :\n", "D", "A", "WELL"},
        {" WELL. LEASE X : B\n UWI. C :\n", "D", "B", "WELL description"},
        {" WELL. LEASE X : OPERATOR\n UWI. C :\n API. E :\n", "D", "C", "UWI"},
        {" WELL. :\n UWI. 100/1 :\n API. E :\n", "D", "E", "API"},
        {" WELL. TEST_SAMAP :\n UWI. 100/1 :\n", "D", "D", "file name"},
        {" WELL. a :\n", "D", "A", "WELL"}, // names compare ignoring ASCII case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        // Leaves this case's file as the only log in the folder, which the count of one below
        // relies on.
        fs::remove_all(folder_ / "logs");
        WriteBytes(folder_ / "wells.csv", "well\nA\nB\nC\nD\nE\n");
        WriteBytes(folder_ / "logs" / (std::string(c.file) + ".las"), Las(c.items, " DEPT.M :\n GR.API :\n", "1 2\n"));
        ProjectOpenResult opened = Open();
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->GetWellLogCount(), 1);
        CWellLog* log = opened.store->GetWellLog(c.well);
        ASSERT_NE(log, nullptr) << Messages(*opened.store);
        // The item that matched is kept on the log, so a wrong assignment can be traced to the
        // header line that caused it.
        EXPECT_EQ(log->GetIdentityItem(), c.matchedBy);
    }
}

TEST_F(FieldFolder, TwoFilesForOneWellAreBothReportedAndNeitherIsUsed)
{
    WriteBytes(folder_ / "wells.csv", "well,x,y\n100/01-02-003-04W5/0,0,0\nOther,1,1\n");
    // PCI CHARD is not in wells.csv, so this file reaches its well through UWI, while run2 gets to
    // the same well through WELL. The clash is found on the resolved well, not on equal header
    // items.
    WriteBytes(folder_ / "logs/run1.las", Las(" WELL. PCI CHARD :\n UWI. 100/01-02-003-04W5/0 :\n",
                                               " DEPT.M :\n GR.API :\n", "1 2\n"));
    WriteBytes(folder_ / "logs/run2.las", Las(" WELL. 100/01-02-003-04W5/0 :\n", " DEPT.M :\n GR.API :\n", "1 2\n"));
    WriteBytes(folder_ / "logs/Other.las", Las(" WELL. PCI CHARD :\n", " DEPT.M :\n GR.API :\n", "1 2\n"));
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    // The well stays without a log, as neither file takes precedence, and opening the project
    // still succeeds.
    EXPECT_EQ(opened.store->GetWellLog("100/01-02-003-04W5/0"), nullptr);
    EXPECT_NE(opened.store->GetWellLog("Other"), nullptr) << "a WELL value two files share names no well here";
    EXPECT_EQ(Messages(*opened.store),
              "logs/run1.las:-: belongs to well \"100/01-02-003-04W5/0\" as logs/run2.las does (this file by UWI); "
              "neither file is used\n"
              "logs/run2.las:-: belongs to well \"100/01-02-003-04W5/0\" as logs/run1.las does (this file by WELL); "
              "neither file is used\n");
}

TEST(CurveAliases, AGroupServesEachOfItsMembers)
{
    // The lookup from alias to type ignores case, so grm1 finds GR. A type is not its own alias:
    // TypeOf("GR") is empty, and callers have to try the exact name separately.
    const CurveAliasTable table = CurveAliasTable::BuiltIn();
    EXPECT_EQ(table.TypeOf("grm1"), "GR");
    EXPECT_EQ(table.TypeOf("ZDEN"), "RHOB");
    EXPECT_EQ(table.TypeOf("GR"), "");
    const std::vector<std::string> gr = table.AliasesOf("GR");
    ASSERT_GE(gr.size(), 8u);
    EXPECT_EQ(gr.front(), "GRC");
    EXPECT_EQ(table.AliasesOf("DT"), (std::vector<std::string>{"AC", "DTC", "DTCO", "DT24", "DELT"}));
    EXPECT_TRUE(table.AliasesOf("ILD").empty());
}

TEST(CurveAliases, TheProjectTableIsCheckedLikeTheOthers)
{
    std::vector<ProjectWarning> warnings;
    CurveAliasTable table = CurveAliasTable::BuiltIn();
    const auto rows = ParseCsv("type,alias\nGR,GAMMA\nGR,\nRES,ILD\nRES,LLD\nCOND,ILD\n", "curve_aliases.csv", warnings);
    ASSERT_TRUE(ReadCurveAliasTable(rows, "curve_aliases.csv", table, warnings));
    EXPECT_EQ(table.AliasesOf("GR"), (std::vector<std::string>{"GAMMA"})) << "the project's table replaces the built-in one";
    EXPECT_EQ(table.AliasesOf("RES"), (std::vector<std::string>{"ILD", "LLD"}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].line, 3);
    EXPECT_EQ(warnings[1].message, "alias ILD belongs to type RES already; the row is ignored");

    // A header without the type column rejects the whole table, unlike a bad row, which is just
    // skipped.
    const auto bad = ParseCsv("name,alias\nGR,X\n", "curve_aliases.csv", warnings);
    EXPECT_FALSE(ReadCurveAliasTable(bad, "curve_aliases.csv", table, warnings));
    EXPECT_EQ(table.AliasesOf("RES").size(), 2u) << "kept as it was";
}

// One log: the exact name, one alias, two runs apart in depth (spliced), two overlapping.
TEST(TypeCurves, ExactAliasSpliceOrFirstOfOverlapping)
{
    const struct {
        std::string curves;
        std::string rows;
        std::string sources;
        std::vector<double> values;
        // Curves that hold values but were left out because they overlap the chosen one. An alias
        // with no values at all is not listed.
        std::vector<std::string> unused;
    } cases[] = {
        {" GRA.API :\n GR.API :\n", "1 10 20\n2 11 21\n", "GR", {20, 21}, {}},
        {" CALI.IN :\n SGR.API :\n", "1 8 30\n2 8 31\n", "SGR", {30, 31}, {}},
        {" GRM1.API :\n GRA.API :\n", "1 -999.25 10\n2 -999.25 11\n3 40 -999.25\n4 41 -999.25\n", "GRA+GRM1",
         {10, 11, 40, 41}, {}},
        {" GRA.API :\n GRM1.API :\n", "1 10 -999.25\n2 11 39\n3 -999.25 40\n", "GRA", {10, 11, -999.25}, {"GRM1"}},
        {" GRA.API :\n GRM1.API :\n", "1 -999.25 5\n2 -999.25 6\n", "GRM1", {5, 6}, {}}, // an empty alias is no run
    };
    // A splice needs runs with no depth in common: GRA has values at 1 and 2, GRM1 at 3 and 4, and
    // the result is 10, 11, 40, 41. One shared depth is enough to prevent it: with both present at
    // depth 2, GRA is used alone and depth 3 stays missing, although GRM1 has 40 there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curves + c.rows);
        ScratchFolder folder;
        WriteBytes(folder / "wells.csv", "well\nW\n");
        WriteBytes(folder / "logs/W.las", Las(" WELL. W :\n", " DEPT.M :\n" + c.curves, c.rows));
        ProjectOpenResult opened = OpenProjectFolder(folder.Path());
        ASSERT_TRUE(opened.store) << opened.error;
        CWellLog& log = *opened.store->GetWellLog("W");
        TypeCurve curve;
        ASSERT_TRUE(curve.Find(log, "GR", opened.store->GetCurveAliases()));
        EXPECT_EQ(curve.SourceNames(), c.sources);
        EXPECT_EQ(curve.Unit(), "API");
        std::vector<double> values(curve.Values(), curve.Values() + curve.Count());
        // Maps every missing value to the file's null number, so that plain vector equality can
        // compare gaps, however they are marked in memory.
        for (double& v : values)
            v = IsMissingValue(v) ? -999.25 : v;
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(curve.Unused(), c.unused);
        // Asked last, after the values and names of the GR result have been checked, because it
        // reuses the same curve object. No RHOB curve or alias is in the log, so Find reports
        // false.
        EXPECT_FALSE(curve.Find(log, "RHOB", opened.store->GetCurveAliases()));
    }
}

TEST(CurveUnits, EquivalentsConversionsAndStrangers)
{
    const struct {
        const char* from;
        const char* to;
        // Multiplies a value in from to give one in to. Units per length turn the length factor
        // round: 100 US/F is 100 / 0.3048, about 328.08 US/M. Unknown units convert only to
        // themselves, ignoring case, and an empty unit matches another empty one but not API.
        std::optional<double> factor;
    } cases[] = {
        {"API", "GAPI", 1.0},     {"gapi", "API", 1.0},         {"US/F", "USEC/FT", 1.0}, {"G/CC", "G/CM3", 1.0},
        {"US/F", "US/M", 1 / 0.3048}, {"US/M", "US/F", 0.3048}, {"G/CC", "KG/M3", 1000.0}, {"KG/M3", "G/CC", 0.001},
        {"PU", "V/V", 0.01},     {"XYZ", "xyz", 1.0},           {"", "", 1.0},            {"MV", "API", std::nullopt},
        {"K/M", "K/M3", std::nullopt}, {"", "API", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> factor = CurveUnitFactor(c.from, c.to);
        // Stops the test if just one side has a factor, so that *c.factor below is read only when
        // it holds a value.
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.from << " -> " << c.to;
        if (factor) {
            EXPECT_NEAR(*factor, *c.factor, 1e-12) << c.from << " -> " << c.to;
        }
    }
}

} // namespace
