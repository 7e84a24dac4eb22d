/*
 * Drives a CWellDataManager through its public calls and checks what it holds, when curve samples
 * are read and which errors it keeps. CountingStorage takes the place of a file: a log calls its
 * Load on first use and again after ReleaseData, and its Save on request, and the tests follow
 * this through the counters. Tests that need a store make their own, so no wells or logs carry
 * over between them. The last test parses grade texts without a store.
 */
#include "host/wells/WellData.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

// Storage that serves one curve and counts the calls, so the lazy loading shows.
class CountingStorage : public ILogStorage {
public:
    int loads = 0;
    int saves = 0;
    bool failSave = false;

    bool Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string&) override
    {
        ++loads;
        // Tests may have put a GR header in already. The load must then fill that object and not
        // add a second GR, so the column count stays 1 and earlier pointers stay good.
        CWellLogColumn& column = log.AddHeaderColumn("GR", "API", "");
        // The second value is missing but still takes a place: a loaded GR has a count of 2.
        column.SetSamples(std::make_shared<const std::vector<double>>(std::vector<double>{1.0, 2.0}), {10.0, kMissingValue});
        // The same warning comes with each load, which lets a test check that the store lists it
        // once after two loads.
        warnings.push_back({"w.las", 7, "odd line"});
        return true;
    }
    bool Save(const CWellLog&, std::string& error) override
    {
        ++saves;
        // The reason goes out through error together with the false result; a successful save
        // leaves error alone.
        if (failSave)
            error = "w.las: No space left on device";
        return !failSave;
    }
    std::string Describe() const override { return "w.las"; }
};

} // namespace

TEST(WellDataStore, InstanceIsNullUntilInstalled)
{
    EXPECT_EQ(CWellDataManager::Instance(), nullptr);
    {
        // The manager is installed for the life of this object, so the inner block decides when
        // Instance() turns null again.
        ScopedWellDataManager scope(std::make_unique<CWellDataManager>());
        EXPECT_NE(CWellDataManager::Instance(), nullptr);
    }
    EXPECT_EQ(CWellDataManager::Instance(), nullptr);
}

TEST(WellDataStore, LookupsGiveNullForWhatItDoesNotHold)
{
    CWellDataManager store;
    WELLPOSITION& well = store.AddWell("W1", 1.0, 2.0);
    well.GetStratumTable(0)->Add({"K1", 100.0, 5.0});
    store.AddStratumName(0, "K1");
    // The repeat is deliberate: index 0 must still count one name.
    store.AddStratumName(0, "K1");

    EXPECT_EQ(store.GetWellPosition()->GetCount(), 1);
    EXPECT_EQ(store.GetWellPosition()->GetName(0), "W1");
    // What a miss gives depends on the return type: names give an empty string, objects null,
    // FindData -1 and counts 0.
    EXPECT_EQ(store.GetWellPosition()->GetName(1), "");
    EXPECT_EQ(store.GetWellPosition()->GetData("W2"), nullptr);
    EXPECT_EQ(well.GetX(0.0), 1.0);
    EXPECT_EQ(well.GetStratumTable(5), nullptr);
    EXPECT_EQ(well.GetStratumTable(-1), nullptr);
    EXPECT_EQ(well.GetStratumTable(0)->GetDataByName("K2"), nullptr);
    EXPECT_EQ(well.GetStratumTable(0)->FindData("K2"), -1);
    EXPECT_EQ(well.GetStratumTable(0)->GetDataByIndex(1), nullptr);
    EXPECT_EQ(well.GetStratumTable(0)->GetDataByName("K1")->Thick, 5.0);
    EXPECT_EQ(store.GetStratumCount(0), 1);
    EXPECT_EQ(store.GetStratumCount(7), 0);
    EXPECT_EQ(store.GetStratumName(0, 3), "");
    EXPECT_EQ(store.GetWellLog("W1"), nullptr);
    // A well added without coordinates reports kMissingValue, not the 0.0 passed to GetX.
    EXPECT_EQ(store.AddWell("W3").GetX(0.0), kMissingValue);
}

TEST(WellDataStore, InMemoryCurvesHoldExactlyTheAddedSamples)
{
    CWellDataManager store;
    CWellLog* log = store.AddWellLog("W1");
    ASSERT_NE(log, nullptr);
    // A well has at most one log, so a second AddWellLog for the same name gives null and the
    // first log stays in use.
    EXPECT_EQ(store.AddWellLog("W1"), nullptr);
    auto* column = new CWellLogColumn(&store);
    column->SetName("GR");
    const double depths[] = {1, 2, 3};
    const double values[] = {5, kMissingValue, 7};
    column->AddValue(depths, values, 3);
    // Empties the column of its three samples, so adding the first two again leaves a count of 2.
    column->RemoveAll();
    column->AddValue(depths, values, 2);
    log->AddColumn(column);
    ASSERT_EQ(log->GetColumn("GR"), column);
    EXPECT_EQ(column->GetWellLog(), log);
    EXPECT_EQ(column->GetCount(), 2);
    EXPECT_EQ(column->GetDataBuf()[1], kMissingValue);
    EXPECT_EQ(log->GetColumn("gr"), column); // as curve types compare
    EXPECT_EQ(log->GetColumn("GRX"), nullptr);
    // A log without storage has nowhere to write, and saving it still counts as success.
    EXPECT_TRUE(log->SaveDataToFile());
    log->ReleaseData();
    EXPECT_TRUE(log->LoadFromFile());
    EXPECT_EQ(log->GetColumn("GR")->GetCount(), 2); // nothing to reload from: kept

    auto* empty = new CWellLogColumn(&store);
    empty->SetName("SP");
    log->AddColumn(empty);
    EXPECT_NE(log->GetColumn("SP")->GetDataBuf(), nullptr); // reachable with no samples
    EXPECT_EQ(log->GetColumn("SP")->GetCount(), 0);
}

