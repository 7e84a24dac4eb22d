/*
 * Runs histogram calculators with preset corrections through the manager's Revise against an
 * in-memory store, then checks the curves, statuses and save failures left behind. Add puts a
 * numbered well into the store and a calculator into the set, so it has to be called while the
 * fixture still owns the store. Install then moves the store into the scope that makes it the
 * current instance and hands it to the manager. From there the tests change corrections or roles,
 * call Revise and read the curves back through Log.
 */
#include "engine/CurveWriter.h"

#include <gtest/gtest.h>

#include "engine/HistogramWellCalculator.h"
#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

std::vector<double> Values(const CWellLogColumn* c)
{
    // A missing curve gives an empty vector, so a comparison with expected samples fails instead
    // of dereferencing null.
    return c == nullptr ? std::vector<double>{} : std::vector<double>(c->GetDataBuf(), c->GetDataBuf() + c->GetCount());
}

int CountCurves(CWellLog& log, const std::string& name)
{
    // Walks the columns by index, because a lookup by name yields a single column and could not
    // reveal a duplicate.
    int n = 0;
    for (int i = 0; i < log.GetColumnCount(); ++i)
        n += log.GetColumnByIndex(i)->GetName() == name;
    return n;
}

// Histogram calculators over wells W1, W2, ... of an in-memory store.
class ShiftedCurveTest : public ::testing::Test {
protected:
    CHistogramWellCalculator& Add(std::vector<double> values, double correction)
    {
        // The number comes from the size of the set before this well joins it, so a calculator
        // added to the set alone uses up a number too.
        const std::string name = "W" + std::to_string(set.records.size() + 1);
        testfield::AddWell(*store, name, {testfield::GR(values)});
        CHistogramWellCalculator& c = set.Add(1, {});
        c.SetCorrection(correction);
        c.SetResultName("GR_STD");
        return c;
    }

    CWellLog& Log(const std::string& well) { return *CWellDataManager::Instance()->GetWellLog(well); }
    void Install()
    {
        // The store pointer is empty after this move, so wells and types have to be added before
        // Install.
        scope = std::make_unique<ScopedWellDataManager>(std::move(store));
        set.manager.SetStore(&**scope);
    }

    std::unique_ptr<CWellDataManager> store = std::make_unique<CWellDataManager>();
    std::unique_ptr<ScopedWellDataManager> scope;
    // Declared last and so destroyed first, before the scope that owns the store its manager
    // points to.
    testfield::CalculatorSet<CHistogramWellCalculator> set;
};

} // namespace

