/*
 * Checks how a curve record reads a well's curve and pick from a host store, and what it holds
 * when a read stops early. The record carries the choice of well, stratum, curve and grade, and
 * Read fills samples, extremes and position from it, returning 1 once the curve is reached and 0
 * otherwise. One group of tests uses stores built in memory; the other saves a log to a temporary
 * project folder and opens it again, so samples have to come from file. There a kept depth window
 * limits the samples held, and repeated reads have to notice a changed window or curve.
 */
#include "welldata/WellCurveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "host/wells/ProjectFolder.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using CurveStandardSpace::CWellCurveData;
using testfield::M;

namespace {

class WellCurveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<CWellDataManager>();
        // GR has a gap in the middle, EMPTY has no samples, and NONE has depths but only missing
        // values. The pick starts at 100 and is 20 thick, so its bottom is at 120; 500 and 600 are
        // the position.
        testfield::AddWell(*store, "W1", {testfield::GR({10, M, 30}), {"EMPTY", {}, {}}, {"NONE", {1, 2}, {M, M}}},
                           100.0, 20.0, 500.0, 600.0);
        // A well with a pick but no log, and one with a log but no pick.
        testfield::AddWell(*store, "W2", {}, 50.0, 5.0);
        store->AddWell("W3");
        testfield::AddCurve(*store, *store->AddWellLog("W3"), testfield::GR({1}));
        // The scope object takes over the store, which the tests reach through
        // CWellDataManager::Instance(). As a member it lasts for the whole test.
        scope_ = std::make_unique<ScopedWellDataManager>(std::move(store));
    }

    // Fills in the choice alone, with the stratum fixed to L1; the test has to call Read itself.
    static CWellCurveData Record(const std::string& well, const std::string& curve, int grade = 1)
    {
        CWellCurveData r;
        r.WellName = well;
        r.StratumName = "L1";
        r.CurveName = curve;
        r.StratumGrade = grade;
        return r;
    }

    std::unique_ptr<ScopedWellDataManager> scope_;
};

// The extremes of a record without samples are crossed, the minimum at M and the maximum at -M, as
// a search for the smallest and largest value starts. The layer bounds are left out because a read
// that fails later may already have set them.
void ExpectUnread(const CWellCurveData& r)
{
    EXPECT_TRUE(r.Values.empty());
    EXPECT_TRUE(r.Depths.empty());
    EXPECT_EQ(r.MinValue, M);
    EXPECT_EQ(r.MaxValue, -M);
    EXPECT_EQ(r.X, M);
    EXPECT_EQ(r.Y, M);
}

} // namespace

TEST(WellCurveData, StartsEmptyAndResetKeepsTheChoice)
{
    CWellCurveData r;
    EXPECT_EQ(r.Role, -1);
    EXPECT_EQ(r.StratumGrade, 1);
    EXPECT_EQ(r.LayerTop, M);
    EXPECT_EQ(r.LayerBottom, M);
    ExpectUnread(r);

    r.Role = 0;
    r.WellName = "W";
    r.StratumGrade = 3;
    r.Values = {1};
    r.Depths = {1};
    r.MinValue = r.MaxValue = r.X = 1;
    r.Reset();
    ExpectUnread(r);
    EXPECT_EQ(r.Role, 0);
    EXPECT_EQ(r.WellName, "W");
    EXPECT_EQ(r.StratumGrade, 3);
}

TEST(WellCurveData, ReadWithoutAStoreReadsNothing)
{
    CWellCurveData r;
    r.WellName = "W1";
    // This test sets up no store, so both calls have to cope with what Instance() gives then.
    EXPECT_EQ(r.Read(CWellDataManager::Instance()), 0);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 1), nullptr);
}

TEST_F(WellCurveDataTest, ReadTakesThePresentSamplesOfTheWholeCurveAndThePosition)
{
    CWellCurveData r = Record("W1", "GR");
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    EXPECT_EQ(r.Values, (std::vector<double>{10, 30}));
    // Depth 2 goes together with its missing value, so the two lists stay paired. Depths 1 and 3
    // lie far outside the layer of 100 to 120: without a kept window the pick does not limit the
    // read.
    EXPECT_EQ(r.Depths, (std::vector<double>{1, 3}));
    EXPECT_EQ(r.MinValue, 10);
    EXPECT_EQ(r.MaxValue, 30);
    EXPECT_EQ(r.LayerTop, 100);
    EXPECT_EQ(r.LayerBottom, 120);
    EXPECT_EQ(r.X, 500);
    EXPECT_EQ(r.Y, 600);

    // Reading again replaces everything read before with the same.
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    // A read that appended would leave four values here.
    EXPECT_EQ(r.Values, (std::vector<double>{10, 30}));
    EXPECT_EQ(r.Depths, (std::vector<double>{1, 3}));
}

