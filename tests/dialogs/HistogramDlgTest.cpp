// The histogram dialog end to end: flags, 分析, 标准化 and the histogram settings.
#include "DialogFixture.h"

#include <cmath>

#include "charts/HistogramDrawStrategy.h"
#include "charts/HistogramWellDraw.h"
#include "charts/WellColour.h"
#include "dialogs/IntervalCount.h"
#include "dialogs/StandardHistogramDlg.h"
#include "host/ProcessDialog.h"
#include "host/WorkPool.h"
#include "tests/engine/ProgressFixture.h"
#include "host/draw/RecordingDeviceContext.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

// Over the common range 0..100 in 10 intervals K peaks in 50..60 and A in 30..40, so
// A's correction is 20. U is never used.
const std::vector<double> kKeyValues = {0, 52, 54, 56, 99, 100};
// The last entry is a missing sample. Shifted passes over it, so a written curve has to hold it,
// still missing, in sixth place.
const std::vector<double> kCorrectedValues = {0, 31, 33, 35, 99, M};

// Holds one open dialog over three wells. Row 0 of the grid is the heading, so K, A and U are rows
// 1 to 3 but records and calculators 0 to 2. The tests address columns by number: 1 colour, 2 key
// well, 3 corrected well, 4 layer, 5 start depth, 6 end depth, 7 correction.
class HistogramDialog : public DialogTest {
protected:
    void SetUp() override
    {
        // L1 starts at 0 and is 1000 thick, so its window 0..1000 takes in the samples of K and A.
        // U's only value, 500, lies far outside 0..100 and would show up in the range if an unused
        // well were counted.
        Install(MakeField({{"K", kKeyValues, {{"L1", 0, 1000}}},
                           {"A", kCorrectedValues, {{"L1", 0, 1000}}},
                           {"U", {500}, {{"L1", 0, 1000}}}},
                          {"L1"}));
        // The field has to be installed first, because the dialog fills its table from it on
        // opening. Two tests call SetUp again or reopen the dialog, which replaces this pointer
        // and closes the life of the dialog before it.
        dialog_ = Open<CStandardHistogramDlg>();
    }

    // The script is bound to the dialog that is open now. After dialog_ is replaced a new script
    // must be taken, since the old one still refers to the earlier dialog.
    CDialogScript Script() { return CDialogScript::Of(*dialog_); }

    // Key well K, corrected well A over the whole of L1.
    void Select()
    {
        // A layer chosen in one row is applied to every row, so this single edit also gives A and
        // U the window 0..1000.
        auto script = Script();
        script.EditCell(kGridWell, 1, 4, "L1");
        Flag(script, 1, 2);
        Flag(script, 2, 3);
    }

    // The index is the record's, one less than the grid row: 0 is K, 1 is A. The cast is unchecked
    // and the result is dereferenced at once, so the index must belong to a well of the table.
    const CHistogramWellCalculator& Calculator(int i)
    {
        return static_cast<const CHistogramWellCalculator&>(*dialog_->Histogram().HistogramManager->GetCalculator(i));
    }

    // Takes the values by copy, so the shared constants stay as they are. Missing samples are left
    // alone: adding 20 to the missing marker would turn it into an ordinary number. The shifts
    // used here are exact in binary, which lets the tests compare whole curves with EXPECT_EQ.
    static std::vector<double> Shifted(std::vector<double> values, double by)
    {
        for (double& v : values)
            if (!IsMissingValue(v))
                v += by;
        return values;
    }

    std::unique_ptr<CStandardHistogramDlg> dialog_;
};

