/*
 * Drives the histogram facade through the dialog's sequence: fill the table, read, set bounds,
 * bin, analyse, revise and draw. The key wells are pooled into the first of them, and a corrected
 * well is shifted by the distance between the pool's peak and its own. Records, calculators and
 * drawers are tied together by well index, and each step relies on the results of the one before.
 * Role -1 keeps a well out of the computation, which the fixture's unused well is there to show.
 */
#include "engine/facade/StandardHistogram.h"

#include <gtest/gtest.h>

#include "charts/HistogramDrawStrategy.h"
#include "charts/HistogramWellDraw.h"
#include "host/draw/RecordingDeviceContext.h"
#include "tests/engine/FieldFixture.h"
#include "tests/engine/facade/FacadeFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;

namespace {

// Four wells of one field: two key wells, a corrected well, an unused one.
class StandardHistogramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<CWellDataManager>();
        testfield::AddWell(*store, "K1", {testfield::GR({10, 12, 14, 14, 30})});
        testfield::AddWell(*store, "K2", {testfield::GR({14, 16, 15, 13, 50})});
        testfield::AddWell(*store, "C1", {testfield::GR({30, 32, 34, 34, M, 90})});
        // These extremes would stretch the common range far beyond 10 to 34 if the unused well
        // were ever read.
        testfield::AddWell(*store, "U1", {testfield::GR({-500, 1000})});
        // The store has to be installed before a test reads data. The scope is declared ahead of
        // the facade, so the facade is destroyed while the store still exists.
        scope = std::make_unique<ScopedWellDataManager>(std::move(store));

        // The fifth and later samples lie below the window.
        testfield::FillTable(facade, {{"K1", 0}, {"K2", 0}, {"C1", 1}, {"U1", -1}}, 1, 4);
    }

    void Refresh(int bins) { testfield::Refresh(facade, bins); }

    // The cast relies on this facade creating histogram calculators, and the index must be that of
    // an existing well.
    CHistogramWellCalculator& Calculator(int i)
    {
        return static_cast<CHistogramWellCalculator&>(*facade.HistogramManager->GetCalculator(i));
    }

    std::unique_ptr<ScopedWellDataManager> scope;
    CStandardHistogram facade;
};

} // namespace

TEST(StandardHistogram, NewAndEmptyFacadesDoNothing)
{
    // Before the first SetWellCount there are no managers at all, and every step must cope with
    // that.
    CStandardHistogram facade;
    EXPECT_EQ(facade.WellCount, 0);
    EXPECT_EQ(facade.HistogramManager, nullptr);
    EXPECT_EQ(facade.GetMinValue(), M);
    facade.ReadData();
    facade.CalculateRange();
    facade.Calculate();
    facade.Analyse();
    facade.Revise();

    // A count of zero differs from a new facade: the managers now exist but hold no wells.
    facade.SetWellCount(0);
    EXPECT_TRUE(facade.Records.empty());
    EXPECT_EQ(facade.HistogramManager->GetWellCount(), 0);
    EXPECT_EQ(facade.DrawManager->GetWellDrawCount(), 0);
    facade.ReadData();
    facade.CalculateRange();
    facade.Calculate();
    EXPECT_EQ(facade.GetMinValue(), M);
    CRecordingDeviceContext dc(100, 100);
    CRect rect{0, 0, 100, 100};
    // Something is painted even without wells, whereas a null device context below is simply
    // ignored.
    facade.Draw(&dc, &rect);
    EXPECT_FALSE(dc.Ops().empty());
    facade.Draw(nullptr, &rect);
}