TEST_F(WellCurveDataTest, FindStratumNeedsAGradeTheWellAndThePick)
{
    EXPECT_NE(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 1), nullptr);
    // The call above finds the pick, so each null from here on comes from one changed argument:
    // the grade, the stratum or the well.
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 0), nullptr);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 5), nullptr);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", -1), nullptr);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L2", 1), nullptr);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "NOWELL", "L1", 1), nullptr);
}

TEST_F(WellCurveDataTest, MissingHostObjectsEndReadingWithZero)
{
    struct Case {
        const char* name;
        CWellCurveData record;
        // The expected LayerTop tells how far the read came: M when no pick was found, the top of
        // the pick when the log or the curve was missing after it.
        double layerTop;
    };
    const Case cases[] = {
        {"no pick in the well", Record("W3", "GR"), M},
        {"grade 5", Record("W1", "GR", 5), M},
        {"grade -1", Record("W1", "GR", -1), M},
        {"no log, pick kept", Record("W2", "GR"), 50},
        {"no curve, pick kept", Record("W1", "SP"), 100},
    };
    // Each case is copied because Read changes the record and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.Read(CWellDataManager::Instance()), 0);
        ExpectUnread(c.record);
        EXPECT_EQ(c.record.LayerTop, c.layerTop);
    }
}

TEST_F(WellCurveDataTest, AllMissingValuesStillReadThePosition)
{
    CWellCurveData r = Record("W1", "NONE");
    // The result 1 says that the curve was reached, not that it gave samples.
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    EXPECT_TRUE(r.Values.empty());
    EXPECT_EQ(r.MinValue, M);
    EXPECT_EQ(r.MaxValue, -M);
    EXPECT_EQ(r.X, 500);
}

TEST_F(WellCurveDataTest, EmptyCurveIsReachedWithoutPosition)
{
    CWellCurveData r = Record("W1", "EMPTY");
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    // This includes X and Y still at M, unlike the curve NONE, which has depths and gets its
    // position.
    ExpectUnread(r);
    EXPECT_EQ(r.LayerTop, 100);
}

TEST(WellCurveData, MissingDepthWithPresentValueStays)
{
    auto store = std::make_unique<CWellDataManager>();
    // The first sample has the value 5 but no depth. The value alone decides whether it is read,
    // so code that uses Depths has to expect M in it.
    testfield::AddWell(*store, "W1", {{"GR", {M, 2}, {5, 6}}});
    ScopedWellDataManager scope(std::move(store));
    CWellCurveData r;
    r.WellName = "W1";
    r.StratumName = "L1";
    r.CurveName = "GR";
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    EXPECT_EQ(r.Values, (std::vector<double>{5, 6}));
    EXPECT_EQ(r.Depths, (std::vector<double>{M, 2}));
}

namespace {

// One well's log in a project folder on disk, opened afresh: its curves come from the file.
class KeptWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps runs that share the temporary directory apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("curvestd-kept-window-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_ / "logs");
        // This store serves to write the project and ends with SetUp; the tests use the one opened
        // from disk.
        CWellDataManager store;
        store.SetProjectFolder(folder_.string());
        testfield::AddWell(store, "W1", {});
        CWellLog* log = CreateProjectWellLog(store, "W1");
        ASSERT_NE(log, nullptr);
        const std::vector<double> depths = {100, 101, 102, 103, 104, 105};
        // GR has no value at 102, so five of its six rows count as samples.
        testfield::AddCurve(store, *log, {"GR", depths, {10, 20, M, 40, 50, 60}});
        testfield::AddCurve(store, *log, {"SP", depths, {1, 2, 3, 4, 5, 6}});
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
        std::string error;
        ASSERT_TRUE(WriteProjectTables(store, folder_, error)) << error;
        ProjectOpenResult opened = OpenProjectFolder(folder_);
        // A fatal failure in SetUp keeps the test body from running, so the tests use store_
        // without checking it.
        ASSERT_NE(opened.store, nullptr) << opened.error;
        store_ = std::move(opened.store);
        record_.WellName = "W1";
        record_.StratumName = "L1";
        record_.CurveName = "GR";
    }
    // The members are destroyed after TearDown, so store_ outlives its folder and must not need
    // the files any more.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Whether any curve of the well's log holds samples in memory.
    bool LogHoldsSamples() const
    {
        // HasData is asked instead of a count, because using a released curve brings it back from
        // the file and would change the answer.
        const CWellLog* log = store_->GetWellLog("W1");
        for (int c = 0; c < log->GetColumnCount(); ++c)
            if (log->GetColumnByIndex(c)->HasData())
                return true;
        return false;
    }