TEST_F(HistogramDialog, OpensWithNothingFlaggedAndTheSettingsOfAFreshDialog)
{
    auto script = Script();
    // A flag never touched reads as empty text, not as "FALSE"; that word appears only after a
    // flag has been taken back.
    EXPECT_EQ(Column(script, 2), (std::vector<std::string>(3, "")));
    for (const auto& record : dialog_->Histogram().Records)
        EXPECT_EQ(record->Role, kRoleUnused);
    // Without a flagged well there is nothing to bin, so the list is empty rather than ten
    // intervals of zero.
    EXPECT_TRUE(Calculator(0).Bins().empty());
    EXPECT_EQ(script.Text(kComboCurve), "GR");
    EXPECT_EQ(script.Text(kEditResultName), "GR_标准化");
    EXPECT_EQ(script.Text(kComboInterval), "10");
    EXPECT_EQ(script.Entries(kComboInterval).size(), 10u);
    EXPECT_EQ(script.Text(kEditStep), "10");
    // The two radio buttons decide which field is live: by count the interval box is enabled and
    // the step field is not, by step it is the other way round.
    EXPECT_TRUE(script.IsChecked(kRadioIntervalCount));
    EXPECT_TRUE(script.IsEnabled(kComboInterval));
    EXPECT_FALSE(script.IsEnabled(kEditStep));
    // A bound can be typed only after its check box is ticked; until then the field just shows the
    // computed value.
    EXPECT_FALSE(script.IsEnabled(kEditMin));
    EXPECT_FALSE(script.IsEnabled(kEditMax));
    EXPECT_TRUE(script.IsChecked(kCheckDrawLine));
    EXPECT_TRUE(toolkit_.Messages().empty());
}

TEST_F(HistogramDialog, AnalyseFillsCorrectionsAndReviseWritesTheShiftedCurves)
{
    Select();
    auto script = Script();
    // The bounds are computed as soon as the wells are flagged, before 分析: K spans 0..100 and A
    // spans 0..99, so the common range is 0..100.
    EXPECT_EQ(script.Text(kEditMin), "0");
    EXPECT_EQ(script.Text(kEditMax), "100");
    script.Click(kButtonAnalyse);
    // K's fullest interval is 50..60 and A's is 30..40, so A gets 55 - 35 = 20. The key well gets
    // 0 and the unflagged U stays empty.
    EXPECT_EQ(Column(script, 7), (std::vector<std::string>{"0", "20", ""}));

    script.Click(kButtonRevise);
    // The key well counts as written too, which makes two. U carries no flag, so it is not counted
    // among the wells left out.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"2口井已写入 GR_标准化，0口井未写入"});
    EXPECT_EQ(toolkit_.Messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(CurveValues("K", "GR_标准化"), kKeyValues);
    EXPECT_EQ(CurveValues("A", "GR_标准化"), Shifted(kCorrectedValues, 20));
    EXPECT_TRUE(CurveValues("U", "GR_标准化").empty());
    EXPECT_EQ(CurveValues("A", "GR"), kCorrectedValues) << "the source curve stays";
    std::vector<std::string> types;
    CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_EQ(types, (std::vector<std::string>{"GR", "GR_标准化"}));
    // The new name reaches the curve box without reopening the dialog. That refresh runs through
    // the table as well, hence the check of the corrections after it.
    EXPECT_EQ(script.Entries(kComboCurve), (std::vector<std::string>{"GR", "GR_标准化"}));
    EXPECT_EQ(Column(script, 7), (std::vector<std::string>{"0", "20", ""})) << "a refresh keeps the corrections";

    // A correction typed into the table is the one written; the name is not registered twice.
    script.EditCell(kGridWell, 2, 7, "-2.5");
    // The summary of the first write is dropped so that index 0 below is the overwrite question.
    // The answer must be queued before the click, because the question is put while the click is
    // being handled.
    toolkit_.ClearMessages();
    toolkit_.QueueAnswer(MessageResult::Yes);
    script.Click(kButtonRevise);
    ASSERT_EQ(toolkit_.Messages().size(), 2u);
    EXPECT_EQ(toolkit_.Messages()[0].text, "曲线结果名称已经存在，要覆盖已有曲线吗？");
    // The shift is applied to the source curve, not to the earlier result: 31 becomes 28.5,
    // whereas shifting the written 51 again would give 48.5.
    EXPECT_EQ(CurveValues("A", "GR_标准化"), Shifted(kCorrectedValues, -2.5));
    CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_EQ(types.size(), 2u);
}

TEST_F(HistogramDialog, ReviseBeforeAnalyseWritesNothingAndSaysWhy)
{
    Select();
    auto script = Script();
    script.Click(kButtonRevise);
    // K has no correction either, but the list names only the corrected well. With no corrected
    // well to write, the key well is held back too.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"没有写入 GR_标准化：没有一口被校正井有可用的校正量。\n"
                                                       "未写入：A（没有校正量）"});
    EXPECT_TRUE(CurveValues("K", "GR_标准化").empty()) << "no key-well copy alone";
    EXPECT_TRUE(CurveValues("A", "GR_标准化").empty());
    std::vector<std::string> types;
    CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_EQ(types, std::vector<std::string>{"GR"}) << "not registered";
}

