// The dialogs on what real fields bring: a well left out says why in words of its data,
// a key well that cannot serve stops 分析, curves under aliases and in other units are
// read as the chosen type, 全井段 fills each row with its log's range.
#include "DialogFixture.h"

#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardTwoPointDlg.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

// The well must already have a log with this curve, as both lookups are used unchecked.
void SetUnit(CWellDataManager& store, const std::string& well, const std::string& curve, const std::string& unit)
{
    store.GetWellLog(well)->GetColumn(curve)->SetUnit(unit);
}

class FieldReasons : public DialogTest {
protected:
    // K is the key well; each other well shows one cause. Depths are 1, 2, 3 ... in the
    // logs' own units; the layer L1 is 1..4 m.
    void SetUp() override
    {
        const std::vector<Pick> layer = {{"L1", 1, 3}};
        // The order matters: the tests address wells by position. K is grid row 1 and Records[0],
        // Spliced row 3 and Records[2], Feet row 5, Overlap row 8 and Records[7]. A pick is top
        // and thickness, so Feet's window is 5 to 8 m and Gap's 2 to 5 m, where its log holds only
        // missing values. Wells with an empty list get their curves below, except NoLog.
        auto store = MakeField({{"K", {50, 60, 70, 80}, layer},
                                {"NoLog", {}, layer},
                                {"Spliced", {}, layer},
                                {"OtherCurves", {}, layer},
                                {"Feet", {52, 62, 72, 82}, {{"L1", 5, 3}}},
                                {"Gap", {90, M, M, M, M, 92}, {{"L1", 2, 3}}},
                                {"Millivolts", {1, 2, 3, 4}, layer},
                                {"Overlap", {}, layer}},
                               {"L1"});
        // Spliced's two curves never have a value at the same depth and can be joined. Overlap's
        // both have one at depth 3, 75 against 76, so they cannot.
        AddCurve(*store, "Spliced", "GRA", {55, 65, M, M});
        AddCurve(*store, "Spliced", "GRM1", {M, M, 75, 85});
        AddCurve(*store, "OtherCurves", "SP", {1, 2});
        AddCurve(*store, "OtherCurves", "CALI", {8, 8});
        AddCurve(*store, "Overlap", "GRA", {55, 65, 75, M});
        AddCurve(*store, "Overlap", "GRM1", {M, M, 76, 86});
        for (const char* well : {"K", "Feet", "Gap"})
            SetUnit(*store, well, "GR", "API");
        SetUnit(*store, "Spliced", "GRA", "GAPI");
        SetUnit(*store, "Spliced", "GRM1", "GAPI");
        SetUnit(*store, "Millivolts", "GR", "MV");
        SetUnit(*store, "Overlap", "GRA", "API");
        SetUnit(*store, "Overlap", "GRM1", "API");
        // Depths 1 to 4 now mean feet, 0.3048 to 1.2192 m, which is well above the window from 5
        // to 8 m.
        store->GetWellLog("Feet")->SetDepthUnit("F", 0.3048);
        Install(std::move(store));
        dialog_ = Open<CStandardTwoPointDlg>();
    }

    // The header click flags the whole column of wells to correct; the key well is set after that.
    // keyRow is the grid row, counted from 1.
    void FlagAll(int keyRow)
    {
        auto script = CDialogScript::Of(*dialog_);
        script.SelectEntry(kComboCurve, "GR");
        script.EditCell(kGridWell, 1, 4, "L1");
        script.ClickHeader(kGridWell, 3);
        script.EditCell(kGridWell, keyRow, 2, kGridTrue);
    }

    std::unique_ptr<CStandardTwoPointDlg> dialog_;
};

TEST_F(FieldReasons, EveryLeftOutWellSaysWhyInWordsOfItsData)
{
    FlagAll(1);
    auto script = CDialogScript::Of(*dialog_);
    script.Click(kButtonAnalyse);
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to show.
    ASSERT_TRUE(toolkit_.Messages().empty()) << MessageTexts()[0];
    // Writing the curves asks for confirmation first, so the answer must be waiting before the
    // click.
    toolkit_.QueueAnswer(MessageResult::Yes);
    script.Click(kButtonRevise);
    ASSERT_FALSE(toolkit_.Messages().empty());
    // Eight wells less the five named leaves three written: K, Spliced and Overlap. Spliced and
    // Overlap show that GAPI matches the key well's API and that aliases are found. Feet's log
    // range is given in metres, rounded from 0.3048 and 1.2192.
    EXPECT_EQ(toolkit_.Messages().back().text,
              "3口井已写入 GR_标准化，5口井未写入\n"
              "未写入：NoLog（没有测井文件）\n"
              "未写入：OtherCurves（没有曲线 GR（有曲线：SP, CALI））\n"
              "未写入：Feet（窗口 5–8 m 在测井段 0.3–1.22 m 之外（深度单位 F 已换算））\n"
              "未写入：Gap（窗口 2–5 m 内曲线 GR 没有数值）\n"
              "未写入：Millivolts（单位 MV 与 关键井 K 的单位 API 不同，无法换算）");
    // The two runs of Spliced are one curve; of the overlapping ones the first in alias order serves.
    EXPECT_EQ(CurveValues("Spliced", "GR_标准化").size(), 4u);
    EXPECT_EQ(dialog_->TwoPoint().Records[2]->SourceNames, "GRA+GRM1");
    EXPECT_EQ(dialog_->TwoPoint().Records[7]->SourceNames, "GRA");
    // The store may hold other warnings as well, so the list is searched for this one.
    bool overlapWarned = false;
    for (const ProjectWarning& warning : CWellDataManager::Instance()->Warnings())
        overlapWarned = overlapWarned || warning.message == "Overlap: GR 取自 GRA；GRM1 与之重叠，未用";
    EXPECT_TRUE(overlapWarned);
    CWellLogColumn* written = CWellDataManager::Instance()->GetWellLog("Spliced")->GetColumn("GR_标准化");
    EXPECT_EQ(written->GetDescription().rfind("GRA+GRM1 ", 0), 0u) << written->GetDescription();
    EXPECT_EQ(written->GetUnit(), "GAPI") << "written in its own unit";
}

