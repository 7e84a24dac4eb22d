/*
 * Compares the dialog templates with hand-written tables of controls, then opens the module's
 * templates on a headless toolkit. The histogram table is the base: the mean-variance and
 * two-point expectations are made from it by replacing rows, so an edit to it reaches three tests,
 * while the trend dialog has a table of its own. Controls with an id are matched by that id, and
 * frames and labels, which share one id, by what they show and where. Further tests check the
 * radio groups, that ids are unique within a dialog, and that an opened control has the kind,
 * state and interface its template promises.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "host/ui/Dialog.h"
#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"
#include "resources/DialogTemplates.h"
#include "resources/Module.h"

using namespace host;

namespace {

using K = ControlKind;
// Many rows carry this id, so it identifies no single control; the lookups, the uniqueness check
// and the opening test all treat it apart.
constexpr int S = kStaticControlId;

// One table row, filled by position, so the field order must stay as it is. The rectangle reads x,
// y, width, height: the frame {376, 7, 329, 303} ends at 376 + 329 = 705, inside the dialog's
// width of 712. The trailing flags may be left out; to set sorted, as 5029 does, a row must also
// spell out the two flags before it.
struct Expected {
    int id;
    ControlKind kind;
    const char* caption;
    DialogRect rect;
    bool groupStart = false;
    bool enabled = true;
    bool sorted = false;
};

// The histogram dialog's controls.
const std::vector<Expected> kHistogram = {
    {S, K::Frame, "关键井标准层选择", {7, 7, 357, 191}},
    {5027, K::Grid, "", {19, 21, 332, 167}},
    {S, K::Frame, "曲线选择", {7, 201, 202, 53}},
    {S, K::Label, "曲线类型", {19, 217, 39, 14}},
    {5029, K::DropDownList, "", {71, 216, 100, 68}, false, true, true},
    {S, K::Label, "结果名称", {19, 236, 38, 14}},
    {5012, K::Edit, "", {72, 233, 99, 14}},
    {S, K::Frame, "标准层选择方式", {7, 259, 202, 76}},
    {S, K::Label, "分层级别选择", {13, 271, 49, 8}},
    {1015, K::DropDownList, "", {78, 269, 48, 66}},
    {1016, K::RadioButton, "分层", {12, 287, 32, 10}, true},
    {1017, K::RadioButton, "界限点", {12, 304, 40, 10}},
    {1018, K::RadioButton, "界限点+厚度", {12, 322, 61, 10}},
    {1024, K::RadioButton, "全井段", {50, 287, 40, 10}},
    {S, K::Label, "从", {53, 305, 9, 8}},
    {1019, K::DropDownList, "", {67, 303, 58, 89}},
    {S, K::Label, "到", {128, 305, 9, 8}},
    {1020, K::DropDownList, "", {140, 303, 58, 102}},
    {1021, K::DropDownList, "", {77, 321, 48, 90}},
    {S, K::Label, "+", {129, 322, 8, 8}},
    {1022, K::Edit, "", {138, 320, 29, 14}},
    {S, K::Label, "m", {171, 321, 8, 8}},
    {1023, K::PushButton, "应用", {180, 319, 24, 14}},
    {S, K::Frame, "直方图设置", {217, 201, 149, 134}},
    {5030, K::CheckBox, "最小值", {228, 222, 47, 14}},
    {5035, K::Edit, "", {284, 223, 71, 13}},
    {5031, K::CheckBox, "最大值", {228, 247, 47, 14}},
    {5017, K::Edit, "", {284, 248, 71, 13}},
    {5032, K::RadioButton, "间隔数", {228, 271, 47, 13}, true},
    {5034, K::DropDownEdit, "", {284, 272, 72, 49}},
    {5033, K::RadioButton, "步长", {228, 297, 47, 13}},
    {5019, K::Edit, "", {284, 296, 71, 13}},
    {S, K::Frame, "直方图", {376, 7, 329, 303}},
    {5060, K::RadioButton, "直方图", {391, 20, 40, 12}, true},
    {5061, K::RadioButton, "测井道", {437, 20, 40, 12}},
    {5062, K::RadioButton, "统计", {483, 20, 40, 12}},
    {5036, K::PictureArea, "", {391, 35, 300, 245}},
    {5063, K::Grid, "", {391, 35, 300, 245}},
    {5042, K::RadioButton, "校正前", {391, 287, 40, 13}, true},
    {5043, K::RadioButton, "校正后", {437, 287, 40, 13}},
    {1000, K::CheckBox, "折线图", {480, 287, 42, 13}},
    {5065, K::PushButton, "建议校正井(&J)", {525, 286, 58, 14}},
    {5064, K::PushButton, "导出报告(&P)", {586, 286, 50, 14}},
    {5050, K::PushButton, "保存方案(&L)", {644, 286, 50, 14}},
    {1, K::DefaultPushButton, "刷新(&R)", {389, 315, 50, 14}},
    {5038, K::PushButton, "分析(&A)", {453, 315, 50, 14}},
    {5037, K::PushButton, "标准化(&S)", {516, 315, 50, 14}},
    {5039, K::PushButton, "保存为Xls(&X)", {580, 315, 50, 14}},
    {2, K::PushButton, "关闭(&C)", {644, 315, 50, 14}},
};

// Where the mean-variance dialog differs from the histogram dialog.
const std::vector<Expected> kMeanVarianceChanges = {
    {S, K::Frame, "曲线选择", {7, 201, 206, 53}},
    {S, K::Frame, "直方图设置", {220, 201, 146, 134}},
    {5030, K::CheckBox, "最小值", {230, 222, 43, 14}},
    {5031, K::CheckBox, "最大值", {230, 247, 43, 14}},
    {5032, K::RadioButton, "间隔数", {230, 271, 43, 13}, true},
    {5033, K::RadioButton, "步长", {230, 297, 43, 13}},
    {5035, K::Edit, "", {289, 223, 58, 13}},
    {5017, K::Edit, "", {289, 248, 58, 13}},
    {5034, K::DropDownEdit, "", {289, 272, 58, 49}},
    {5019, K::Edit, "", {289, 296, 58, 13}},
    {5038, K::PushButton, "均值方差分析(&A)", {450, 315, 60, 14}},
    {5039, K::PushButton, "保存为Xls(&X)", {582, 315, 50, 14}},
    {S, K::Frame, "标准层选择方式", {7, 259, 206, 76}},
    {1022, K::Edit, "", {139, 320, 36, 14}},
    {S, K::Label, "m", {180, 322, 8, 8}},
    {1023, K::PushButton, "应用", {188, 319, 24, 14}},
};

// Written out in full rather than as changes to kHistogram. Captions repeat here: "横向：" stands at
// y 253 and again at y 271, so just the rectangle tells the two labels apart. The rows ending in
// false, false are controls that start disabled.
const std::vector<Expected> kTrendSurface = {
    {S, K::Frame, "标准层选择", {7, 7, 352, 159}},
    {5027, K::Grid, "", {14, 17, 338, 143}},
    {S, K::Frame, "曲线选择", {7, 167, 133, 71}},
    {S, K::Label, "曲线类型", {14, 183, 39, 14}},
    {5029, K::DropDownList, "", {53, 182, 77, 68}, false, true, true},
    {S, K::Label, "结果名称", {14, 209, 38, 14}},
    {5012, K::Edit, "", {53, 207, 77, 14}},
    {S, K::Frame, "标准层选择方式", {150, 167, 207, 71}},
    {S, K::Label, "分层级别选择", {157, 180, 49, 8}},
    {1015, K::DropDownList, "", {221, 178, 48, 66}},
    {1016, K::RadioButton, "分层", {156, 192, 32, 10}, true},
    {1017, K::RadioButton, "界限点", {156, 207, 40, 10}},
    {1018, K::RadioButton, "界限点+厚度", {156, 224, 61, 10}},
    {1024, K::RadioButton, "全井段", {194, 192, 40, 10}},
    {S, K::Label, "从", {199, 209, 9, 8}},
    {1019, K::DropDownList, "", {221, 205, 56, 89}},
    {S, K::Label, "到", {280, 208, 9, 8}},
    {1020, K::DropDownList, "", {292, 205, 56, 102}},
    {1021, K::DropDownList, "", {221, 223, 48, 90}},
    {S, K::Label, "+", {273, 224, 8, 8}},
    {1022, K::Edit, "", {287, 222, 31, 14}},
    {S, K::Label, "m", {322, 223, 8, 8}},
    {1023, K::PushButton, "应用", {330, 221, 24, 14}},
    {S, K::Frame, "数据提取方法", {7, 239, 133, 43}},
    {1001, K::RadioButton, "峰值", {14, 252, 32, 10}, true},
    {1002, K::RadioButton, "均值", {14, 269, 32, 10}},
    {S, K::Label, "统计间隔：", {50, 253, 40, 11}},
    {5034, K::DropDownEdit, "", {93, 250, 38, 75}},
    {S, K::Frame, "网格设置", {150, 242, 209, 41}},
    {5032, K::RadioButton, "格数：", {157, 251, 34, 13}, true},
    {S, K::Label, "横向：", {203, 253, 26, 11}},
    {5018, K::Edit, "", {232, 251, 35, 13}},
    {S, K::Label, "纵向：", {282, 253, 26, 11}},
    {1006, K::Edit, "", {312, 251, 35, 13}},
    {5033, K::RadioButton, "步长", {157, 268, 29, 13}},
    {S, K::Label, "横向：", {203, 271, 26, 11}},
    {5020, K::Edit, "", {232, 267, 35, 13}, false, false},
    {S, K::Label, "纵向：", {282, 271, 26, 11}},
    {1007, K::Edit, "", {312, 268, 35, 13}, false, false},
    {S, K::Frame, "趋势分析", {8, 284, 352, 87}},
    {5028, K::Grid, "", {14, 296, 268, 69}},
    {1008, K::PushButton, "增加(&N)", {296, 307, 50, 14}},
    {1009, K::PushButton, "删除(&D)", {296, 331, 50, 14}},
    {S, K::Frame, "趋势面", {366, 7, 320, 343}},
    {5060, K::RadioButton, "趋势面图", {374, 16, 44, 12}, true},
    {5061, K::RadioButton, "测井道", {424, 16, 40, 12}},
    {5062, K::RadioButton, "统计", {470, 16, 40, 12}},
    {5036, K::PictureArea, "", {374, 30, 305, 284}},
    {5063, K::Grid, "", {374, 30, 305, 284}},
    {5064, K::PushButton, "导出报告(&P)", {374, 324, 50, 14}},
    {1011, K::RadioButton, "趋势面", {430, 326, 40, 10}, true},
    {1012, K::RadioButton, "残差面", {496, 326, 40, 10}},
    {5042, K::RadioButton, "校正前", {430, 338, 40, 10}, true},
    {5043, K::RadioButton, "校正后", {496, 338, 40, 10}},
    {1010, K::PushButton, "导出图片(&I)", {570, 324, 50, 14}},
    {5050, K::PushButton, "保存方案(&L)", {629, 324, 50, 14}},
    {1, K::DefaultPushButton, "刷新(&R)", {374, 355, 50, 14}, false, false},
    {5038, K::PushButton, "趋势分析(&A)", {438, 355, 50, 14}},
    {5037, K::PushButton, "标准化(&S)", {501, 355, 50, 14}},
    {5039, K::PushButton, "保存为Xls(&X)", {565, 355, 50, 14}},
    {2, K::PushButton, "关闭(&C)", {629, 355, 50, 14}},
};

// Controls with an id are found by it, frames and labels by caption and position.
bool SameControl(const ControlTemplate& control, const Expected& expected)
{
    // The id alone decides, so a control with a wrong caption or rectangle is still found and
    // ExpectControls can report the field that differs.
    if (expected.id != S)
        return control.id == expected.id;
    // Caption and rectangle are part of the match here, so a label that moved or was reworded
    // counts as not found. Kind is left out: a frame turned into a label is found and then fails
    // on its kind.
    return control.id == S && control.caption == expected.caption && control.rect == expected.rect;
}

// Names a row in failure messages, for example 5012 "" for an edit. Frames and labels show the
// shared id, so their caption is what tells them apart.
std::string Describe(const Expected& expected)
{
    return std::to_string(expected.id) + " \"" + expected.caption + "\"";
}

// Checks both directions: each expected row must match exactly one control, and the equal sizes
// then leave no room for a control the table lacks. This holds as long as the rows are distinct.
// The order of the controls is not compared.
void ExpectControls(const DialogTemplate& dialog, const std::vector<Expected>& expected)
{
    // Does not stop the check, so that after a wrong count the loop can still name the row that is
    // missing.
    EXPECT_EQ(dialog.controls.size(), expected.size());
    for (const Expected& want : expected) {
        SCOPED_TRACE(Describe(want));
        std::vector<const ControlTemplate*> found;
        for (const auto& control : dialog.controls)
            if (SameControl(control, want))
                found.push_back(&control);
        // Must stop here, since front() on an empty vector is undefined. It leaves this function
        // alone, so the remaining rows go unchecked while the calling test carries on.
        ASSERT_EQ(found.size(), 1u);
        const ControlTemplate& control = *found.front();
        EXPECT_EQ(control.kind, want.kind);
        EXPECT_EQ(control.caption, want.caption);
        EXPECT_EQ(control.rect, want.rect);
        EXPECT_EQ(control.groupStart, want.groupStart);
        EXPECT_EQ(control.enabled, want.enabled);
        EXPECT_EQ(control.sorted, want.sorted);
    }
}

// Works on its own copy of the base, which stays unchanged for the other tests. A matching row is
// replaced whole, flags included, so a change to 5032 has to repeat its groupStart of true. Rows
// can be replaced but not added.
std::vector<Expected> WithChanges(std::vector<Expected> base, const std::vector<Expected>& changes)
{
    for (const Expected& change : changes) {
        bool applied = false;
        for (Expected& entry : base) {
            // The rectangle can't take part, as it is often the very thing that changes: "m" moves
            // from {171, 321, 8, 8} to {180, 322, 8, 8}. The captions of frames and labels must
            // therefore be unique in the base, or the first match is taken. Captions are char
            // pointers, so one side is made a std::string to compare the text and not the
            // addresses.
            const bool same = change.id != S ? entry.id == change.id
                                             : entry.id == S && std::string(entry.caption) == change.caption;
            if (same) {
                entry = change;
                applied = true;
                break;
            }
        }
        // A change that finds no row, say after a caption was edited in the base, fails the test
        // instead of vanishing unnoticed.
        EXPECT_TRUE(applied) << Describe(change);
    }
    return base;
}

TEST(DialogTemplates, HistogramDialogHoldsEveryControl)
{
    const DialogTemplate& dialog = HistogramDialogTemplate();
    EXPECT_EQ(dialog.id, 5006);
    EXPECT_EQ(dialog.title, "曲线标准化-直方图法");
    // The size fits the table with a margin of 7: the rightmost frame ends at 376 + 329 = 705 and
    // the lowest ones at 201 + 134 = 335.
    EXPECT_EQ(dialog.width, 712);
    EXPECT_EQ(dialog.height, 342);
    ExpectControls(dialog, kHistogram);
}

TEST(DialogTemplates, MeanVarianceDialogIsTheHistogramDialogWithItsChanges)
{
    const DialogTemplate& dialog = MeanVarianceDialogTemplate();
    EXPECT_EQ(dialog.id, 5007);
    EXPECT_EQ(dialog.title, "曲线标准化-均值方差法");
    EXPECT_EQ(dialog.width, 712);
    EXPECT_EQ(dialog.height, 342);
    // Rows that the changes don't mention must be identical in both dialogs.
    ExpectControls(dialog, WithChanges(kHistogram, kMeanVarianceChanges));
}

// Where the two-point dialog differs from the mean-variance dialog: the histogram settings
// packed closer, and the two percentile edits below them.
const std::vector<Expected> kTwoPointChanges = {
    {5030, K::CheckBox, "最小值", {230, 216, 43, 14}},
    {5035, K::Edit, "", {289, 217, 58, 13}},
    {5031, K::CheckBox, "最大值", {230, 235, 43, 14}},
    {5017, K::Edit, "", {289, 236, 58, 13}},
    {5032, K::RadioButton, "间隔数", {230, 255, 43, 13}, true},
    {5034, K::DropDownEdit, "", {289, 255, 58, 49}},
    {5033, K::RadioButton, "步长", {230, 274, 43, 13}},
    {5019, K::Edit, "", {289, 274, 58, 13}},
    {5038, K::PushButton, "两点分析(&A)", {450, 315, 60, 14}},
};
// Kept apart from the changes because WithChanges can't add rows; the test appends these to the
// finished table.
const std::vector<Expected> kTwoPointAdded = {
    {S, K::Label, "低百分位", {230, 295, 43, 8}},
    {5040, K::Edit, "", {289, 293, 58, 13}},
    {S, K::Label, "高百分位", {230, 314, 43, 8}},
    {5041, K::Edit, "", {289, 312, 58, 13}},
};

TEST(DialogTemplates, TwoPointDialogIsTheMeanVarianceDialogWithThePercentiles)
{
    const DialogTemplate& dialog = TwoPointDialogTemplate();
    EXPECT_EQ(dialog.id, 5009);
    EXPECT_EQ(dialog.title, "曲线标准化-两点法");
    EXPECT_EQ(dialog.width, 712);
    EXPECT_EQ(dialog.height, 342);
    // The order matters, as both sets of changes hold rows for the same controls. Edit 5035 goes
    // from {284, 223} to {289, 223} and then to {289, 217}; applied the other way round, the
    // mean-variance row would win and leave it at y 223.
    std::vector<Expected> expected = WithChanges(WithChanges(kHistogram, kMeanVarianceChanges), kTwoPointChanges);
    expected.insert(expected.end(), kTwoPointAdded.begin(), kTwoPointAdded.end());
    ExpectControls(dialog, expected);

    // The settings, one row each, lie inside their frame without overlapping.
    const auto frame = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                    [](const ControlTemplate& c) { return c.caption == "直方图设置"; });
    // The iterator is dereferenced below, so the test has to end here if the frame is missing.
    ASSERT_NE(frame, dialog.controls.end());
    int previousBottom = frame->rect.y;
    // The ids must be listed from top to bottom, since each edit is compared with the one before
    // it. The rows run 217 to 230, 236 to 249, 255 to 268, 274 to 287, 293 to 306 and 312 to 325.
    for (int id : {5035, 5017, 5034, 5019, 5040, 5041}) {
        const auto edit = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                       [id](const ControlTemplate& c) { return c.id == id; });
        ASSERT_NE(edit, dialog.controls.end()) << id;
        // With its full height of 49 the drop-down would end at 255 + 49 = 304, past the 274 where
        // edit 5019 begins, and the overlap check would fail.
        const int height = id == 5034 ? 13 : edit->rect.height; // a drop-down's rectangle holds its list
        // Strict, so rows that merely touch fail too.
        EXPECT_GT(edit->rect.y, previousBottom) << id;
        previousBottom = edit->rect.y + height;
        EXPECT_LE(edit->rect.x + edit->rect.width, frame->rect.x + frame->rect.width) << id;
    }
    // The last edit ends at 325 and the frame at 201 + 134 = 335.
    EXPECT_LT(previousBottom, frame->rect.y + frame->rect.height);
}

TEST(DialogTemplates, TrendSurfaceDialogHoldsEveryControl)
{
    const DialogTemplate& dialog = TrendSurfaceDialogTemplate();
    EXPECT_EQ(dialog.id, 5008);
    EXPECT_EQ(dialog.title, "曲线标准化-趋势面法");
    EXPECT_EQ(dialog.width, 693);
    EXPECT_EQ(dialog.height, 376);
    ExpectControls(dialog, kTrendSurface);
}

TEST(DialogTemplates, RadioGroupsAreTheOnesTheDialogsBind)
{
    using Groups = std::map<int, std::vector<int>>;
    // The keys are the buttons marked groupStart in the tables, and each also leads its own list.
    // Members are compared in order, and controls standing between them, such as drop-down 5034
    // between 5032 and 5033, are not part of the group.
    const Groups histogram = {{1016, {1016, 1017, 1018, 1024}}, {5032, {5032, 5033}}, {5042, {5042, 5043}},
                              {5060, {5060, 5061, 5062}}};
    // Holds the histogram's groups and adds those led by 1001 and 1011.
    const Groups trend = {{1016, {1016, 1017, 1018, 1024}}, {1001, {1001, 1002}}, {5032, {5032, 5033}},
                          {1011, {1011, 1012}}, {5042, {5042, 5043}}, {5060, {5060, 5061, 5062}}};
    for (const DialogTemplate* dialog :
         {&HistogramDialogTemplate(), &MeanVarianceDialogTemplate(), &TwoPointDialogTemplate()})
        for (const auto& [first, members] : histogram)
            EXPECT_EQ(RadioGroupOf(*dialog, first), members) << dialog->id << " " << first;
    for (const auto& [first, members] : trend)
        EXPECT_EQ(RadioGroupOf(TrendSurfaceDialogTemplate(), first), members) << first;
}

TEST(DialogTemplates, ControlIdsAreUniqueWithinADialog)
{
    // The count starts afresh for each dialog, because the dialogs share ids on purpose of the
    // tables: 5012 is the result name's edit in all of them.
    for (const DialogTemplate& dialog : ModuleDialogTemplates()) {
        std::map<int, int> seen;
        for (const auto& control : dialog.controls) {
            if (control.id != S) {
                // The first sighting gives 1; a second gives 2 and fails with the dialog's and the
                // control's id.
                EXPECT_EQ(++seen[control.id], 1) << dialog.id << " " << control.id;
            }
        }
    }
}

// Opens a template on the headless toolkit with no behaviour of its own.
class CBareDialog : public CDialog {
public:
    CBareDialog(int templateId, IWindow* parent) : CDialog(templateId, parent) {}
};

TEST(DialogTemplates, EveryControlOpensWithTheInterfaceOfItsKind)
{
    // The templates are added to the chain before a dialog is opened, as the dialog is given just
    // an id to open. Locals are destroyed in reverse, so the dialog goes before the toolkit and
    // the toolkit before the chain it was built on.
    CResourceChain chain;
    ASSERT_TRUE(StartCurveStdModule(chain));
    CHeadlessToolkit toolkit(chain);
    for (const DialogTemplate& dialog : ModuleDialogTemplates()) {
        CBareDialog bare(dialog.id, &toolkit.Desktop());
        ASSERT_TRUE(bare.Create()) << dialog.id;
        for (const auto& control : dialog.controls) {
            // The shared id can't single out one control to look up. The frame and label cases of
            // the switch thus apply just to one that has an id of its own.
            if (control.id == S)
                continue;
            SCOPED_TRACE(std::to_string(dialog.id) + " " + std::to_string(control.id));
            IControl* opened = bare.GetDlgItem(control.id);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->Kind(), control.kind);
            // Matters mostly for the trend dialog, where edits 5020 and 1007 and the default
            // button start disabled.
            EXPECT_EQ(opened->IsEnabled(), control.enabled);
            switch (control.kind) {
            case K::Grid:
                EXPECT_NE(bare.Grid(control.id), nullptr);
                break;
            case K::PictureArea:
                EXPECT_NE(bare.PictureArea(control.id), nullptr);
                break;
            case K::DropDownList:
            case K::DropDownEdit:
                // Both drop-down kinds answer to the same accessor. The pointer is asserted
                // because the next line dereferences it.
                ASSERT_NE(bare.ComboBox(control.id), nullptr);
                EXPECT_EQ(bare.ComboBox(control.id)->IsSorted(), control.sorted);
                break;
            case K::Edit:
                EXPECT_NE(bare.Edit(control.id), nullptr);
                break;
            case K::PushButton:
            case K::DefaultPushButton:
            case K::CheckBox:
            case K::RadioButton:
                EXPECT_NE(bare.Button(control.id), nullptr);
                // The text must come back with its mnemonic mark, as in "刷新(&R)".
                EXPECT_EQ(opened->GetText(), control.caption);
                break;
            case K::Frame:
            case K::Label:
                break;
            }
        }
    }
}

} // namespace