TEST_F(HistogramDialog, OnlyWellsWithAUsableCorrectionAreWrittenAndTheOthersAreListed)
{
    Select();
    auto script = Script();
    Flag(script, 3, 3);
    // Clearing the start depth leaves U flagged but without a window, so it can have no
    // correction.
    script.EditCell(kGridWell, 3, 5, ""); // U: a window without a top
    script.Click(kButtonAnalyse);
    // U's 500 must not enter the common range. Over 0..500 the ten intervals would be 50 wide, K
    // would peak in 50..100 and A in 0..50, and the correction would come out as 50 instead of 20.
    EXPECT_EQ(Column(script, 7), (std::vector<std::string>{"0", "20", ""}));
    script.Click(kButtonRevise);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"2口井已写入 GR_标准化，1口井未写入\n"
                                                       "未写入：U（没有深度窗口）"});
    EXPECT_EQ(CurveValues("A", "GR_标准化"), Shifted(kCorrectedValues, 20));
    EXPECT_TRUE(CurveValues("U", "GR_标准化").empty()) << "no unchanged copy";
}

TEST_F(HistogramDialog, IntervalCountOutsideTwoToThousandIsRefused)
{
    Select();
    auto script = Script();
    // The loop below proves that a refused count changes nothing, which means something only if
    // the chart starts with ten intervals.
    ASSERT_EQ(Calculator(0).Bins().size(), 10u);
    // 1 and 1001 lie just outside the limits and x is no number; the three share one message.
    for (const char* count : {"1", "1001", "x"}) {
        toolkit_.ClearMessages();
        script.TypeText(kComboInterval, count);
        script.PressEnter();
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"间隔数应在2到1000之间。"}) << count;
        EXPECT_EQ(Calculator(0).Bins().size(), 10u) << "the chart keeps its histograms";
    }
    toolkit_.ClearMessages();
    // Picking an entry from the list takes effect at once, while a typed count is applied with
    // Enter.
    script.SelectEntry(kComboInterval, "20");
    EXPECT_TRUE(toolkit_.Messages().empty());
    EXPECT_EQ(Calculator(0).Bins().size(), 20u);
    script.TypeText(kComboInterval, "1000");
    script.PressEnter();
    // The upper limit itself is accepted.
    EXPECT_EQ(Calculator(0).Bins().size(), 1000u);
}

// A number the settings cannot use stops the refresh with the dialog's message: the
// histogram keeps the binning it had, and 分析 leaves the table as it was.
TEST_F(HistogramDialog, UnusableStepsAndBoundsAreRefused)
{
    Select();
    auto script = Script();
    // The check boxes come first because they enable the two bound fields that are typed into
    // next.
    script.Check(kCheckMin, true);
    script.Check(kCheckMax, true);
    EXPECT_TRUE(script.IsEnabled(kEditMin));
    script.TypeText(kEditMin, "0");
    script.TypeText(kEditMax, "100");
    script.PickRadio(kRadioIntervalStep);
    EXPECT_FALSE(script.IsEnabled(kComboInterval));
    EXPECT_TRUE(script.IsEnabled(kEditStep));
    script.TypeText(kEditStep, "0.5");
    script.PressEnter();
    EXPECT_EQ(Calculator(0).CountMode(), kCountModeWidth);
    // (100 - 0) / 0.5 gives 200 intervals. The refused cases below are measured against this
    // number.
    EXPECT_EQ(Calculator(0).Bins().size(), 200u);
    script.Click(kButtonAnalyse);
    // With intervals of 0.5 no two samples of a well share one, so there is no single fullest
    // interval. The test therefore remembers whatever correction was shown instead of naming a
    // value.
    const std::string correction = Column(script, 7)[1];
    ASSERT_FALSE(correction.empty());

    // The three texts are typed as they stand, so a case can hold an empty field or something that
    // is not a finite number.
    struct Case {
        const char* min;
        const char* max;
        const char* step;
        std::string message;
    };
    // The first two steps miss the limits of 2 and 1000 from either side: 100 / 0.05 = 2000, and a
    // step of 60 leaves fewer than two. An empty step gets the same message as zero or a negative
    // one. 1e400 is too large for a double and is reported like inf. Equal bounds are refused as
    // well as reversed ones, since they leave no width to divide.
    const Case cases[] = {
        {"0", "100", "0.05", kIntervalCountMessage}, // 2000 intervals
        {"0", "100", "60", kIntervalCountMessage},   // 1 interval
        {"0", "100", "0", kStepMessage},
        {"0", "100", "-0.5", kStepMessage},
        {"0", "100", "", kStepMessage},
        {"0", "100", "nan", "步长“nan”不是有限的数。"},
        {"0", "100", "inf", "步长“inf”不是有限的数。"},
        {"0", "100", "1e400", "步长“1e400”不是有限的数。"},
        {"140", "90", "0.5", kBoundsOrderMessage},
        {"50", "50", "0.5", kBoundsOrderMessage},
        {"nan", "100", "0.5", "最小值“nan”不是有限的数。"},
        {"0", "-inf", "0.5", "最大值“-inf”不是有限的数。"},
    };
    // The cases run on one dialog without a reset, so all three fields are typed anew each time
    // and no case inherits a bad value from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max + " " + c.step);
        script.TypeText(kEditMin, c.min);
        script.TypeText(kEditMax, c.max);
        script.TypeText(kEditStep, c.step);
        // Messages are cleared before Enter and again before 分析, so each comparison sees exactly
        // what that one action said.
        toolkit_.ClearMessages();
        script.PressEnter();
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Calculator(0).Bins().size(), 200u);
        toolkit_.ClearMessages();
        // 分析 reads the settings itself and stops on the same message. The old correction stays in
        // the table instead of being emptied.
        script.Click(kButtonAnalyse);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Column(script, 7)[1], correction);
    }
}

