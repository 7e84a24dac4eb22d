// The two-point dialog end to end: 两点分析, the percentile settings and 标准化.
#include "DialogFixture.h"

#include <algorithm>

#include "dialogs/StandardTwoPointDlg.h"
#include "host/ProcessDialog.h"
#include "host/WorkPool.h"
#include "tests/engine/ProgressFixture.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

using D = CStandardTwoPointDlg;

// At 5 and 95: the key wells pool 10 20 30 40 (11.5, 38.5); C1 1 3 (1.1, 2.9); C2 5 6 7
// (5.1, 6.9); C3 has no spread; C4 has no log; U takes no part.
class TwoPointDialog : public DialogTest {
protected:
    void SetUp() override
    {
        // K1 to K3 take rows 1 to 3 and the wells listed here follow in order, so C1 is row 4, C2
        // row 5 and U row 8. The flags below rely on that order: column 2 is set for the key
        // wells, column 3 for the wells to correct, and U is given neither.
        Install(KeyWellField({{"C1", {1, 3, M}}, {"C2", {5, 6, 7}}, {"C3", {4, 4}}, {"C4", {}}, {"U", {1, 2}}}));
        dialog_ = Open<D>();
        auto script = CDialogScript::Of(*dialog_);
        script.EditCell(kGridWell, 1, 4, "L1");
        for (int row : {1, 2, 3})
            Flag(script, row, 2);
        for (int row : {4, 5, 6, 7})
            Flag(script, row, 3);
    }

    // A script is made afresh from the current dialog each time, because a second SetUp replaces
    // dialog_ and destroys the former one.
    CDialogScript Script() { return CDialogScript::Of(*dialog_); }
    // Entry 0 is grid row 1, since the header row is left out. A cell of grid row r is therefore
    // Lows()[r - 1].
    std::vector<std::string> Lows()
    {
        auto script = Script();
        return Column(script, D::kLowColumn);
    }
    std::vector<std::string> Highs()
    {
        auto script = Script();
        return Column(script, D::kHighColumn);
    }

    // Builds the expected curve with the mapping's own Apply, so a comparison tells which pair was
    // used for a well. Missing samples are passed through unmapped and must still be missing in
    // the written curve.
    static std::vector<double> Mapped(std::vector<double> values, const TwoPointMapping& mapping)
    {
        for (double& v : values)
            if (!IsMissingValue(v))
                v = mapping.Apply(v);
        return values;
    }

    // The list of curve types is separate from the wells' own columns, so a name could be
    // registered without a curve written, or the reverse. The tests check both.
    bool Registered(const std::string& type)
    {
        std::vector<std::string> types;
        CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    std::unique_ptr<D> dialog_;
};

TEST_F(TwoPointDialog, AnalysisShowsTheReferenceOnceAndEachCorrectedWellsPair)
{
    auto script = Script();
    IGridCtrl& grid = script.Grid(kGridWell);
    EXPECT_EQ(grid.GetItemText(0, D::kLowColumn), "低值");
    EXPECT_EQ(grid.GetItemText(0, D::kHighColumn), "高值");
    EXPECT_EQ(script.Text(kButtonAnalyse), "两点分析(&A)");
    EXPECT_EQ(script.Text(kEditLowPercent), "5");
    EXPECT_EQ(script.Text(kEditHighPercent), "95");
    script.Click(kButtonAnalyse);
    // Percentiles interpolate between sorted samples: 5% of the three steps in 10 20 30 40 is
    // 0.15, giving 11.5. Only K1 shows the pooled pair; K2 and K3 stay blank. C3 still gets 4 and
    // 4 here, and is turned down only when the curves are written.
    EXPECT_EQ(Lows(), (std::vector<std::string>{"11.5", "", "", "1.1", "5.1", "4", "", ""}));
    EXPECT_EQ(Highs(), (std::vector<std::string>{"38.5", "", "", "2.9", "6.9", "4", "", ""}));

    // Other percentiles give other pairs: quartiles of the pooled 10 20 30 40.
    script.TypeText(kEditLowPercent, "25");
    script.TypeText(kEditHighPercent, "75");
    script.Click(kButtonAnalyse);
    // A quarter of three steps is 0.75, so the low is 10 + 0.75 * 10 = 17.5; three quarters is
    // 2.25 steps, so the high is 32.5.
    EXPECT_EQ(Lows()[0], "17.5");
    EXPECT_EQ(Highs()[0], "32.5");
    EXPECT_TRUE(toolkit_.Messages().empty());
}

TEST_F(TwoPointDialog, APercentilePairOutsideZeroToHundredOrOutOfOrderIsRefusedAndChangesNothing)
{
    auto script = Script();
    script.Click(kButtonAnalyse);
    // The pairs of a good analysis are kept for comparison, so a refusal that blanked or
    // recomputed the cells would show up.
    const auto lows = Lows();
    const auto highs = Highs();
    // The pairs cover reversed order, equal percentiles, a low below 0, a high above 100 and text
    // that is no number. Equality is refused too, so the low must be strictly less than the high.
    const std::pair<const char*, const char*> refused[] = {
        {"95", "5"}, {"50", "50"}, {"-1", "95"}, {"5", "100.5"}, {"abc", "95"}, {"", "95"},
    };
    for (const auto& [low, high] : refused) {
        // Messages accumulate in the toolkit, so they are cleared each round to prove that every
        // refused pair gives exactly one.
        toolkit_.ClearMessages();
        script.TypeText(kEditLowPercent, low);
        script.TypeText(kEditHighPercent, high);
        script.Click(kButtonAnalyse);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{kPercentileMessage}) << low << " " << high;
        EXPECT_EQ(Lows(), lows);
        EXPECT_EQ(Highs(), highs);
    }
}

