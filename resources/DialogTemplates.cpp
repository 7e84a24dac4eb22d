/*
 * Builds the control lists of the four method dialogs, in dialog units. The histogram and
 * trend-surface dialogs are written out in full; mean-variance starts from a fresh histogram
 * template and two-point from a fresh mean-variance one, each then adjusted by a table of changes.
 * An edit to the histogram list can therefore reach three dialogs. The accessor functions build
 * their template on first use and keep it, and ModuleDialogTemplates hands out copies of all four.
 */
#include "resources/DialogTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "host/ui/DialogLayout.h"
#include "resources/ResourceIds.h"

using namespace host;

namespace {

using namespace ResourceId;

// The traits in which a control may depart from the ordinary: by default it starts no group, is
// enabled, is unsorted and has no growth set. The builders pass one of the constants below, or
// nothing.
struct Flags {
    bool groupStart = false;
    bool enabled = true;
    bool sorted = false;
    GrowDirection grows{};
};

// Begins a radio group: the radio buttons that follow in the list belong to it until the next
// control with this flag, so the order of the list matters.
constexpr Flags kGroupStart{.groupStart = true};
// The well table takes the height a larger dialog gains, the chart both.
constexpr Flags kGrowsTall{.grows = {.tall = true}};
constexpr Flags kGrowsBoth{.grows = {.wide = true, .tall = true}};
constexpr Flags kSorted{.sorted = true};
constexpr Flags kDisabled{.enabled = false};

// The controls of all the templates are made here, those of Frame and Label included, so a new
// trait needs both a field in Flags and an entry in this initializer.
ControlTemplate Control(int id, ControlKind kind, std::string caption, DialogRect rect, Flags flags = {})
{
    return ControlTemplate{.id = id,
                           .kind = kind,
                           .caption = std::move(caption),
                           .rect = rect,
                           .groupStart = flags.groupStart,
                           .enabled = flags.enabled,
                           .sorted = flags.sorted,
                           .grows = flags.grows};
}

// A frame is one more entry in the flat control list, not the parent of what it surrounds. Moving
// it leaves the controls inside where they were, so they need new rectangles of their own.
ControlTemplate Frame(std::string caption, DialogRect rect)
{
    return Control(kStaticControlId, ControlKind::Frame, std::move(caption), rect);
}

ControlTemplate Label(std::string caption, DialogRect rect)
{
    return Control(kStaticControlId, ControlKind::Label, std::move(caption), rect);
}

// Leaves the control list empty for the builder to fill.
DialogTemplate Dialog(int id, std::string title, int width, int height)
{
    DialogTemplate dialog;
    dialog.id = id;
    dialog.title = std::move(title);
    dialog.width = width;
    dialog.height = height;
    return dialog;
}

// Two other dialogs start from this one. Their change tables find the frames 曲线选择, 直方图设置 and
// 标准层选择方式 and the label m by these captions, so a caption altered here must be altered there too,
// or the change is passed over without notice.
DialogTemplate BuildHistogram()
{
    using K = ControlKind;
    DialogTemplate dialog = Dialog(kHistogramDialog, "曲线标准化-直方图法", 712, 342);
    // A rectangle is left, top, width and height, measured from the dialog and not from the
    // surrounding frame: the well table at {19, 21, 332, 167} ends at 351 and 188, inside its
    // frame, which ends at 364 and 198. The order of the list is also the tab order. The picture
    // area and the statistics grid share one rectangle, so a change to one belongs in the other as
    // well.
    dialog.controls = {
        Frame("关键井标准层选择", {7, 7, 357, 191}),
        Control(kGridWell, K::Grid, "", {19, 21, 332, 167}, kGrowsTall),
        Frame("曲线选择", {7, 201, 202, 53}),
        Label("曲线类型", {19, 217, 39, 14}),
        Control(kComboCurve, K::DropDownList, "", {71, 216, 100, 68}, kSorted),
        Label("结果名称", {19, 236, 38, 14}),
        Control(kEditResultName, K::Edit, "", {72, 233, 99, 14}),
        Frame("标准层选择方式", {7, 259, 202, 76}),
        Label("分层级别选择", {13, 271, 49, 8}),
        Control(kComboLayerGrade, K::DropDownList, "", {78, 269, 48, 66}),
        Control(kRadioLayerStyle, K::RadioButton, "分层", {12, 287, 32, 10}, kGroupStart),
        Control(kRadioStratumStyle, K::RadioButton, "界限点", {12, 304, 40, 10}),
        Control(kRadioStratumThickStyle, K::RadioButton, "界限点+厚度", {12, 322, 61, 10}),
        Control(kRadioWholeLogStyle, K::RadioButton, "全井段", {50, 287, 40, 10}),
        Label("从", {53, 305, 9, 8}),
        Control(kComboStratumStart, K::DropDownList, "", {67, 303, 58, 89}),
        Label("到", {128, 305, 9, 8}),
        Control(kComboStratumEnd, K::DropDownList, "", {140, 303, 58, 102}),
        Control(kComboStratumThickStart, K::DropDownList, "", {77, 321, 48, 90}),
        Label("+", {129, 322, 8, 8}),
        Control(kEditThick, K::Edit, "", {138, 320, 29, 14}),
        Label("m", {171, 321, 8, 8}),
        Control(kButtonCalc, K::PushButton, "应用", {180, 319, 24, 14}),
        Frame("直方图设置", {217, 201, 149, 134}),
        Control(kCheckMin, K::CheckBox, "最小值", {228, 222, 47, 14}),
        Control(kEditMin, K::Edit, "", {284, 223, 71, 13}),
        Control(kCheckMax, K::CheckBox, "最大值", {228, 247, 47, 14}),
        Control(kEditMax, K::Edit, "", {284, 248, 71, 13}),
        // Its own radio group, apart from the selection styles.
        Control(kRadioIntervalCount, K::RadioButton, "间隔数", {228, 271, 47, 13}, kGroupStart),
        Control(kComboInterval, K::DropDownEdit, "", {284, 272, 72, 49}),
        Control(kRadioIntervalStep, K::RadioButton, "步长", {228, 297, 47, 13}),
        Control(kEditStep, K::Edit, "", {284, 296, 71, 13}),
        Frame("直方图", {376, 7, 329, 303}),
        Control(kRadioViewChart, K::RadioButton, "直方图", {391, 20, 40, 12}, kGroupStart),
        Control(kRadioViewTrack, K::RadioButton, "测井道", {437, 20, 40, 12}),
        Control(kRadioViewStatistics, K::RadioButton, "统计", {483, 20, 40, 12}),
        Control(kPictureArea, K::PictureArea, "", {391, 35, 300, 245}, kGrowsBoth),
        Control(kGridStatistics, K::Grid, "", {391, 35, 300, 245}, kGrowsBoth),
        Control(kRadioBeforeCorrection, K::RadioButton, "校正前", {391, 287, 40, 13}, kGroupStart),
        Control(kRadioAfterCorrection, K::RadioButton, "校正后", {437, 287, 40, 13}),
        Control(kCheckDrawLine, K::CheckBox, "折线图", {480, 287, 42, 13}),
        Control(kButtonSuggestedCorrected, K::PushButton, "建议校正井(&J)", {525, 286, 58, 14}),
        Control(kButtonReport, K::PushButton, "导出报告(&P)", {586, 286, 50, 14}),
        Control(kButtonSavePlan, K::PushButton, "保存方案(&L)", {644, 286, 50, 14}),
        Control(kButtonRefresh, K::DefaultPushButton, "刷新(&R)", {389, 315, 50, 14}),
        Control(kButtonAnalyse, K::PushButton, "分析(&A)", {453, 315, 50, 14}),
        Control(kButtonRevise, K::PushButton, "标准化(&S)", {516, 315, 50, 14}),
        Control(kButtonSaveToExcel, K::PushButton, "保存为Xls(&X)", {580, 315, 50, 14}),
        Control(kButtonClose, K::PushButton, "关闭(&C)", {644, 315, 50, 14}),
    };
    return dialog;
}

// A control that differs from the one of the template a dialog is derived from. Frames
// and labels are told apart by their captions.
struct Change {
    int id;
    // Must be set when the id is kStaticControlId, since it is compared as text; with another id
    // it is not looked at.
    const char* caption; // the caption that identifies a frame or label
    const char* newCaption; // null: unchanged
    // Replaces the old rectangle in full, so a change of caption alone still has to repeat the
    // current position and size.
    DialogRect rect;
};

// A change that matches no control is skipped silently, so a mistyped id or caption shows only in
// the dialog. Taking the array by reference lets N be deduced from the table.
template <std::size_t N>
void ApplyChanges(DialogTemplate& dialog, const Change (&changes)[N])
{
    for (const Change& change : changes) {
        for (ControlTemplate& control : dialog.controls) {
            const bool matches = change.id == kStaticControlId
                                     ? control.id == kStaticControlId && control.caption == change.caption
                                     : control.id == change.id;
            if (!matches)
                continue;
            control.rect = change.rect;
            // Changes run in table order, so a frame or label renamed here is known to later
            // entries by its new caption only.
            if (change.newCaption != nullptr)
                control.caption = change.newCaption;
            // One change alters one control: if a caption occurs twice, the later control stays as
            // it was.
            break;
        }
    }
}

// Keeps the histogram dialog's controls and their order; only positions, sizes, the title and the
// caption of the analysis button differ.
DialogTemplate BuildMeanVariance()
{
    DialogTemplate dialog = BuildHistogram();
    dialog.id = kMeanVarianceDialog;
    dialog.title = "曲线标准化-均值方差法";
    // The two lower left frames widen from 202 to 206 and so end at 213. The histogram settings
    // begin at 220 instead of 217 but, at 146 wide instead of 149, still end at 366. The analysis
    // button widens to 60 with its longer caption and ends at 510, short of the next button at
    // 516.
    const Change changes[] = {
        {kStaticControlId, "曲线选择", nullptr, {7, 201, 206, 53}},
        {kStaticControlId, "直方图设置", nullptr, {220, 201, 146, 134}},
        {kCheckMin, nullptr, nullptr, {230, 222, 43, 14}},
        {kCheckMax, nullptr, nullptr, {230, 247, 43, 14}},
        {kRadioIntervalCount, nullptr, nullptr, {230, 271, 43, 13}},
        {kRadioIntervalStep, nullptr, nullptr, {230, 297, 43, 13}},
        {kEditMin, nullptr, nullptr, {289, 223, 58, 13}},
        {kEditMax, nullptr, nullptr, {289, 248, 58, 13}},
        {kComboInterval, nullptr, nullptr, {289, 272, 58, 49}},
        {kEditStep, nullptr, nullptr, {289, 296, 58, 13}},
        {kButtonAnalyse, nullptr, "均值方差分析(&A)", {450, 315, 60, 14}},
        {kButtonSaveToExcel, nullptr, nullptr, {582, 315, 50, 14}},
        {kStaticControlId, "标准层选择方式", nullptr, {7, 259, 206, 76}},
        {kEditThick, nullptr, nullptr, {139, 320, 36, 14}},
        {kStaticControlId, "m", nullptr, {180, 322, 8, 8}},
        {kButtonCalc, nullptr, nullptr, {188, 319, 24, 14}},
    };
    ApplyChanges(dialog, changes);
    return dialog;
}

// The mean-variance dialog with the histogram settings packed closer, making room for the
// two percentile edits below the step.
DialogTemplate BuildTwoPoint()
{
    using K = ControlKind;
    DialogTemplate dialog = BuildMeanVariance();
    dialog.id = kTwoPointDialog;
    dialog.title = "曲线标准化-两点法";
    // The tops of the settings rows go from 222, 247, 271 and 297 to 216, 235, 255 and 274. The
    // step edit then ends at 287, which leaves room for edits at 293 and 312; the lower one ends
    // at 325, inside the frame's 335.
    const Change changes[] = {
        {kCheckMin, nullptr, nullptr, {230, 216, 43, 14}},
        {kEditMin, nullptr, nullptr, {289, 217, 58, 13}},
        {kCheckMax, nullptr, nullptr, {230, 235, 43, 14}},
        {kEditMax, nullptr, nullptr, {289, 236, 58, 13}},
        {kRadioIntervalCount, nullptr, nullptr, {230, 255, 43, 13}},
        {kComboInterval, nullptr, nullptr, {289, 255, 58, 49}},
        {kRadioIntervalStep, nullptr, nullptr, {230, 274, 43, 13}},
        {kEditStep, nullptr, nullptr, {289, 274, 58, 13}},
        {kButtonAnalyse, nullptr, "两点分析(&A)", {450, 315, 60, 14}},
    };
    ApplyChanges(dialog, changes);
    // After the step edit, so that the tab order runs down the settings.
    auto step = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                             [](const ControlTemplate& control) { return control.id == kEditStep; });
    // std::next needs an element to step from, so the step edit must be present in the inherited
    // list. Each label goes in just before its edit, and the frame of the chart follows them.
    dialog.controls.insert(std::next(step), {
                                                Label("低百分位", {230, 295, 43, 8}),
                                                Control(kEditLowPercent, K::Edit, "", {289, 293, 58, 13}),
                                                Label("高百分位", {230, 314, 43, 8}),
                                                Control(kEditHighPercent, K::Edit, "", {289, 312, 58, 13}),
                                            });
    return dialog;
}