TEST_F(HistogramDialog, FixedBoundsAreUsedAsTyped)
{
    Select();
    auto script = Script();
    script.Check(kCheckMin, true);
    script.TypeText(kEditMin, "40");
    script.PressEnter();
    // The typed 40 must survive the refresh, although the samples begin at 0 and a computed
    // minimum would overwrite it.
    EXPECT_EQ(script.Text(kEditMin), "40");
    EXPECT_EQ(script.Text(kEditMax), "100") << "the free bound is computed";

    script.Check(kCheckMax, true);
    script.TypeText(kEditMax, "60");
    script.PressEnter();
    EXPECT_EQ(script.Text(kEditMin), "40");
    EXPECT_EQ(script.Text(kEditMax), "60");
    // The facade has to hold the same bounds as the fields show, because the histograms are built
    // from its values.
    EXPECT_EQ(dialog_->Histogram().GetMinValue(), 40.0);
    EXPECT_EQ(dialog_->Histogram().GetMaxValue(), 60.0);
    // Ten intervals of 2 from the typed minimum.
    EXPECT_EQ(Calculator(0).Bins().size(), 10u);
    // (60 - 40) / 10 = 2, so the first interval is 40..42 with its centre at 41.
    EXPECT_DOUBLE_EQ(Calculator(0).Bins()[0].Centre, 41.0);
}

TEST_F(HistogramDialog, ChartStyleAndColoursFollowTheTable)
{
    Select();
    auto script = Script();
    // Reads the strategies afresh at each call, so the same lambda serves before and after the
    // style changes. The strategies are shared instances, which is why comparing pointers is
    // enough.
    const auto strategies = [&] {
        std::vector<const CHistogramDrawStrategy*> found;
        for (const auto& draw : dialog_->Histogram().DrawManager->WellDraws)
            found.push_back(static_cast<const CHistogramWellDraw&>(*draw).Strategy);
        return found;
    };
    const CHistogramDrawStrategy* line = CHistogramDrawLine::Instance();
    const CHistogramDrawStrategy* bars = CHistogramDrawDefault::Instance();
    // The style applies to all three wells, including the ones that carry no flag.
    EXPECT_EQ(strategies(), (std::vector<const CHistogramDrawStrategy*>(3, line)));
    script.Check(kCheckDrawLine, false);
    EXPECT_EQ(strategies(), (std::vector<const CHistogramDrawStrategy*>(3, bars)));

    // Each well opens in the colour its name gives, the same in every dialog; the user may
    // pick another.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(script.Grid(kGridWell).GetItemBkColour(row, 1),
                  WellColourInView(static_cast<std::size_t>(row - 1), script.Grid(kGridWell).GetItemText(row, 0)));
    // An explicit colour is picked for K and then looked for in the recorded drawing, which shows
    // that the table's colour reaches the chart.
    const RgbColour red = MakeRgb(200, 0, 0);
    script.EditCellColour(kGridWell, 1, 1, red);
    CRecordingDeviceContext dc(450, 400);
    script.Paint(kPictureArea, dc);
    bool keyDrawn = false;
    // One filled rectangle in that colour is enough. The search suits the bar style, which is why
    // the line box was unticked above.
    for (const DrawOp& op : dc.Ops())
        keyDrawn = keyDrawn || (op.kind == DrawOpKind::Rectangle && op.brush.colour == red);
    EXPECT_TRUE(keyDrawn);
}