TEST_F(TwoPointDialog, StandardizationWritesTheMappingTheCellsShowAndListsTheOthers)
{
    auto script = Script();
    script.Click(kButtonAnalyse);
    script.EditCell(kGridWell, 5, D::kHighColumn, "8"); // C2's high, edited by hand
    script.Click(kButtonRevise);

    // The mapping lists the well's low and high first, then the reference's. C1 keeps its analysed
    // pair, while C2 must use the typed 8 in place of 6.9.
    ExpectValuesNear(CurveValues("C1", "GR_标准化"), Mapped({1, 3, M}, {1.1, 2.9, 11.5, 38.5}), 1e-12);
    ExpectValuesNear(CurveValues("C2", "GR_标准化"), Mapped({5, 6, 7}, {5.1, 8, 11.5, 38.5}), 1e-12);
    EXPECT_EQ(CurveValues("K1", "GR_标准化"), (std::vector<double>{10, 20})) << "the first key well: a copy";
    for (const char* well : {"K2", "C3", "C4", "U"})
        EXPECT_TRUE(CurveValues(well, "GR_标准化").empty()) << well;
    const CWellLogColumn* c2 = CWellDataManager::Instance()->GetWellLog("C2")->GetColumn("GR_标准化");
    // The description records the pair really applied, so the hand edit appears as 5.1/8 beside
    // the percentiles of the analysis.
    EXPECT_EQ(c2->GetDescription(), "GR 两点法标准化 5%/95% 参考 11.5/38.5 本井 5.1/8");
    EXPECT_TRUE(Registered("GR_标准化"));
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    // Written are K1, C1 and C2; K2, K3, C3 and C4 are each listed with a reason. U is neither
    // counted nor named, because it takes no part.
    EXPECT_EQ(toolkit_.Messages()[0].text, "3口井已写入 GR_标准化，4口井未写入\n"
                                           "未写入：K2（关键井，样点已并入第一口关键井）\n"
                                           "未写入：K3（关键井，样点已并入第一口关键井）\n"
                                           "未写入：C3（低值等于高值）\n未写入：C4（没有测井文件）");
    EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Information);
}

// A pair typed upside down would map the curve upside down: 标准化 names the rows and writes
// nothing, whether the reference's pair or a well's is reversed.
TEST_F(TwoPointDialog, APairTypedUpsideDownIsRefusedAtTheStandardization)
{
    const struct {
        int row;
        const char* low;
        const char* high;
        const char* named;
    } cases[] = {
        {1, "40", "12", "\nK1：40 > 12"},
        {5, "7", "5.1", "\nC2：7 > 5.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        auto script = Script();
        // Analysing again refills the cells, so the pair typed for K1 in the first case is gone
        // when the second case expects C2 alone to be named.
        script.Click(kButtonAnalyse);
        script.EditCell(kGridWell, c.row, D::kLowColumn, c.low);
        script.EditCell(kGridWell, c.row, D::kHighColumn, c.high);
        toolkit_.ClearMessages();
        script.Click(kButtonRevise);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string(kReversedPairMessage) + c.named});
        EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Warning);
        // One reversed pair stops the whole run: C1 gets no curve either, though its own pair is
        // in order.
        for (const char* well : {"K1", "C1", "C2"})
            EXPECT_TRUE(CurveValues(well, "GR_标准化").empty()) << well;
        EXPECT_FALSE(Registered("GR_标准化"));
    }
}

