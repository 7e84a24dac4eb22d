/*
 * Runs one set of tests over the dialogs of the four standardization methods, with their
 * differences held in a table of column numbers. Each test opens the dialog on screen, chooses
 * wells with real mouse and keyboard events, and reads the outcome back through the grid, the
 * picture or the well store. The order matters: opening sets the pointers the helpers use, the
 * choice of wells comes before the analysis, and the analysis before the standardization. One test
 * repeats the same choices in a headless toolkit on a fresh copy of the field and expects the same
 * messages and curves.
 */
#include "app/MethodDialogs.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include "charts/LogTrackDraw.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogDriver.h"
#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtGrid.h"
#include "host/ui/Dialog.h"
#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/wells/ProjectFolder.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace apptest {
namespace {

using namespace ResourceId;
using CurveStandardSpace::kTrackResultColour;

// What the tests must know about one method's dialog. The columns are those of the well table,
// counted from 0.
struct MethodLayout {
    Method method;
    const char* title;
    // Takes the stratum name. The tests read the column after it as well, where an empty text
    // means the well has no window.
    int layerColumn;
    int resultColumn; // 校正量, 均值, 校正值 or 低值
    // True when columns 2 and 3 hold the key well and corrected flags. Without them column 2 is
    // the layer itself, so the flag clicks must be left out.
    bool keyWells;
};

// The trend surface table lacks the two flag columns, so its layer stands in column 2 and not in
// 4.
const MethodLayout kLayouts[] = {
    {Method::Histogram, "曲线标准化-直方图法", 4, 7, true},
    {Method::MeanVariance, "曲线标准化-均值方差法", 4, 7, true},
    {Method::TrendSurface, "曲线标准化-趋势面法", 2, 6, false},
    {Method::TwoPoint, "曲线标准化-两点法", 4, 7, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MethodLayout. Failures then show the title and not the raw bytes of the struct.
void PrintTo(const MethodLayout& layout, std::ostream* out)
{
    *out << layout.title;
}

constexpr const char* kGrade = "一级";
constexpr const char* kLayer = "标准层";

// Adds an open method dialog to the main window and field of AppTest. GetParam() selects the
// method, so each helper below works for all the layouts.
class MethodDialogTest : public AppTest, public ::testing::WithParamInterface<MethodLayout> {
protected:
    // Has to come first in a test, because the other helpers dereference window_dialog_. It waits
    // for the window to be exposed so that mouse positions refer to a window that is really shown.
    void OpenOnScreen()
    {
        dialog_ = MakeMethodDialog(GetParam().method, window_->HostWindow());
        ASSERT_TRUE(dialog_->Create());
        window_dialog_ = dynamic_cast<CQtDialogWindow*>(dialog_->Window());
        ASSERT_NE(window_dialog_, nullptr);
        window_dialog_->Widget().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_dialog_->Widget()));
    }

    // Two ways to the same table: this one is the Qt widget for mouse, keys and focus, Grid() the
    // toolkit's interface. Grid() counts the header as row 0, while the Qt model does not, so the
    // first well is row 1 there and row 0 in model().
    CQtGridWidget& Table() { return dynamic_cast<CQtGridWidget&>(*window_dialog_->FindQtControl(kGridWell)->Widget()); }
    IGridCtrl& Grid() { return *dialog_->Grid(kGridWell); }
    void ClickWidget(int id) { QTest::mouseClick(window_dialog_->FindQtControl(id)->Widget(), Qt::LeftButton); }
    void ClickCell(int row, int column)
    {
        // Item views take mouse events on their viewport, so the click is sent there with the
        // centre of the cell's rectangle.
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, Table().CellRect(row, column).center());
    }
    void ClickHeader(int column)
    {
        QHeaderView& header = *Table().horizontalHeader();
        // Aims at the middle of the section as it is scrolled now: a section at 200 that is 60
        // wide is clicked at x = 230.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2));
    }

    // The standard layer for every well, the first two wells as key wells and the
    // others corrected (the trend table selects every well already), by mouse where
    // the user clicks.
    void ChooseWellsOnScreen()
    {
        CQtDialogDriver user(*window_dialog_);
        // The grade comes before the layer, because the strata on offer belong to a grade.
        ASSERT_TRUE(user.SelectEntry(kComboLayerGrade, kGrade));
        ASSERT_TRUE(user.EditCell(kGridWell, 1, GetParam().layerColumn, kLayer));
        if (GetParam().keyWells) {
            // The key wells are ticked before the header is clicked, so the header ticks the
            // corrected flag of the remaining wells.
            ClickCell(1, 2);
            ClickCell(2, 2);
            ClickHeader(3);
        }
    }