// A disk that refuses every save.
class FullDiskStorage : public ILogStorage {
public:
    // Loading succeeds and supplies the first three key values, 0, 52 and 54, so the well can take
    // part and only the save fails.
    bool Load(CWellLog& log, std::vector<ProjectWarning>&, std::string&) override
    {
        const std::vector<double> depths = {1, 2, 3};
        log.AddHeaderColumn("GR", "", "").AddValue(depths.data(), kKeyValues.data(), 3);
        return true;
    }
    // The reason is handed back through error, and its text has to appear in the dialog's message
    // next to the well's name.
    bool Save(const CWellLog&, std::string& error) override
    {
        error = "logs/F.las: No space left on device";
        return false;
    }
    std::string Describe() const override { return "logs/F.las"; }
};

TEST_F(DialogTest, FailedSavesAreReportedWithTheWellAndTheReason)
{
    auto store = MakeField({{"K", kKeyValues, {{"L1", 0, 1000}}}, {"F", {}, {{"L1", 0, 1000}}}}, {"L1"});
    // F is created without values because its curve comes from this storage. It has to be attached
    // before Install, which takes the store over and leaves the local pointer empty.
    store->AddWellLog("F", std::make_unique<FullDiskStorage>());
    Install(std::move(store));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, 4, "L1");
    Flag(script, 1, 2);
    Flag(script, 2, 3);
    // With the correction typed in, no analysis is needed. K's cell stays empty, and the key well
    // is still written unshifted.
    script.EditCell(kGridWell, 2, 7, "1"); // a typed correction
    script.Click(kButtonRevise);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"1口井已写入 GR_标准化，1口井未写入\n"
                                                       "未写入：F（保存失败：logs/F.las: No space left on device）"});
    EXPECT_EQ(CurveValues("K", "GR_标准化"), kKeyValues) << "the other wells are written";
}

TEST_F(HistogramDialog, AStoppedStandardizationListsTheWellsWrittenAndNotWritten)
{
    Select();
    auto script = Script();
    script.Click(kButtonAnalyse);

    // One well after the other: the stop is asked after the well it waits for, and reads
    // the store, which workers would be writing.
    const ScopedWorkerCount oneAtATime(1);
    // The condition turns true once K's result is in the store. K is the first record, so the stop
    // falls between K and A.
    testfield::StoppingWindow stopAfterTheFirstWell([] { return !CurveValues("K", "GR_标准化").empty(); });
    // Declared after the window it points to, so it is destroyed first and the pointer never
    // outlives its target.
    ScopedProcessDialog installed(&stopAfterTheFirstWell);
    script.Click(kButtonRevise);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"标准化已取消：1口井已写入 GR_标准化，1口井未写入\n"
                                                       "未写入：A（已取消）"});
    // The stop does not undo what was written: K keeps its result and A gets none.
    EXPECT_EQ(CurveValues("K", "GR_标准化"), kKeyValues);
    EXPECT_TRUE(CurveValues("A", "GR_标准化").empty());
}