    std::filesystem::path folder_;
    std::unique_ptr<CWellDataManager> store_;
    CWellCurveData record_;
};

} // namespace

TEST_F(KeptWindowTest, AKeptWindowHoldsItsSamplesOnlyAndTheCurveIsStillDescribedWhole)
{
    record_.KeptWindow = CurveStandardSpace::DepthWindow{101, 103};
    ASSERT_EQ(record_.Read(store_.get()), 1);
    // Both ends of the window belong to it; 102 drops out for its missing value.
    EXPECT_EQ(record_.Values, (std::vector<double>{20, 40}));
    EXPECT_EQ(record_.Depths, (std::vector<double>{101, 103}));
    EXPECT_EQ(record_.CurveSampleCount, 5u);
    EXPECT_EQ(record_.ShallowestDepth, 100);
    EXPECT_EQ(record_.DeepestDepth, 105);
    EXPECT_EQ(record_.MinValue, 10);
    EXPECT_EQ(record_.MaxValue, 60);

    // A window beside the log keeps nothing, and says where the log is.
    record_.KeptWindow = CurveStandardSpace::DepthWindow{200, 300};
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_TRUE(record_.Values.empty());
    EXPECT_EQ(record_.CurveSampleCount, 5u);
    EXPECT_EQ(record_.DeepestDepth, 105);
}

TEST_F(KeptWindowTest, AStoreThatLetsLogsGoKeepsNoCurveOfAKeptWindowsLog)
{
    record_.KeptWindow = CurveStandardSpace::DepthWindow{101, 103};
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_TRUE(LogHoldsSamples()) << "a store that keeps its logs keeps this one";

    store_->SetReleaseLogsAfterSave(true);
    // The choice is the same as before, yet this read has to free the samples that the first one
    // left in memory.
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_FALSE(LogHoldsSamples());
    EXPECT_EQ(record_.Values, (std::vector<double>{20, 40}));
    // The curve comes back from the file when it is used.
    const CWellLogColumn* gr = store_->GetWellLog("W1")->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    // The count covers all six rows, with the missing one at 102, while CurveSampleCount gave
    // five.
    EXPECT_EQ(gr->GetCount(), 6);

    // Without a kept window the read curve stays and the others go.
    record_.KeptWindow.reset();
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_EQ(record_.Values.size(), 5u);
    EXPECT_TRUE(store_->GetWellLog("W1")->GetColumn("GR")->HasData());
}

TEST_F(KeptWindowTest, ARepeatedReadKeepsItsSamplesUntilTheChoiceOrTheLogChanges)
{
    store_->SetReleaseLogsAfterSave(true);
    record_.KeptWindow = CurveStandardSpace::DepthWindow{101, 103};
    ASSERT_EQ(record_.Read(store_.get()), 1);
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_EQ(record_.Values, (std::vector<double>{20, 40}));
    EXPECT_FALSE(LogHoldsSamples()) << "the same read again does not load the log";

    record_.KeptWindow = CurveStandardSpace::DepthWindow{100, 101};
    // The samples held so far start at 101, so the one at 100 has to be fetched anew.
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_EQ(record_.Values, (std::vector<double>{10, 20}));

    // The curve changed in the store since the read: the next read takes the change.
    CWellLogColumn* gr = store_->GetWellLog("W1")->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    const std::vector<double> depths = {100, 101};
    const std::vector<double> values = {7, 8};
    // The curve is changed in place while the record's choice stays the same. Answering from the
    // samples already held would give 10 and 20.
    gr->RemoveAll();
    gr->AddValue(depths.data(), values.data(), 2);
    ASSERT_EQ(record_.Read(store_.get()), 1);
    EXPECT_EQ(record_.Values, (std::vector<double>{7, 8}));
}