    // The same choices and buttons in the headless toolkit.
    static void ChooseWellsAndStandardize(CDialogScript& user)
    {
        // These steps must match ChooseWellsOnScreen(); a difference would make the comparison of
        // the two runs meaningless. The analysis comes first because the standardization works
        // from its result.
        user.SelectEntry(kComboLayerGrade, kGrade);
        user.EditCell(kGridWell, 1, GetParam().layerColumn, kLayer);
        if (GetParam().keyWells) {
            user.ClickCheckCell(kGridWell, 1, 2);
            user.ClickCheckCell(kGridWell, 2, 2);
            user.ClickHeader(kGridWell, 3);
        }
        user.Click(kButtonAnalyse);
        user.Click(kButtonRevise);
    }

    std::unique_ptr<CDialog> dialog_;
    // Not owned: it points to the window of dialog_ and is usable only while that dialog lives.
    CQtDialogWindow* window_dialog_ = nullptr;
};

TEST_P(MethodDialogTest, OpensOverTheFieldWithOneRowPerWell)
{
    OpenOnScreen();
    EXPECT_EQ(window_dialog_->Widget().windowTitle(), FromUtf8(GetParam().title));
    // One row is taken off for the header, which the Qt model in the next check does not count.
    ASSERT_EQ(Grid().GetRowCount() - 1, WellCount());
    ASSERT_EQ(Table().model()->rowCount(), WellCount());
    for (int i = 0; i < WellCount(); ++i)
        EXPECT_EQ(Table().model()->index(i, 0).data().toString(), FromUtf8(WellName(i)));
    EXPECT_FALSE(dialog_->GetDlgItemText(kEditResultName).empty()) << "a result name is proposed";
}

// The keyboard alone: Tab leaves the well table for the next control while the arrows
// move between its cells, and every button has an underlined letter for Alt.
TEST_P(MethodDialogTest, TabLeavesTheTableAndEveryButtonHasAnAltLetter)
{
    OpenOnScreen();
    ChooseWellsOnScreen();
    QWidget& dialog = window_dialog_->Widget();
    dialog.activateWindow();
    // Keyboard focus needs an active window; hasFocus() would be false without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Table().setFocus();
    Table().setCurrentIndex(Table().model()->index(0, 0));
    QTest::keyClick(&Table(), Qt::Key_Down);
    EXPECT_EQ(Table().currentIndex().row(), 1) << "the arrow moves a row down";
    EXPECT_TRUE(Table().hasFocus());
    QTest::keyClick(&Table(), Qt::Key_Tab);
    EXPECT_FALSE(Table().hasFocus()) << "Tab leaves the table";
    // The current cell must survive the loss of focus, so that Tab does not also move within the
    // table.
    EXPECT_EQ(Table().currentIndex().row(), 1);

    // Every push button but the narrow 应用 has its own Alt shortcut.
    std::set<QString> shortcuts;
    int buttons = 0;
    for (const ControlTemplate& control : window_dialog_->Template().controls) {
        // The cast gives null for labels, edits, radio buttons and check boxes, which are skipped.
        const auto* button = dynamic_cast<const QPushButton*>(window_dialog_->FindQtControl(control.id)->Widget());
        if (button == nullptr || control.id == kButtonCalc)
            continue;
        ++buttons;
        const QString shortcut = button->shortcut().toString();
        EXPECT_TRUE(shortcut.startsWith(QStringLiteral("Alt+"))) << control.caption;
        shortcuts.insert(shortcut);
    }
    // A set keeps equal shortcuts once, so two buttons sharing a letter make it smaller than the
    // count: eight buttons with one clash leave seven entries.
    EXPECT_EQ(static_cast<int>(shortcuts.size()), buttons);
}