TEST_F(FieldReasons, AKeyWellThatCannotServeStopsTheAnalysis)
{
    // NoLog, OtherCurves and Feet as key well: no log, no GR curve, and a window outside the log.
    for (int keyRow : {2, 4, 5}) {
        SCOPED_TRACE(keyRow);
        dialog_ = Open<CStandardTwoPointDlg>();
        FlagAll(keyRow);
        // Messages add up over the passes of the loop, so only the increase by one is checked.
        const std::size_t shown = toolkit_.Messages().size();
        CDialogScript::Of(*dialog_).Click(kButtonAnalyse);
        ASSERT_EQ(toolkit_.Messages().size(), shown + 1);
        const ShownMessage& message = toolkit_.Messages().back();
        EXPECT_EQ(message.icon, MessageIcon::Warning);
        EXPECT_EQ(message.text.rfind("关键井 ", 0), 0u) << message.text;
        EXPECT_NE(message.text.find("分析已停止"), std::string::npos) << message.text;
        CDialogScript script = CDialogScript::Of(*dialog_);
        for (const std::string& cell : Column(script, CStandardTwoPointDlg::kLowColumn))
            EXPECT_TRUE(cell.empty()) << "nothing analysed";
    }
}

TEST_F(FieldReasons, TheWholeLogChoiceFillsEachRowWithItsLogsRange)
{
    auto script = CDialogScript::Of(*dialog_);
    script.SelectEntry(kComboCurve, "GR");
    script.PickRadio(kRadioWholeLogStyle);
    const std::vector<std::string> tops = Column(script, 5);
    const std::vector<std::string> bottoms = Column(script, 6);
    // The range is that of the log, not of the chosen curve: OtherCurves has no GR, yet its two
    // samples give 1 to 2. NoLog stays empty, and Feet is converted to metres, 4 · 0.3048 =
    // 1.2192.
    EXPECT_EQ(tops, (std::vector<std::string>{"1", "", "1", "1", "0.3048", "1", "1", "1"}));
    EXPECT_EQ(bottoms, (std::vector<std::string>{"4", "", "4", "2", "1.2192", "6", "4", "4"}));
    script.ClickHeader(kGridWell, 3);
    script.EditCell(kGridWell, 1, 2, kGridTrue);
    script.Click(kButtonAnalyse);
    EXPECT_TRUE(toolkit_.Messages().empty()) << MessageTexts()[0];
    // Index 4 is row 5, Feet. It was left out with the layer's window but has values in the window
    // taken from its own log.
    EXPECT_FALSE(Column(script, CStandardTwoPointDlg::kLowColumn)[4].empty()) << "the feet well over its whole log";
}

// A curve in a unit that converts is compared in the key well's unit and written in its own.
TEST_F(DialogTest, AConvertibleUnitIsConvertedForTheStatisticsAndWrittenInItsOwn)
{
    const std::vector<Pick> layer = {{"L1", 0, 1000}};
    // The automatic bounds are K's extremes, 0 and 100. In bins of 10, K's 52, 54 and 56 fall into
    // 50 to 60 and A's 31, 33 and 35 into 30 to 40, two bins apart: hence the 20 expected below.
    auto store = MakeField({{"K", {0, 52, 54, 56, 99, 100}, layer}, {"A", {0, 31, 33, 35, 99, M}, layer}}, {"L1"});
    SetUnit(*store, "K", "GR", "US/M");
    SetUnit(*store, "A", "GR", "US/F");
    // A's values in US/F are its values in US/M times 0.3048.
    CWellLogColumn* a = store->GetWellLog("A")->GetColumn("GR");
    // Values and depths are both copied out before RemoveAll empties the column they are read
    // from.
    std::vector<double> feet(a->GetDataBuf(), a->GetDataBuf() + a->GetCount());
    for (double& v : feet)
        if (!IsMissingValue(v))
            v *= 0.3048;
    std::vector<double> depths(a->GetDepthBuf(), a->GetDepthBuf() + a->GetCount());
    a->RemoveAll();
    a->AddValue(depths.data(), feet.data(), static_cast<int>(feet.size()));
    Install(std::move(store));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    script.EditCell(kGridWell, 1, 4, "L1");
    Flag(script, 1, 2);
    Flag(script, 2, 3);
    script.Click(kButtonAnalyse);
    EXPECT_EQ(Column(script, CStandardHistogramDlg::kResultColumn)[1], "20") << "as if A were in US/M";
    toolkit_.QueueAnswer(MessageResult::Yes);
    script.Click(kButtonRevise);
    const std::vector<double> written = CurveValues("A", "GR_标准化");
    ASSERT_EQ(written.size(), 6u);
    // The shift of 20 US/M is added in the key well's unit and the sum converted back: 51 · 0.3048
    // = 15.5448 US/F. The tolerance allows for rounding in the conversions.
    EXPECT_NEAR(written[1], (31 + 20) * 0.3048, 1e-9);
    EXPECT_EQ(CWellDataManager::Instance()->GetWellLog("A")->GetColumn("GR_标准化")->GetUnit(), "US/F");
}

} // namespace