TEST_F(HistogramDialog, CorrectionsOfOtherSettingsAreNotWrittenWithoutAsking)
{
    // NaN marks the case where nothing may be written. It does not compare equal even to itself,
    // so the loop tests it with isnan.
    struct Case {
        const char* name;
        MessageResult answer;
        double written; // A's shift, NaN: nothing written
    };
    // Once its window keeps only 99, A peaks in 90..100 while K stays in 50..60, so a new analysis
    // gives 55 - 95 = -40. Answering 否 writes the 20 still shown in the table.
    const Case cases[] = {
        {"是 analyses again", MessageResult::Yes, -40},
        {"否 writes what is shown", MessageResult::No, 20},
        {"取消 writes nothing", MessageResult::Cancel, std::nan("")},
    };
    for (const Case& c : cases) {
        // A new field and a new dialog for each case: a result left by the case before would bring
        // up the overwrite question and spoil the check that nothing was written.
        SetUp();
        Select();
        auto script = Script();
        script.Click(kButtonAnalyse);
        ASSERT_EQ(Column(script, 7)[1], "20");
        script.EditCell(kGridWell, 2, 5, "5"); // A's window keeps only 99: its peak moves
        toolkit_.ClearMessages();
        toolkit_.QueueAnswer(c.answer);
        script.Click(kButtonRevise);
        // An assertion, because the next lines read the first message and would index an empty
        // list.
        ASSERT_FALSE(toolkit_.Messages().empty()) << c.name;
        EXPECT_EQ(toolkit_.Messages()[0].text, "校正量是按之前的标准层计算的，是否重新分析？") << c.name;
        EXPECT_EQ(toolkit_.Messages()[0].buttons, MessageButtons::YesNoCancel) << c.name;
        if (std::isnan(c.written))
            EXPECT_TRUE(CurveValues("A", "GR_标准化").empty()) << c.name;
        else
            EXPECT_EQ(CurveValues("A", "GR_标准化"), Shifted(kCorrectedValues, c.written)) << c.name;
    }

    // Corrections typed after the change count as shown: no question.
    SetUp();
    Select();
    auto script = Script();
    script.Click(kButtonAnalyse);
    // This edit makes the analysed corrections out of date. Typing over both of them makes the
    // table the user's own, so 标准化 has nothing to ask.
    script.EditCell(kGridWell, 2, 5, "5");
    script.EditCell(kGridWell, 1, 7, "1");
    script.EditCell(kGridWell, 2, 7, "5");
    toolkit_.ClearMessages();
    script.Click(kButtonRevise);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"2口井已写入 GR_标准化，0口井未写入"});
    // A number in the key well's cell is applied as well: K's 52 is written as 53.
    EXPECT_EQ(CurveValues("K", "GR_标准化"), Shifted(kKeyValues, 1));
    EXPECT_EQ(CurveValues("A", "GR_标准化"), Shifted(kCorrectedValues, 5));
}

TEST_F(HistogramDialog, WhatIsNoNumberIsRefusedAndSaidSo)
{
    Select();
    auto script = Script();
    script.Click(kButtonAnalyse);
    toolkit_.ClearMessages();
    script.EditCell(kGridWell, 2, 5, "abc");
    // The 0 is the top of L1, filled in when the layer was chosen.
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(2, 5), "0") << "the cell keeps its text";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"“abc”不是数字，单元格保留原来的内容。"});
    EXPECT_EQ(Column(script, 7)[1], "20") << "nothing was cleared";

    // Many number parsers accept "nan", so it is tried separately; a depth has to be an ordinary
    // number.
    script.EditCell(kGridWell, 2, 5, "nan");
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(2, 5), "0");
    // The text is kept as typed, blanks included; only the reading of it ignores them.
    script.EditCell(kGridWell, 2, 5, " 12.5 ");
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(2, 5), " 12.5 ") << "a number with blanks is taken";

    // A fixed bound that is no number stops the refresh with a message.
    toolkit_.ClearMessages();
    script.Check(kCheckMin, true);
    // The second character is the letter o. Reading just the leading digit would silently give a
    // minimum of 1, so the whole text has to be a number.
    script.TypeText(kEditMin, "1o");
    script.PressEnter();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"最小值“1o”不是数字。"});
}

TEST_F(HistogramDialog, AReversedWindowIsNamedAtTheAnalysis)
{
    Select();
    auto script = Script();
    // After this edit the window is 900..1000 and still in order; the next edit turns it round.
    script.EditCell(kGridWell, 2, 5, "900");
    script.EditCell(kGridWell, 2, 6, "100");
    toolkit_.ClearMessages();
    script.Click(kButtonAnalyse);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"以下井的起始深度大于终止深度，这些井没有校正量：\nA：900 > 100"});
    EXPECT_EQ(Column(script, 7)[1], "");
    toolkit_.ClearMessages();
    script.Click(kButtonRevise);
    // 标准化 gives the well's own reason, the reversed window, rather than the general one of a
    // missing correction.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"没有写入 GR_标准化：没有一口被校正井有可用的校正量。\n"
                                                       "未写入：A（起始深度大于终止深度）"});
}