// The 界限点 boxes show the longest stratum name of the field whole (二级's 标准层上段).
TEST_P(MethodDialogTest, TheStratumRangeBoxesAreWideEnoughForTheLongestName)
{
    OpenOnScreen();
    CQtDialogDriver user(*window_dialog_);
    ASSERT_TRUE(user.SelectEntry(kComboLayerGrade, "二级"));
    for (int id : {kComboStratumStart, kComboStratumEnd}) {
        const auto& box = dynamic_cast<const QComboBox&>(*window_dialog_->FindQtControl(id)->Widget());
        ASSERT_GT(box.count(), 0);
        // Measured in pixels with the box's own font, since the name with the most characters need
        // not be the widest.
        int longest = 0;
        for (int i = 0; i < box.count(); ++i)
            longest = std::max(longest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
        const int arrow = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The arrow and 8 pixels are taken off the width: a box of 150 with an arrow of 16 leaves
        // 126 for the text.
        EXPECT_GE(box.width() - arrow - 8, longest) << id;
    }
}

// Space on the 被校正井 column over a selection that holds key wells ticks the others and
// leaves the key wells as they were.
TEST_P(MethodDialogTest, SpaceOverASelectionLeavesTheKeyWellsAlone)
{
    if (!GetParam().keyWells)
        GTEST_SKIP() << "no key wells in this table";
    OpenOnScreen();
    ChooseWellsOnScreen();
    // ChooseWellsOnScreen() has already clicked this header once, so a second click takes the
    // ticks away again.
    ClickHeader(3); // every corrected flag off
    for (int row = 3; row <= 4; ++row)
        ASSERT_NE(Grid().GetItemText(row, 3), kGridTrue) << row;
    ClickCell(1, 0);
    // The shift click extends the selection from row 1 to row 4. It lands in column 3 because
    // Space is meant for the corrected flag.
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::ShiftModifier, Table().CellRect(4, 3).center());
    ASSERT_EQ(Table().SelectedRows(), (std::vector<int>{1, 2, 3, 4}));
    QTest::keyClick(Table().viewport(), Qt::Key_Space);
    // Rows 1 and 2 are the key wells; a well cannot be a key well and a corrected one at once.
    for (int row : {1, 2}) {
        EXPECT_EQ(Grid().GetItemText(row, 2), kGridTrue) << "key well " << row << " stays a key well";
        EXPECT_NE(Grid().GetItemText(row, 3), kGridTrue) << row;
    }
    for (int row : {3, 4})
        EXPECT_EQ(Grid().GetItemText(row, 3), kGridTrue) << row;
}

TEST_P(MethodDialogTest, FlagsClickedInTheTableAndTheAnalysisFillTheResultColumn)
{
    OpenOnScreen();
    ChooseWellsOnScreen();
    if (GetParam().keyWells) {
        EXPECT_EQ(Grid().GetItemText(1, 2), kGridTrue);
        EXPECT_EQ(Grid().GetItemText(3, 2), "");
        EXPECT_EQ(Grid().GetItemText(3, 3), kGridTrue);
    }
    ClickWidget(kButtonAnalyse);

    int filled = 0;
    for (int row = 1; row < Grid().GetRowCount(); ++row) {
        const bool hasWindow = !Grid().GetItemText(row, GetParam().layerColumn + 1).empty();
        const std::string result = Grid().GetItemText(row, GetParam().resultColumn);
        // Rows 1 and 2 are left out because key wells may have no result, and a well without a
        // window has nothing to compute from.
        if (hasWindow && row > 2) {
            EXPECT_FALSE(result.empty()) << "row " << row;
        }
        filled += result.empty() ? 0 : 1;
    }
    // Guards against a table where hardly any well has a window, which the loop alone would
    // accept. With nine wells, 9 / 2 is 4, so five results are needed.
    EXPECT_GT(filled, WellCount() / 2);

    // The chart or map shows something besides the white background and the frame.
    auto& area = dynamic_cast<CQtPictureWidget&>(*window_dialog_->FindQtControl(kPictureArea)->Widget());
    ASSERT_TRUE(WaitFor([&] { return !area.Picture().isNull(); }));
    window_dialog_->PaintNow();
    const QImage picture = area.Picture();
    // Looks at every third pixel both ways, about one in nine. White, grey and black have no
    // saturation, so the background and a plain frame add nothing.
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            const QColor pixel = picture.pixelColor(x, y);
            coloured += pixel.saturation() > 60 ? 1 : 0;
        }
    EXPECT_GT(coloured, 100);
}

// A click on 校正后 shows another picture of the same analysis, one on 校正前 the first again.
TEST_P(MethodDialogTest, CorrectionViewRadiosSwitchThePicture)
{
    OpenOnScreen();
    ChooseWellsOnScreen();
    ClickWidget(kButtonAnalyse);
    auto& area = dynamic_cast<CQtPictureWidget&>(*window_dialog_->FindQtControl(kPictureArea)->Widget());
    // Paints at once and returns the picture as a value, so a later repaint does not alter an
    // image already kept for comparison.
    const auto shown = [&] {
        window_dialog_->PaintNow();
        return area.Picture();
    };
    const QImage before = shown();
    ASSERT_FALSE(before.isNull());
    ClickWidget(kRadioAfterCorrection);
    EXPECT_TRUE(dialog_->IsDlgButtonChecked(kRadioAfterCorrection));
    const QImage after = shown();
    // With equal sizes, the difference found next must lie in the pixels.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    ClickWidget(kRadioBeforeCorrection);
    EXPECT_EQ(shown(), before);
}