TEST_F(TwoPointDialog, WithNoWellToMapNothingIsWrittenOrRegistered)
{
    // Before any analysis the table holds no pair at all.
    Script().Click(kButtonRevise);
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    // The missing reference is reported ahead of a well's own trouble: C3 and C4 read 没有参考值 here,
    // not the equal pair or missing log they are listed with once K1 has a pair.
    EXPECT_EQ(toolkit_.Messages()[0].text, "没有写入 GR_标准化：没有一口被校正井有可用的校正量。"
                                           "\n未写入：K1（没有低值或高值）"
                                           "\n未写入：K2（关键井，样点已并入第一口关键井）"
                                           "\n未写入：K3（关键井，样点已并入第一口关键井）"
                                           "\n未写入：C1（没有参考值）\n未写入：C2（没有参考值）"
                                           "\n未写入：C3（没有参考值）\n未写入：C4（没有参考值）");
    // With nothing written the summary is a warning; a run that writes at least some wells to the
    // end reports as information.
    EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Warning);
    for (const char* well : {"K1", "C1", "C2"})
        EXPECT_TRUE(CurveValues(well, "GR_标准化").empty()) << well;
    EXPECT_FALSE(Registered("GR_标准化"));
}

TEST_F(TwoPointDialog, PairsOfOtherPercentilesAreNotWrittenWithoutAsking)
{
    struct Case {
        const char* name;
        MessageResult answer;
        TwoPointMapping c1;         // what C1 gets
        const char* description;    // of C1's curve
    };
    // C1's samples 1 and 3 give 1.5 and 2.5 at the quartiles, against 1.1 and 2.9 at 5 and 95. The
    // two answers thus lead to different curves and different descriptions.
    const Case cases[] = {
        {"是 analyses at the new percentiles", MessageResult::Yes, {1.5, 2.5, 17.5, 32.5},
         "GR 两点法标准化 25%/75% 参考 17.5/32.5 本井 1.5/2.5"},
        {"否 writes the pairs shown, named by their percentiles", MessageResult::No, {1.1, 2.9, 11.5, 38.5},
         "GR 两点法标准化 5%/95% 参考 11.5/38.5 本井 1.1/2.9"},
    };
    for (const Case& c : cases) {
        // Each case needs a new field and dialog, or the curve written by the first answer would
        // still be there for the second. The script must be taken after this call.
        SetUp();
        auto script = Script();
        script.Click(kButtonAnalyse);
        script.TypeText(kEditLowPercent, "25");
        script.TypeText(kEditHighPercent, "75");
        toolkit_.ClearMessages();
        // The question comes up while the click is being handled, so its answer has to be queued
        // beforehand.
        toolkit_.QueueAnswer(c.answer);
        script.Click(kButtonRevise);
        // Only the first message is compared, as it must be the question; the assertion guards the
        // index.
        ASSERT_FALSE(toolkit_.Messages().empty()) << c.name;
        EXPECT_EQ(toolkit_.Messages()[0].text, kStaleCorrectionQuestion) << c.name;
        ExpectValuesNear(CurveValues("C1", "GR_标准化"), Mapped({1, 3, M}, c.c1), 1e-12);
        EXPECT_EQ(CWellDataManager::Instance()->GetWellLog("C1")->GetColumn("GR_标准化")->GetDescription(),
                  c.description)
            << c.name;
    }
}

TEST_F(TwoPointDialog, AStoppedStandardizationListsTheWellsWrittenAndNotWritten)
{
    auto script = Script();
    script.Click(kButtonAnalyse);
    // One well after the other: the stop is asked after the well it waits for, and reads
    // the store, which workers would be writing.
    const ScopedWorkerCount oneAtATime(1);
    // The stop turns true as soon as C1 has its curve, which places it between C1 and C2.
    testfield::StoppingWindow stopAfterC1([] { return !CurveValues("C1", "GR_标准化").empty(); });
    // Declared after the window it points to, so it is destroyed first and never outlasts it.
    ScopedProcessDialog installed(&stopAfterC1);
    script.Click(kButtonRevise);
    // K1 and C1 are the two written. Only C2 is listed as cancelled: C3 and C4 keep their own
    // reasons, since they could not have been written in a full run either.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"标准化已取消：2口井已写入 GR_标准化，5口井未写入\n"
                                                       "未写入：K2（关键井，样点已并入第一口关键井）\n"
                                                       "未写入：K3（关键井，样点已并入第一口关键井）\n"
                                                       "未写入：C2（已取消）\n"
                                                       "未写入：C3（低值等于高值）\n"
                                                       "未写入：C4（没有测井文件）"});
    EXPECT_TRUE(CurveValues("C2", "GR_标准化").empty());
    EXPECT_TRUE(Registered("GR_标准化")) << "the wells written carry the name";
}

} // namespace