// 分析 without anything to analyse against says what is missing, in 标准化's words for a
// well's gap, and leaves the table as it was.
TEST_F(HistogramDialog, AnAnalysisWithoutAUsableKeyWellSaysWhatIsMissing)
{
    auto script = Script();
    script.EditCell(kGridWell, 1, 4, "L1");
    // A is marked as corrected and has a window, so the missing key well is the only thing in the
    // way.
    Flag(script, 2, 3);
    toolkit_.ClearMessages();
    script.Click(kButtonAnalyse);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoKeyWellMessage});
    EXPECT_EQ(toolkit_.Messages().back().icon, MessageIcon::Warning);
    EXPECT_EQ(Column(script, 7)[1], "");

    // Now there is a key well, but its window is turned round to 900..100, so it has no values to
    // compare with.
    Flag(script, 1, 2);
    script.EditCell(kGridWell, 1, 5, "900");
    script.EditCell(kGridWell, 1, 6, "100");
    toolkit_.ClearMessages();
    script.Click(kButtonAnalyse);
    // The reversed window is told, then the key well that cannot serve stops the analysis.
    ASSERT_FALSE(MessageTexts().empty());
    // Only the last message is compared, because the warning about the reversed window comes
    // before it.
    EXPECT_EQ(MessageTexts().back(), "关键井 K 起始深度大于终止深度\n分析已停止：关键井须有曲线和窗口内的数值。");
    EXPECT_EQ(Column(script, 7)[1], "");
}

} // namespace

namespace {

TEST_F(HistogramDialog, ClosingWithAnAnalysisNotWrittenAsksFirst)
{
    auto script = Script();
    script.Click(kButtonClose);
    EXPECT_FALSE(script.IsOpen()) << "nothing analysed: closes at once";
    EXPECT_TRUE(toolkit_.Messages().empty());

    // The first dialog is closed, so the second half needs a new one, with its wells selected
    // again and a script of its own.
    dialog_ = Open<CStandardHistogramDlg>();
    Select();
    auto analysed = Script();
    analysed.Click(kButtonAnalyse);
    // No is the answer that keeps the dialog open, so the same analysis can be written and the
    // close tried again.
    toolkit_.QueueAnswer(MessageResult::No);
    analysed.Click(kButtonClose);
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    EXPECT_EQ(toolkit_.Messages().back().text, kUnsavedAnalysisQuestion);
    EXPECT_TRUE(analysed.IsOpen()) << "No keeps the dialog and its analysis";

    analysed.Click(kButtonRevise);
    // Drops the summary of the write, so that a question put by the close would be the only
    // message left.
    toolkit_.ClearMessages();
    analysed.Click(kButtonClose);
    EXPECT_TRUE(toolkit_.Messages().empty()) << "written: nothing to lose";
    EXPECT_FALSE(analysed.IsOpen());
}

} // namespace

// The chart is drawn from the analysed curve: written over, the chart takes its new values;
// written under another name, the chart's samples are still the file's and stay as read.
TEST_F(HistogramDialog, TheChartTakesTheNewValuesOnlyWhenTheAnalysedCurveIsWrittenOver)
{
    // Both passes share one field and one dialog, and "GR" has to come second: it overwrites the
    // source, after which A would already peak beside K and the correction would no longer be 20.
    for (const std::string name : {"GR_标准化", "GR"}) {
        SCOPED_TRACE(name);
        Select();
        auto script = Script();
        script.Click(kButtonAnalyse);
        script.TypeText(kEditResultName, name);
        // "GR" exists already, so writing to it asks before overwriting; Yes is queued for that
        // question.
        toolkit_.QueueAnswer(MessageResult::Yes);
        script.Click(kButtonRevise);
        // Record 1 is A, and its element 1 is the sample 31, the first one in the peak. It reads
        // 51 only when the analysed curve itself was written over.
        const std::vector<double>& chart = dialog_->Histogram().Records[1]->Values;
        const double first = name == "GR" ? 31 + 20 : 31;
        ASSERT_GT(chart.size(), 1u);
        EXPECT_EQ(chart[1], first);
        // The stored source follows the same rule: untouched under the other name, shifted by 20
        // when the result is written to "GR" itself.
        EXPECT_EQ(CurveValues("A", "GR"), name == "GR" ? Shifted(kCorrectedValues, 20) : kCorrectedValues);
        toolkit_.ClearMessages();
    }
}