TEST_P(MethodDialogTest, ClickingARowDrawsItsTrackAndTheStatisticsViewShowsTheTable)
{
    OpenOnScreen();
    ChooseWellsOnScreen();
    ClickWidget(kButtonAnalyse);
    // The track view is chosen before the row is clicked, so the click itself has to bring up that
    // well's track.
    ClickWidget(kRadioViewTrack);
    ClickCell(3, 0);
    EXPECT_EQ(Grid().GetSelectedRow(), 3);
    auto& area = dynamic_cast<CQtPictureWidget&>(*window_dialog_->FindQtControl(kPictureArea)->Widget());
    window_dialog_->PaintNow();
    // The corrected well's result curve in the track's red.
    const QImage picture = area.Picture();
    // Counts exact matches only; pixels blended with the background at the edge of the line are
    // not included.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixel(x, y) == qRgb(RedOf(kTrackResultColour), GreenOf(kTrackResultColour),
                                               BlueOf(kTrackResultColour))
                       ? 1
                       : 0;
    EXPECT_GT(red, 50);

    ClickWidget(kRadioViewStatistics);
    QWidget* table = window_dialog_->FindQtControl(kGridStatistics)->Widget();
    // The statistics table and the picture take turns: showing one hides the other, and the chart
    // button brings the picture back.
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(area.isVisible());
    EXPECT_EQ(dialog_->Grid(kGridStatistics)->GetItemText(0, 0), "井名");
    EXPECT_GT(dialog_->Grid(kGridStatistics)->GetRowCount(), 3);
    ClickWidget(kRadioViewChart);
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(area.isVisible());
}

TEST_P(MethodDialogTest, StandardizationWritesTheCurveTheHeadlessRunWrites)
{
    OpenOnScreen();
    ChooseWellsOnScreen();
    ClickWidget(kButtonAnalyse);
    // Read before the dialog closes; the name is needed later to find the written curve in the
    // other stores.
    const std::string resultName = dialog_->GetDlgItemText(kEditResultName);
    std::vector<std::string> shown; // what 标准化 said, to compare with the headless run
    {
        CMessageBoxAnswer summary(QMessageBox::Ok);
        ClickWidget(kButtonRevise);
        ASSERT_TRUE(summary.Answered());
        shown.push_back(ToUtf8(summary.WholeText()));
        EXPECT_NE(shown.back().find("口井已写入"), std::string::npos) << shown.back();
    }
    ClickWidget(kButtonClose);
    EXPECT_FALSE(dialog_->IsOpen());
    const auto onScreen = CurveOfEveryWell(resultName);
    ASSERT_GT(onScreen.size(), 2u);

    // What was written is in the project folder.
    ProjectOpenResult reread = OpenProjectFolder(field_->Folder());
    ASSERT_NE(reread.store, nullptr);
    // CurveOfEveryWell() reads the installed store, so installing the reread project makes the
    // next check see what is on disk and not what the dialog left in memory.
    CWellDataManager::Install(std::move(reread.store));
    EXPECT_EQ(CurveOfEveryWell(resultName), onScreen);

    // A fresh copy, since the first field already contains the result curve. The suffix keeps its
    // name apart from one built from the test name alone.
    CFieldCopy other(TestName() + "-headless");
    ProjectOpenResult headlessField = OpenProjectFolder(other.Folder());
    ASSERT_NE(headlessField.store, nullptr);
    CWellDataManager::Install(std::move(headlessField.store));
    CHeadlessToolkit headless(chain_);
    std::unique_ptr<CDialog> batch = MakeMethodDialog(GetParam().method, headless.Desktop());
    ASSERT_TRUE(batch->Create());
    CDialogScript user = CDialogScript::Of(*batch);
    ChooseWellsAndStandardize(user);
    // The same wells written and the same ones listed as not written, in the same words.
    std::vector<std::string> headlessShown;
    for (const ShownMessage& message : headless.Messages())
        headlessShown.push_back(message.text);
    // Texts, number and order must agree, so an additional message in the headless run fails here
    // as well.
    EXPECT_EQ(headlessShown, shown);
    EXPECT_EQ(CurveOfEveryWell(resultName), onScreen);
}

// Test names may hold only ASCII letters, digits and underscores, which rules out the Chinese
// titles with their hyphens. The two-point case leaves the switch, so the function ends in a
// return on every path.
std::string MethodName(const ::testing::TestParamInfo<MethodLayout>& info)
{
    switch (info.param.method) {
    case Method::Histogram:
        return "Histogram";
    case Method::MeanVariance:
        return "MeanVariance";
    case Method::TrendSurface:
        return "TrendSurface";
    case Method::TwoPoint:
        break;
    }
    return "TwoPoint";
}

// Each test above runs once per layout, under names such as
// Methods/MethodDialogTest.CorrectionViewRadiosSwitchThePicture/Histogram.
INSTANTIATE_TEST_SUITE_P(Methods, MethodDialogTest, ::testing::ValuesIn(kLayouts), MethodName);

} // namespace
} // namespace apptest