TEST_F(ShiftedCurveTest, ShiftsTheWholeCurveAndKeepsMissingValues)
{
    CHistogramWellCalculator& c = Add({10, M, 30, -M}, 2.5);
    c.SetTopDepth(2); // the window the correction came from does not limit the writing
    c.SetBottomDepth(2);
    Install();
    set.manager.Revise();
    const CWellLogColumn* result = Log("W1").GetColumn("GR_STD");
    ASSERT_NE(result, nullptr);
    // 10 and 30 gain 2.5, while both M and -M count as missing and must come through unshifted.
    EXPECT_EQ(Values(result), (std::vector<double>{12.5, M, 32.5, -M}));
    EXPECT_EQ(std::vector<double>(result->GetDepthBuf(), result->GetDepthBuf() + 4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(result->GetType(), "GR_STD");
    EXPECT_EQ(c.LastWrite().Status, WriteStatus::Written);
}

TEST_F(ShiftedCurveTest, NoCorrectionWritesNothingAndZeroWritesACopy)
{
    Add({10, 20}, M);
    // A correction does not have to equal M to count as unset: this one also leaves its well
    // without a curve.
    Add({10, 20}, -2e38);
    // Zero is a real correction, so W3 gets a curve equal to its source.
    Add({10, 20}, 0);
    Install();
    set.manager.Revise();
    EXPECT_EQ(Log("W1").GetColumn("GR_STD"), nullptr);
    EXPECT_EQ(Log("W2").GetColumn("GR_STD"), nullptr);
    EXPECT_EQ(set[0].LastWrite().Status, WriteStatus::NotWritten);
    EXPECT_EQ(Values(Log("W3").GetColumn("GR_STD")), (std::vector<double>{10, 20}));
}

TEST_F(ShiftedCurveTest, ASecondRunReplacesTheFirst)
{
    Add({10, 20}, 1);
    // Registered in lower case to show that the result name finds its type regardless of case.
    store->GetWellLogTypeManager()->AddType("gr_std", "", "", "", 1);
    Install();
    set.manager.Revise();
    set[0].SetCorrection(5);
    set.manager.Revise();
    EXPECT_EQ(CountCurves(Log("W1"), "GR_STD"), 1);
    // The second run starts from GR again: 10 + 5 is 15, where shifting the first result would
    // give 16.
    EXPECT_EQ(Values(Log("W1").GetColumn("GR_STD")), (std::vector<double>{15, 25}));
    EXPECT_EQ(Log("W1").GetColumn("GR_STD")->GetType(), "gr_std"); // the registered type
}

TEST_F(ShiftedCurveTest, AResultNamedLikeTheSourceReplacesIt)
{
    Add({10, 20}, 1).SetResultName("GR");
    Install();
    set.manager.Revise();
    EXPECT_EQ(CountCurves(Log("W1"), "GR"), 1);
    EXPECT_EQ(Values(Log("W1").GetColumn("GR")), (std::vector<double>{11, 21}));
}

TEST_F(ShiftedCurveTest, MissingHostObjectsAreSkippedQuietly)
{
    Add({10, 20}, 1);
    // W1's log holds only GR, so there is no source curve to shift.
    set.records[0]->CurveName = "SP";
    // Goes into the set but not into the store, so this calculator has no log; it still takes the
    // number 2, which makes the next well W3.
    CHistogramWellCalculator& noLog = set.Add(1, {});
    noLog.SetCorrection(1);
    Add({}, 1); // a curve without samples
    Install();
    set.manager.Revise();
    EXPECT_EQ(Log("W1").GetColumn("GR_STD"), nullptr);
    EXPECT_EQ(Log("W3").GetColumn("GR_STD"), nullptr);
    EXPECT_TRUE(set.manager.GetWriteFailures().empty());

    scope.reset(); // no store at all
    // The store went away with the scope, so the manager's pointer must be cleared before the next
    // Revise.
    set.manager.SetStore(nullptr);
    set.manager.Revise();
    EXPECT_TRUE(set.manager.GetWriteFailures().empty());
}

TEST_F(ShiftedCurveTest, AFailedSaveIsListedAndTheOtherWellsAreWritten)
{
    Add({10, 20}, 1);
    store->AddWell("BAD");
    store->AddWellLog("BAD", std::make_unique<testfield::FailingStorage>(std::vector<testfield::Curve>{testfield::GR({5})}));
    CHistogramWellCalculator& bad = set.Add(1, {});
    // BAD was put into the store by hand, so the record has to be pointed at it by name.
    set.records.back()->WellName = "BAD";
    bad.SetCorrection(1);
    bad.SetResultName("GR_STD");
    // Comes after the failing well, so its curve proves that the run goes on past a failed save.
    Add({30}, 1);
    Install();
    set.manager.Revise();

    ASSERT_EQ(set.manager.GetWriteFailures().size(), 1u);
    const WriteFailure& failure = set.manager.GetWriteFailures().front();
    EXPECT_EQ(failure.Index, 1);
    EXPECT_EQ(failure.WellName, "BAD");
    EXPECT_EQ(failure.Error, "logs/BAD.las: No space left on device");
    EXPECT_EQ(bad.LastWrite().Status, WriteStatus::SaveFailed);
    EXPECT_EQ(CWellDataManager::Instance()->GetLastError(), failure.Error);
    EXPECT_EQ(Values(Log("W1").GetColumn("GR_STD")), (std::vector<double>{11, 21}));
    EXPECT_EQ(Values(Log("W3").GetColumn("GR_STD")), (std::vector<double>{31}));
    // What the store holds for the failed well is what its file holds.
    EXPECT_EQ(Log("BAD").GetColumn("GR_STD"), nullptr);

    // A later successful run clears the list.
    set.records[1]->Role = -1;
    // With role -1 the failing well takes no part in this run, so no save is refused.
    set.manager.Revise();
    EXPECT_TRUE(set.manager.GetWriteFailures().empty());
}