TEST_F(StandardHistogramTest, SetWellCountWiresOneRecordCalculatorAndDrawerPerWell)
{
    ASSERT_EQ(facade.Records.size(), 4u);
    ASSERT_EQ(facade.DrawManager->GetWellDrawCount(), 4);
    EXPECT_EQ(facade.DrawManager->CalculatorManager, facade.HistogramManager.get());
    for (int i = 0; i < 4; ++i) {
        CHistogramWellCalculator& c = Calculator(i);
        EXPECT_EQ(c.Index(), i);
        // Calculator and table row share one record object, so an edit to the row is what the
        // calculator sees.
        EXPECT_EQ(c.GetRecord(), facade.Records[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(facade.DrawManager->GetWellDraw(i)->Calculator, &c);
        EXPECT_EQ(static_cast<CHistogramWellDraw*>(facade.DrawManager->GetWellDraw(i))->Strategy,
                  CHistogramDrawDefault::Instance());
    }
}

TEST_F(StandardHistogramTest, AnalyseGivesKeyPeakMinusOwnPeak)
{
    Refresh(4); // bounds 10..34 from the windows, step 6
    EXPECT_EQ(facade.GetMinValue(), 10);
    EXPECT_EQ(facade.GetMaxValue(), 34);
    facade.Analyse();
    // Pool of K1 and K2 over 10..34: 10, 12, 14, 14, 14, 16, 15, 13 -> peak in bin 0 (10..16),
    // centre 13. C1: 30, 32 in bin 3, centre 31; 34 computes index 4 and is dropped.
    EXPECT_EQ(facade.GetCorrection(0), 0);
    // K2's samples are counted in K1's pool, so it has no peak of its own and no correction.
    EXPECT_EQ(facade.GetCorrection(1), M);
    // The shift is -18 and is added to the samples, moving C1 down onto the key peak.
    EXPECT_EQ(facade.GetCorrection(2), 13 - 31);
    EXPECT_EQ(facade.GetCorrection(3), M);
    // The unused well was never read nor computed.
    EXPECT_TRUE(facade.Records[3]->Values.empty());
    EXPECT_TRUE(Calculator(3).Bins().empty());
    // The bounds were set on the facade, but the setter passes over wells with role -1.
    EXPECT_EQ(Calculator(3).MinValue(), M);
}

TEST_F(StandardHistogramTest, ReviseWritesEveryUsedWell)
{
    Refresh(4);
    facade.Analyse();
    facade.SetResultName("GR_标准化");
    // With a shift of 0 K2 gets an unchanged copy; a missing correction would give it no column.
    facade.SetCorrection(1, 0); // the dialog turns empty cells into 0
    facade.Revise();
    CWellDataManager& store = **scope;
    const CWellLogColumn* c1 = store.GetWellLog("C1")->GetColumn("GR_标准化");
    ASSERT_NE(c1, nullptr);
    // Every present sample moves by -18, including 90, which lies below the window and had no part
    // in the peak: 90 - 18 = 72. The missing sample stays missing.
    EXPECT_EQ(std::vector<double>(c1->GetDataBuf(), c1->GetDataBuf() + 6), (std::vector<double>{12, 14, 16, 16, M, 72}));
    EXPECT_NE(store.GetWellLog("K1")->GetColumn("GR_标准化"), nullptr);
    EXPECT_NE(store.GetWellLog("K2")->GetColumn("GR_标准化"), nullptr);
    EXPECT_EQ(store.GetWellLog("U1")->GetColumn("GR_标准化"), nullptr);
    EXPECT_EQ(facade.GetWriteOutcome(2).Status, WriteStatus::Written);
    EXPECT_EQ(facade.GetWriteOutcome(3).Status, WriteStatus::NotWritten);
    // A well that was left out counts as not written, which is not a failure.
    EXPECT_TRUE(facade.GetWriteFailures().empty());
}

TEST_F(StandardHistogramTest, SettingsSkipUnusedWellsAndBadIndicesDoNothing)
{
    // Bin count and bin step exclude each other. Setting the count clears the step to missing, and
    // setting the step further down raises the count to the largest 32-bit int.
    facade.SetBinCount(7);
    facade.SetCountMode(0);
    EXPECT_EQ(Calculator(0).BinCount(), 7);
    EXPECT_EQ(Calculator(0).Step(), M);
    EXPECT_EQ(Calculator(0).CountMode(), 0);
    // The unused well keeps the values it was created with.
    EXPECT_EQ(Calculator(3).BinCount(), 10);
    EXPECT_EQ(Calculator(3).Step(), 10);
    EXPECT_EQ(Calculator(3).CountMode(), 1);
    facade.SetBinStep(2.5);
    EXPECT_EQ(Calculator(2).BinCount(), 2147483647);
    EXPECT_EQ(Calculator(2).Step(), 2.5);

    // The indices just before the first and just after the last well: setters ignore them and
    // getters answer with missing or not written.
    for (int i : {-1, 4}) {
        facade.SetWellRole(i, 0);
        facade.SetTopDepth(i, 0);
        facade.SetBottomDepth(i, 0);
        facade.SetCorrection(i, 5);
        facade.SetWellColor(i, 0x123456);
        EXPECT_EQ(facade.GetCorrection(i), M);
        EXPECT_EQ(facade.GetWriteOutcome(i).Status, WriteStatus::NotWritten);
    }
    facade.SetWellColor(2, 0x00FF00);
    EXPECT_EQ(static_cast<CHistogramWellDraw*>(facade.DrawManager->GetWellDraw(2))->Colour, 0x00FF00u);
    // Unlike the bin settings, the strategy reaches all four drawers, the unused well's included.
    facade.SetDrawStrategy(CHistogramDrawLine::Instance());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<CHistogramWellDraw*>(facade.DrawManager->GetWellDraw(i))->Strategy,
                  CHistogramDrawLine::Instance());
}

TEST_F(StandardHistogramTest, SetWellCountAgainDiscardsEverything)
{
    // Bins, range and corrections are filled first, so that the checks can tell a real reset from
    // values that were never set.
    Refresh(4);
    facade.Analyse();
    facade.SetWellCount(2);
    EXPECT_EQ(facade.WellCount, 2);
    ASSERT_EQ(facade.Records.size(), 2u);
    // After the reset no row has a role or a name, so the table must be filled again before the
    // next read.
    EXPECT_EQ(facade.Records[0]->Role, -1);
    EXPECT_TRUE(facade.Records[0]->WellName.empty());
    EXPECT_EQ(facade.HistogramManager->GetWellCount(), 2);
    EXPECT_EQ(facade.DrawManager->GetWellDrawCount(), 2);
    EXPECT_EQ(facade.GetCorrection(0), M);
    EXPECT_EQ(facade.GetMinValue(), M);
    EXPECT_EQ(Calculator(0).TopDepth(), M);
    EXPECT_TRUE(Calculator(0).Bins().empty());
}

TEST_F(StandardHistogramTest, DrawPaintsTheBinsOfTheUsedWells)
{
    Refresh(4);
    facade.SetDrawStrategy(CHistogramDrawDefault::Instance());
    CRecordingDeviceContext dc(330, 240);
    CRect rect{0, 0, 330, 240};
    facade.Draw(&dc, &rect);
    // The frame, then four bars of K1's pool and four of C1; K2 and U1 hold no bins.
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::Rectangle).size(), 1u + 4u + 4u);
}

TEST_F(StandardHistogramTest, AFailedSaveIsReportedPerWell)
{
    CWellDataManager& store = **scope;
    store.AddWell("BAD").GetStratumTable(1)->Add({"L1", 0, 100});
    // This storage lets the curve be read but fails on saving, so the error appears only at the
    // revision.
    store.AddWellLog("BAD", std::make_unique<testfield::FailingStorage>(std::vector<testfield::Curve>{testfield::GR({20})}));
    // The unused fourth row is turned into the failing well. Name and role must change before the
    // refresh, or the well would not be read.
    facade.Records[3]->WellName = "BAD";
    facade.SetWellRole(3, 1);
    Refresh(4);
    facade.Analyse();
    facade.SetResultName("GR_STD");
    // An explicit shift makes sure that a write is attempted.
    facade.SetCorrection(3, 1);
    facade.Revise();
    const std::vector<WriteFailure> failures = facade.GetWriteFailures();
    // K2 still has no correction here and is not written, yet only the failed save is listed.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].WellName, "BAD");
    EXPECT_NE(failures[0].Error.find("No space left"), std::string::npos);
    // One well's failed save leaves the results of the others in place.
    EXPECT_EQ(facade.GetWriteOutcome(2).Status, WriteStatus::Written);
}
