#include "welldata/WellCurveData.h"

#include <gtest/gtest.h>

#include "tests/engine/FieldFixture.h"

using CurveStandardSpace::CWellCurveData;
using testfield::M;

namespace {

class WellCurveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<CWellDataManager>();
        testfield::AddWell(*store, "W1", {testfield::GR({10, M, 30}), {"EMPTY", {}, {}}, {"NONE", {1, 2}, {M, M}}},
                           100.0, 20.0, 500.0, 600.0);
        // A well with a pick but no log, and one with a log but no pick.
        testfield::AddWell(*store, "W2", {}, 50.0, 5.0);
        store->AddWell("W3");
        testfield::AddCurve(*store, *store->AddWellLog("W3"), testfield::GR({1}));
        scope_ = std::make_unique<ScopedWellDataManager>(std::move(store));
    }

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
    EXPECT_EQ(r.Read(CWellDataManager::Instance()), 0);
    EXPECT_EQ(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 1), nullptr);
}

TEST_F(WellCurveDataTest, ReadTakesThePresentSamplesOfTheWholeCurveAndThePosition)
{
    CWellCurveData r = Record("W1", "GR");
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    EXPECT_EQ(r.Values, (std::vector<double>{10, 30}));
    EXPECT_EQ(r.Depths, (std::vector<double>{1, 3}));
    EXPECT_EQ(r.MinValue, 10);
    EXPECT_EQ(r.MaxValue, 30);
    EXPECT_EQ(r.LayerTop, 100);
    EXPECT_EQ(r.LayerBottom, 120);
    EXPECT_EQ(r.X, 500);
    EXPECT_EQ(r.Y, 600);

    // Reading again replaces everything read before with the same.
    ASSERT_EQ(r.Read(CWellDataManager::Instance()), 1);
    EXPECT_EQ(r.Values, (std::vector<double>{10, 30}));
    EXPECT_EQ(r.Depths, (std::vector<double>{1, 3}));
}

TEST_F(WellCurveDataTest, FindStratumNeedsAGradeTheWellAndThePick)
{
    EXPECT_NE(CWellCurveData::FindStratum(CWellDataManager::Instance(), "W1", "L1", 1), nullptr);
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
        double layerTop;
    };
    const Case cases[] = {
        {"no pick in the well", Record("W3", "GR"), M},
        {"grade 5", Record("W1", "GR", 5), M},
        {"grade -1", Record("W1", "GR", -1), M},
        {"no log, pick kept", Record("W2", "GR"), 50},
        {"no curve, pick kept", Record("W1", "SP"), 100},
    };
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
    ExpectUnread(r);
    EXPECT_EQ(r.LayerTop, 100);
}

TEST(WellCurveData, MissingDepthWithPresentValueStays)
{
    auto store = std::make_unique<CWellDataManager>();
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