TEST(WellDataStore, LogDataLoadsOnFirstUseAndReleaseKeepsTheHeader)
{
    CWellDataManager store;
    auto storage = std::make_unique<CountingStorage>();
    // Taken before the move, since the unique_ptr is empty afterwards; the log keeps the object
    // alive while the test reads the counts.
    CountingStorage* counter = storage.get();
    CWellLog* log = store.AddWellLog("W1", std::move(storage));
    log->AddHeaderColumn("GR", "API", "");
    // Access by index does not load: the header is there, its buffer is null and the count stays
    // 0. Access by name below is what starts the load.
    EXPECT_EQ(log->GetColumnByIndex(0)->GetDataBuf(), nullptr);
    EXPECT_EQ(counter->loads, 0);

    CWellLogColumn* gr = log->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(counter->loads, 1);
    EXPECT_EQ(gr->GetCount(), 2);
    log->GetColumn("GR");
    EXPECT_EQ(counter->loads, 1);

    // Drops the samples but not the column, so the next GetColumn brings loads to 2.
    log->ReleaseData();
    EXPECT_EQ(log->GetColumnCount(), 1);
    std::vector<std::string> used;
    store.GetWellLogTypeManager()->GetUsedTypeList(used);
    EXPECT_EQ(used, std::vector<std::string>{"GR"});
    EXPECT_EQ(log->GetColumn("GR")->GetCount(), 2);
    EXPECT_EQ(counter->loads, 2);
    ASSERT_EQ(store.Warnings().size(), 1u); // the same warning twice is listed once
    EXPECT_EQ(store.Warnings()[0].line, 7);
}

TEST(WellDataStore, FailedSaveKeepsTheReason)
{
    CWellDataManager store;
    auto storage = std::make_unique<CountingStorage>();
    storage->failSave = true;
    CWellLog* log = store.AddWellLog("W1", std::move(storage));
    EXPECT_FALSE(log->SaveDataToFile());
    EXPECT_EQ(log->GetLastError(), "w.las: No space left on device");
    // The store repeats the log's reason, so a caller may ask either one.
    EXPECT_EQ(store.GetLastError(), "w.las: No space left on device");
}

TEST(WellDataStore, TypeRegistryComparesIgnoringCase)
{
    CWellDataManager store;
    CWellLogTypeManager* types = store.GetWellLogTypeManager();
    types->AddType("GR", "", "", "", 1);
    types->AddType("GR_标准化", "", "", "", 1);
    std::vector<std::string> list;
    types->GetTypeList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"GR", "GR_标准化"}));
    // The lookup gives back the registered spelling, not the one asked for.
    EXPECT_EQ(store.GetCurveType("gr"), "GR");
    EXPECT_EQ(store.GetCurveType("gr_标准化"), "GR_标准化");
    EXPECT_EQ(store.GetCurveType("SP"), "");
    EXPECT_TRUE(types->SaveWellLogTypeList());
}

TEST(WellDataStore, CurvesKeepTheirObjectsAcrossLoadsAndNewCurvesSurviveTheFirstLoad)
{
    CWellDataManager store;
    auto storage = std::make_unique<CountingStorage>();
    CountingStorage* counter = storage.get();
    CWellLog* log = store.AddWellLog("W1", std::move(storage));
    CWellLogColumn* header = &log->AddHeaderColumn("GR", "API", "");
    EXPECT_EQ(log->GetColumn("GR"), header); // the first load keeps the object
    EXPECT_EQ(header->GetCount(), 2);
    log->ReleaseData();
    EXPECT_EQ(log->GetColumn("GR"), header);

    log->ReleaseData();
    auto* result = new CWellLogColumn(&store);
    result->SetName("GR_new");
    // The two GetColumn calls above made loads 1 and 2; adding to the released log makes the
    // third.
    log->AddColumn(result); // loads before taking the curve in
    EXPECT_EQ(counter->loads, 3);
    EXPECT_EQ(log->GetColumn("GR_new"), result);
    EXPECT_EQ(log->GetColumn("GR"), header);
}

// Grades are zero-based, so "1" gives 0 and "五级" gives 4. Blanks around the text are skipped, but
// digit and name forms do not mix: "1级" and a bare "一" give no grade.
TEST(StratumGrade, ReadsNumbersAndNamesOfTheFiveGrades)
{
    const struct {
        const char* text;
        std::optional<int> grade;
    } cases[] = {
        {"1", 0}, {" 5 ", 4}, {"一级", 0}, {"\t三级", 2}, {"五级", 4},
        {"0", std::nullopt}, {"6", std::nullopt}, {"-1", std::nullopt}, {"1.0", std::nullopt},
        {"六级", std::nullopt}, {"一", std::nullopt}, {"", std::nullopt}, {"1级", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStratumGrade(c.text), c.grade) << '"' << c.text << '"';
    // Ties the name table to the parser: the name at index g must parse to g, so reordering the
    // table breaks this.
    for (int g = 0; g < kStratumGradeCount; ++g)
        EXPECT_EQ(ParseStratumGrade(kStratumGradeNames[static_cast<std::size_t>(g)]), g);
}