// The template made taller by `extra` dialog units, laid out as a resized dialog is:
// the growing controls take the height, what lies below them moves down.
void GiveHeight(DialogTemplate& dialog, int extra)
{
    // With base units of 4 and 8 the usual conversion changes nothing: 338 * 4 / 4 = 338 across
    // and 109 * 8 / 8 = 109 down. The placed rectangles can therefore be stored back as dialog
    // units.
    const DialogBaseUnits identity{4, 8}; // pixels equal dialog units
    const CDialogLayout layout(dialog, identity);
    // The width is passed unchanged, so the room to share out is in height only, even for controls
    // that may grow both ways.
    const std::vector<CRect> placed = layout.Place(CSize{dialog.width, dialog.height + extra});
    // Placed rectangles are matched to controls by index, so the list must keep its order and
    // length after the layout is made.
    for (std::size_t i = 0; i < dialog.controls.size(); ++i)
        dialog.controls[i].rect = {placed[i].left, placed[i].top, placed[i].Width(), placed[i].Height()};
    // Raised last: the size requested above is the old height plus extra, and raising it earlier
    // would count extra twice.
    dialog.height += extra;
}

DialogTemplate BuildTrendSurface()
{
    using K = ControlKind;
    // Written out in full although it uses many of the histogram dialog's control ids, so moving a
    // shared control there does not move it here.
    DialogTemplate dialog = Dialog(kTrendSurfaceDialog, "曲线标准化-趋势面法", 693, 342);
    // These positions belong to a height of 342, before GiveHeight runs at the end; new controls
    // must be placed on that basis too. The step edits of the grid start disabled while those for
    // the counts start enabled, and the refresh button starts disabled as well.
    dialog.controls = {
        // No key wells here: the table selects the wells and their standard layer.
        Frame("标准层选择", {7, 7, 352, 125}),
        Control(kGridWell, K::Grid, "", {14, 17, 338, 109}, kGrowsTall),
        Frame("曲线选择", {7, 133, 133, 71}),
        Label("曲线类型", {14, 149, 39, 14}),
        Control(kComboCurve, K::DropDownList, "", {53, 148, 77, 68}, kSorted),
        Label("结果名称", {14, 175, 38, 14}),
        Control(kEditResultName, K::Edit, "", {53, 173, 77, 14}),
        Frame("标准层选择方式", {150, 133, 207, 71}),
        Label("分层级别选择", {157, 146, 49, 8}),
        Control(kComboLayerGrade, K::DropDownList, "", {221, 144, 48, 66}),
        Control(kRadioLayerStyle, K::RadioButton, "分层", {156, 158, 32, 10}, kGroupStart),
        Control(kRadioStratumStyle, K::RadioButton, "界限点", {156, 173, 40, 10}),
        Control(kRadioStratumThickStyle, K::RadioButton, "界限点+厚度", {156, 190, 61, 10}),
        Control(kRadioWholeLogStyle, K::RadioButton, "全井段", {194, 158, 40, 10}),
        Label("从", {199, 175, 9, 8}),
        Control(kComboStratumStart, K::DropDownList, "", {221, 171, 56, 89}),
        Label("到", {280, 174, 9, 8}),
        Control(kComboStratumEnd, K::DropDownList, "", {292, 171, 56, 102}),
        Control(kComboStratumThickStart, K::DropDownList, "", {221, 189, 48, 90}),
        Label("+", {273, 190, 8, 8}),
        Control(kEditThick, K::Edit, "", {287, 188, 31, 14}),
        Label("m", {322, 189, 8, 8}),
        Control(kButtonCalc, K::PushButton, "应用", {330, 187, 24, 14}),
        Frame("数据提取方法", {7, 205, 133, 43}),
        Control(kRadioValuePeak, K::RadioButton, "峰值", {14, 218, 32, 10}, kGroupStart),
        Control(kRadioValueMean, K::RadioButton, "均值", {14, 235, 32, 10}),
        Label("统计间隔：", {50, 219, 40, 11}),
        Control(kComboInterval, K::DropDownEdit, "", {93, 216, 38, 75}),
        Frame("网格设置", {150, 208, 209, 41}),
        Control(kRadioGridCount, K::RadioButton, "格数：", {157, 217, 34, 13}, kGroupStart),
        Label("横向：", {203, 219, 26, 11}),
        Control(kEditGridCountX, K::Edit, "", {232, 217, 35, 13}),
        Label("纵向：", {282, 219, 26, 11}),
        Control(kEditGridCountY, K::Edit, "", {312, 217, 35, 13}),
        Control(kRadioGridStep, K::RadioButton, "步长", {157, 234, 29, 13}),
        Label("横向：", {203, 237, 26, 11}),
        Control(kEditGridStepX, K::Edit, "", {232, 233, 35, 13}, kDisabled),
        Label("纵向：", {282, 237, 26, 11}),
        Control(kEditGridStepY, K::Edit, "", {312, 234, 35, 13}, kDisabled),
        Frame("趋势分析", {8, 250, 352, 87}),
        Control(kGridDegree, K::Grid, "", {14, 262, 268, 69}), // under the frame's caption
        Control(kButtonAdd, K::PushButton, "增加(&N)", {296, 273, 50, 14}),
        Control(kButtonDelete, K::PushButton, "删除(&D)", {296, 297, 50, 14}),
        Frame("趋势面", {366, 7, 320, 309}),
        Control(kRadioViewChart, K::RadioButton, "趋势面图", {374, 16, 44, 12}, kGroupStart),
        Control(kRadioViewTrack, K::RadioButton, "测井道", {424, 16, 40, 12}),
        Control(kRadioViewStatistics, K::RadioButton, "统计", {470, 16, 40, 12}),
        Control(kPictureArea, K::PictureArea, "", {374, 30, 305, 250}, kGrowsBoth),
        Control(kGridStatistics, K::Grid, "", {374, 30, 305, 250}, kGrowsBoth),
        Control(kButtonReport, K::PushButton, "导出报告(&P)", {374, 290, 50, 14}),
        Control(kRadioTrendSurface, K::RadioButton, "趋势面", {430, 292, 40, 10}, kGroupStart),
        Control(kRadioResidualSurface, K::RadioButton, "残差面", {496, 292, 40, 10}),
        // The wells' residuals, under the surface's radios.
        Control(kRadioBeforeCorrection, K::RadioButton, "校正前", {430, 304, 40, 10}, kGroupStart),
        Control(kRadioAfterCorrection, K::RadioButton, "校正后", {496, 304, 40, 10}),
        Control(kButtonSavePicture, K::PushButton, "导出图片(&I)", {570, 290, 50, 14}),
        Control(kButtonSavePlan, K::PushButton, "保存方案(&L)", {629, 290, 50, 14}),
        Control(kButtonRefresh, K::DefaultPushButton, "刷新(&R)", {374, 321, 50, 14}, kDisabled),
        Control(kButtonAnalyse, K::PushButton, "趋势分析(&A)", {438, 321, 50, 14}),
        Control(kButtonRevise, K::PushButton, "标准化(&S)", {501, 321, 50, 14}),
        Control(kButtonSaveToExcel, K::PushButton, "保存为Xls(&X)", {565, 321, 50, 14}),
        Control(kButtonClose, K::PushButton, "关闭(&C)", {629, 321, 50, 14}),
    };
    // Room for twelve wells in the table.
    constexpr int kTwelveRowsMore = 34;
    // The final height is 342 + 34 = 376. This has to follow the filling of the list, since
    // GiveHeight moves only the controls already in it.
    GiveHeight(dialog, kTwelveRowsMore);
    return dialog;
}

} // namespace

// The static is built on the first call, once even when several threads arrive together, and later
// calls return the same object by reference.
const DialogTemplate& HistogramDialogTemplate()
{
    static const DialogTemplate dialog = BuildHistogram();
    return dialog;
}

const DialogTemplate& MeanVarianceDialogTemplate()
{
    // BuildMeanVariance calls BuildHistogram and not HistogramDialogTemplate, so its changes fall
    // on a list of its own and the kept histogram template stays as built.
    static const DialogTemplate dialog = BuildMeanVariance();
    return dialog;
}

const DialogTemplate& TwoPointDialogTemplate()
{
    static const DialogTemplate dialog = BuildTwoPoint();
    return dialog;
}

const DialogTemplate& TrendSurfaceDialogTemplate()
{
    static const DialogTemplate dialog = BuildTrendSurface();
    return dialog;
}

// The vector holds copies, so a caller may alter them without effect on the templates the
// functions above return. Calling this builds whichever of the four do not exist yet.
std::vector<DialogTemplate> ModuleDialogTemplates()
{
    return {HistogramDialogTemplate(), MeanVarianceDialogTemplate(), TrendSurfaceDialogTemplate(),
            TwoPointDialogTemplate()};
}
