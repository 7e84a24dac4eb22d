/*
 * Drives the Qt toolkit the way a user would, with real clicks and keys on shown windows, and
 * checks what the host's dialog, grid and control interfaces report. A probe dialog on the
 * histogram template records the events and notifications its window sends. QtToolkitTest sets up
 * the toolkit and a parent window, and QtGridTest adds a shown dialog whose well table is rebuilt
 * with one column of each kind. Modal dialogs block their caller, so their answers are always
 * created before the action that opens them. Progress windows are tested with a clock variable the
 * test moves by hand.
 */
#include "host/qt/QtToolkit.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/ProcessProgress.h"
#include "host/draw/PictureMaker.h"
#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtFrozenColumn.h"
#include "host/qt/QtGrid.h"
#include "host/qt/QtMessageBox.h"
#include "host/qt/QtProgressWindow.h"
#include "host/text/Language.h"
#include "host/ui/Dialog.h"
#include "host/ui/HeadlessControls.h"
#include "host/ui/ResourceChain.h"
#include "resources/DialogTemplates.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace {

using namespace ResourceId;

const RgbColour kRed = MakeRgb(255, 0, 0);

// A dialog on the histogram template that records what its window reports.
class CProbeDialog final : public CDialog {
public:
    // Listens to three kinds of event on the template's controls. The cancel button is left out,
    // so a cancel does not appear in events and shows instead in the dialog being closed.
    explicit CProbeDialog(IWindow* parent) : CDialog(kHistogramDialog, parent)
    {
        for (const auto& control : HistogramDialogTemplate().controls) {
            if (control.id == kStaticControlId || control.id == kIdCancel)
                continue;
            for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::SelectionChanged, ControlEvent::EditChanged})
                Connect(control.id, event, [this, id = control.id, event] { events.emplace_back(id, event); });
        }
    }

    // Control id and event, in the order they arrived.
    std::vector<std::pair<int, ControlEvent>> events;
    std::vector<CGridNotification> notifications; // besides the selection's
    std::vector<int> selectedRows;                // one per selection-changed notification
    std::function<void(CProbeDialog&)> paint;
    int paints = 0;

protected:
    bool OnNotify(const CGridNotification& notification) override
    {
        // Selection changes are kept apart because nearly every click in the grid can cause one;
        // the tests can then compare the remaining notifications exactly.
        if (notification.code == kGridNotifySelectionChanged)
            selectedRows.push_back(notification.row);
        else
            notifications.push_back(notification);
        return true;
    }
    void OnPaint() override
    {
        // Counted even without a paint function, so a test can wait for a repaint by watching the
        // number.
        ++paints;
        if (paint)
            paint(*this);
    }
};

class QtToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        StartCurveStdModule(chain_);
        // Toolkit, host widget and parent window build on one another in this order. As members
        // they are destroyed in reverse, so none outlives what it refers to.
        toolkit_ = std::make_unique<CQtToolkit>(chain_);
        host_ = std::make_unique<QWidget>();
        parent_ = std::make_unique<CQtWindow>(*toolkit_, *host_);
    }

    // The dialog opened and shown on screen, as the user sees it.
    CQtDialogWindow& Show(CDialog& dialog)
    {
        // Checked with EXPECT, because the ASSERT macros return without a value and cannot be used
        // in a function that returns a reference. The dialog must stay alive as long as the
        // returned window is used.
        EXPECT_TRUE(dialog.Create());
        auto& window = dynamic_cast<CQtDialogWindow&>(*dialog.Window());
        window.Widget().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window.Widget()));
        return window;
    }

    template <class Widget>
    static Widget& WidgetOf(CQtDialogWindow& window, int id)
    {
        // A widget of another type makes the cast throw, which fails the test. The id must belong
        // to a control of the window.
        return dynamic_cast<Widget&>(*window.FindQtControl(id)->Widget());
    }

    CResourceChain chain_;
    std::unique_ptr<CQtToolkit> toolkit_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<CQtWindow> parent_;
};

TEST_F(QtToolkitTest, DialogIsBuiltFromItsTemplateInTheFontsDialogUnits)
{
    CProbeDialog dialog(parent_.get());
    ASSERT_TRUE(dialog.Create());
    auto& window = dynamic_cast<CQtDialogWindow&>(*dialog.Window());
    const DialogTemplate& layout = HistogramDialogTemplate();

    EXPECT_EQ(window.Widget().windowTitle(), QStringLiteral("曲线标准化-直方图法"));
    EXPECT_EQ(QFontInfo(window.Widget().font()).family(), QStringLiteral("Noto Sans CJK SC"));
    const DialogBaseUnits base = window.BaseUnits();
    // The vertical base unit is the height of the dialog's own font, so another font changes the
    // size of the whole dialog.
    EXPECT_EQ(base.y, QFontMetrics(window.Widget().font()).height());
    const CSize size = DialogUnitsToPixels(layout.width, layout.height, base);
    EXPECT_EQ(window.Widget().size(), QSize(size.cx, size.cy));

    for (const auto& control : layout.controls) {
        if (control.id == kStaticControlId)
            continue;
        SCOPED_TRACE(control.id);
        const QWidget& widget = *window.FindQtControl(control.id)->Widget();
        const CRect pixels = DialogUnitsToPixels(control.rect, base);
        EXPECT_EQ(widget.pos(), QPoint(pixels.left, pixels.top));
        EXPECT_EQ(widget.width(), pixels.Width());
        // A drop-down box is exempt from the height check, as its template height includes the
        // open list while the widget has the height of the closed box.
        if (dynamic_cast<const QComboBox*>(&widget) == nullptr) {
            EXPECT_EQ(widget.height(), pixels.Height());
        }
    }
    EXPECT_EQ(WidgetOf<QPushButton>(window, kButtonRevise).text(), QStringLiteral("标准化(&S)"));
    EXPECT_TRUE(WidgetOf<QPushButton>(window, kButtonRefresh).isDefault());
    EXPECT_EQ(WidgetOf<QCheckBox>(window, kCheckDrawLine).text(), QStringLiteral("折线图"));
    EXPECT_FALSE(WidgetOf<QComboBox>(window, kComboCurve).isEditable());
    EXPECT_TRUE(WidgetOf<QComboBox>(window, kComboInterval).isEditable());
    EXPECT_NE(dialog.Grid(kGridWell), nullptr);
    EXPECT_NE(dialog.PictureArea(kPictureArea), nullptr);
    EXPECT_EQ(dialog.GetDlgItemText(kStaticControlId), "关键井标准层选择");
}

TEST_F(QtToolkitTest, ItsPictureMakerPaintsAPngQtReadsBackAtTheSizeAsked)
{
    IPictureMaker* pictures = toolkit_->PictureMaker();
    ASSERT_NE(pictures, nullptr);
    std::string png;
    std::string error;
    ASSERT_TRUE(pictures->Png(30, 20, [](IDeviceContext& dc) { dc.FillSolidRect({0, 0, 10, 10}, MakeRgb(200, 30, 30)); },
                              png, error))
        << error;
    QImage image;
    // The string holds raw PNG bytes that may contain zeros, so its size is passed along with the
    // pointer.
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(image.size(), QSize(30, 20));
    // The mask removes the alpha byte, so just the three colour values are compared.
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, qRgb(200, 30, 30) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu) << "white where nothing was drawn";
    // A width of zero is refused with a message instead of giving an empty picture.
    EXPECT_FALSE(pictures->Png(0, 20, [](IDeviceContext&) {}, png, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(QtToolkitTest, ClickingARadioChecksItInItsTemplateGroupOnly)
{
    CProbeDialog dialog(parent_.get());
    auto& window = Show(dialog);
    // One button in each of two groups is checked first, so the click can be seen to clear its own
    // group and leave the other.
    dialog.CheckDlgButton(kRadioLayerStyle, true);
    dialog.CheckDlgButton(kRadioIntervalCount, true);

    QTest::mouseClick(&WidgetOf<QRadioButton>(window, kRadioStratumStyle), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioStratumStyle));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kRadioLayerStyle));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioIntervalCount)) << "another group";
    ASSERT_FALSE(dialog.events.empty());
    EXPECT_EQ(dialog.events.back(), std::make_pair(kRadioStratumStyle, ControlEvent::Clicked));

    // A second click leaves it checked; checking from code leaves the group alone.
    QTest::mouseClick(&WidgetOf<QRadioButton>(window, kRadioStratumStyle), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioStratumStyle));
    // Checking from code does not clear the rest of the group: now two buttons of one group are
    // checked. Code that sets a radio button has to clear the others itself.
    dialog.CheckDlgButton(kRadioIntervalStep, true);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kRadioIntervalCount));
}

TEST_F(QtToolkitTest, EnterClicksTheDefaultButtonAndEscapeCancels)
{
    CProbeDialog dialog(parent_.get());
    auto& window = Show(dialog);
    // The key goes to the dialog window and not to the button, so it is the dialog that finds its
    // default button.
    QTest::keyClick(&window.Widget(), Qt::Key_Return);
    ASSERT_FALSE(dialog.events.empty());
    EXPECT_EQ(dialog.events.back(), std::make_pair(kButtonRefresh, ControlEvent::Clicked));
    EXPECT_TRUE(dialog.IsOpen());

    // Also from the edit of a drop-down box, with the typed text left for the refresh.
    IComboBox& interval = *dialog.ComboBox(kComboInterval);
    // The entry matches the text typed next, to show that Enter does not select it.
    interval.AddString("20");
    QLineEdit& typed = *WidgetOf<QComboBox>(window, kComboInterval).lineEdit();
    QTest::keyClicks(&typed, "20");
    // Typing has already sent edit events; clearing them lets the next check demand exactly one
    // event.
    dialog.events.clear();
    QTest::keyClick(&typed, Qt::Key_Return);
    EXPECT_EQ(dialog.events, (std::vector{std::make_pair(kButtonRefresh, ControlEvent::Clicked)}));
    // The box has the text 20 but no selected entry, although an equal entry exists. A handler
    // must therefore read the text and not rely on the selection.
    EXPECT_EQ(interval.GetCurSel(), kComboNoEntry);
    EXPECT_EQ(interval.GetText(), "20");

    QTest::keyClick(&window.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.IsOpen());
    // The window object outlives its closing, so its result can still be read.
    EXPECT_EQ(window.Result(), kIdCancel);
}

// While a pass shows its progress window, nothing the events bring starts a handler of
// the dialog or closes it.
TEST_F(QtToolkitTest, ADialogTakesNoEventsUnderARunningPass)
{
    CProbeDialog dialog(parent_.get());
    auto& window = Show(dialog);
    CQtProgressWindow progress;
    // The pass is not handed the window; it finds it through this object, which has to exist
    // before the pass steps.
    ScopedProcessDialog installed(&progress);
    std::uint32_t now = 1000;
    // The pass takes its time from this function, so moving the variable stands for waiting.
    CurveStandardSpace::CProcessProgress pass([&now] { return now; });
    pass.SetMaxValue(10);
    // One millisecond past the 300 that a pass may run without a window; step 1 of 10 is still in
    // its first half.
    now += 301;
    pass.StepTo(1);
    ASSERT_TRUE(CQtProgressWindow::AnyOpen());

    // click() works from code even where a modal window would hold back the mouse, so it is the
    // dialog itself that has to turn the event down.
    WidgetOf<QPushButton>(window, kButtonAnalyse).click();
    QTest::keyClick(&window.Widget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_TRUE(dialog.IsOpen());

    pass.Close();
    WidgetOf<QPushButton>(window, kButtonAnalyse).click();
    // Exactly one event: the earlier click was dropped and not kept for after the pass.
    EXPECT_EQ(dialog.events, (std::vector{std::make_pair(kButtonAnalyse, ControlEvent::Clicked)}));
}

TEST_F(QtToolkitTest, ModalRunEndsWithTheButtonThatClosedIt)
{
    CProbeDialog dialog(parent_.get());
    // Must exist before DoModal(), which does not return until the dialog is closed; the answer
    // runs from a timer meanwhile.
    CModalAnswer close([](QWidget& modal) {
        for (auto* button : modal.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("关闭(&C)"))
                button->click();
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_TRUE(close.Answered());
    // After a modal run the dialog has no window any more, so the result comes from DoModal() and
    // not from the window.
    EXPECT_EQ(dialog.Window(), nullptr);
}

// Drop-down boxes: the same steps on a headless and a widget box give the same entries,
// selection and text.
TEST_F(QtToolkitTest, DropDownBoxesFollowTheHeadlessRules)
{
    // Everything a caller can see of a box after a step, together with the step's return value.
    // The defaulted comparison covers all four members.
    struct Snapshot {
        std::vector<std::string> entries;
        int selection;
        std::string text;
        int result;
        bool operator==(const Snapshot&) const = default;
    };
    // The steps run in this order on the same box, so each starts from what the earlier ones left.
    // Among them are adding an entry while another is selected, searching in the other letter
    // case, deleting the selected entry, and selecting index 99, which does not exist.
    const std::vector<std::function<int(IComboBox&)>> steps = {
        [](IComboBox& box) { return box.AddString("b"); },
        [](IComboBox& box) { return box.AddString("A"); },
        [](IComboBox& box) { return box.AddString("c"); },
        [](IComboBox& box) { return box.SetCurSel(1); },
        [](IComboBox& box) { return box.AddString("a0"); },
        [](IComboBox& box) { return box.FindString("B"); },
        [](IComboBox& box) { return box.FindStringExact("C"); },
        [](IComboBox& box) { return box.DeleteString(box.GetCurSel()); },
        [](IComboBox& box) { box.SetText("C"); return box.GetCurSel(); },
        [](IComboBox& box) { return box.DeleteString(0); },
        [](IComboBox& box) { return box.SetCurSel(99); },
        [](IComboBox& box) { box.ResetContent(); return box.GetCount(); },
    };
    // Two kinds of box, sorted and unsorted, make four runs of the same twelve steps.
    for (const ControlKind kind : {ControlKind::DropDownList, ControlKind::DropDownEdit}) {
        for (const bool sorted : {false, true}) {
            SCOPED_TRACE(testing::Message() << "editable " << (kind == ControlKind::DropDownEdit) << " sorted " << sorted);
            const ControlTemplate control{.id = 7, .kind = kind, .caption = "", .rect = {0, 0, 50, 12}, .sorted = sorted, .grows = {}};
            // The expected values come from the headless box and are not written down here, so a
            // change to its rules changes what is asked of the Qt box.
            CHeadlessComboBox headless(control, CRect{0, 0, 50, 12});
            QWidget owner;
            // The owner widget deletes the box. The wrapper is declared after the owner and goes
            // first, so it never holds a deleted widget.
            auto* widget = new QComboBox(&owner);
            widget->setEditable(kind == ControlKind::DropDownEdit);
            CQtComboBox qt(control, widget);
            auto snapshot = [](IComboBox& box, int result) {
                std::vector<std::string> entries;
                for (int i = 0; i < box.GetCount(); ++i)
                    entries.push_back(box.GetLBText(i));
                return Snapshot{entries, box.GetCurSel(), box.GetText(), result};
            };
            for (std::size_t i = 0; i < steps.size(); ++i) {
                SCOPED_TRACE(i);
                // Each step runs once on each box, and the states are compared at once, so the
                // trace number names the first step at which they part.
                const int expected = steps[i](headless);
                const int got = steps[i](qt);
                EXPECT_EQ(snapshot(qt, got), snapshot(headless, expected));
            }
        }
    }
}

// The well table with one column of each kind, as the dialogs build theirs.
class QtGridTest : public QtToolkitTest {
protected:
    void SetUp() override
    {
        QtToolkitTest::SetUp();
        dialog_ = std::make_unique<CProbeDialog>(parent_.get());
        window_ = &Show(*dialog_);
        grid_ = dialog_->Grid(kGridWell);
        // Removes the columns the dialog came with, so the indexes in the tests depend on the
        // lines below alone.
        grid_->DeleteAllItems();
        // Row 0 is the header. The rows inserted below therefore get grid rows 1 and 2.
        grid_->SetFixedRowCount(1);
        // With this set a click selects a whole row, and Shift and Ctrl clicks can still gather
        // several rows.
        grid_->SetSingleRowSelection(true);
        grid_->SetRowResize(false);
        // Position -1 appends, which gives the columns the indexes 0 to 4: name, colour, check,
        // list, number.
        grid_->InsertColumn("井名", kGridHeadingCentred, -1, GridCellKind::Fixed);
        grid_->InsertColumn("井颜色", kGridHeadingCentred, -1, GridCellKind::Colour);
        grid_->InsertColumn("关键井", kGridHeadingCentred, -1, GridCellKind::Check);
        grid_->InsertColumn("标准层", kGridHeadingCentred, -1, GridCellKind::List, {"标准层", "砂层"});
        grid_->InsertColumn("起始深度", kGridHeadingCentred, -1, GridCellKind::Number);
        grid_->InsertRow("W1");
        grid_->InsertRow("井2");
        table_ = &WidgetOf<CQtGridWidget>(*window_, kGridWell);
    }

    // Takes a grid row, in which the header counts as row 0.
    QPoint CellCentre(int row, int column) const { return table_->CellRect(row, column).center(); }
    // What the table shows at a table row and column, and in its header.
    const QAbstractItemModel& Shown() const { return *table_->model(); }
    // Takes a table row, in which the header does not count: with one fixed row, grid row 2 is
    // table row 1. Many tests use both counts side by side.
    QString ShownText(int tableRow, int column) const { return Shown().index(tableRow, column).data().toString(); }
    Qt::ItemFlags ShownFlags(int tableRow, int column) const { return Shown().flags(Shown().index(tableRow, column)); }
    QString Heading(int column) const { return Shown().headerData(column, Qt::Horizontal).toString(); }
    // The events of a real double click; QTest's alone sends only the second press.
    void DoubleClick(int row, int column)
    {
        // The cells are drawn on the viewport, so mouse events have to be sent there and not to
        // the table widget itself.
        QWidget* viewport = table_->viewport();
        const QPoint at = CellCentre(row, column);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    CGridNotification EndEdit(int row, int column, bool ofSelection = false) const
    {
        // The last field tells an edit made to a whole selection, as by the space key, from an
        // edit of a single cell.
        return {kGridWell, kGridNotifyEndEdit, row, column, ofSelection};
    }
    std::vector<CGridNotification>& Notifications() { return dialog_->notifications; }

    // The dialog owns the window, and the three plain pointers below are valid while it lives. It
    // is destroyed before the toolkit, which is a member of the base class.
    std::unique_ptr<CProbeDialog> dialog_;
    CQtDialogWindow* window_ = nullptr;
    IGridCtrl* grid_ = nullptr;
    CQtGridWidget* table_ = nullptr;
};

TEST_F(QtGridTest, ClickingAnotherRowSelectsItAndTellsTheDialogButSettingItFromCodeDoesNot)
{
    EXPECT_EQ(grid_->GetSelectedRow(), -1);
    // Grid row 2 is the second well; the first click both selects it and is reported.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_EQ(grid_->GetSelectedRow(), 2);
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(dialog_->selectedRows, std::vector<int>{2}) << "another cell of the same row is no new selection";

    grid_->SetSelectedRow(1);
    EXPECT_EQ(grid_->GetSelectedRow(), 1);
    grid_->SetSelectedRow(0); // the header row
    EXPECT_EQ(grid_->GetSelectedRow(), -1);
    // Still the single entry from the click: neither selecting row 1 from code nor clearing the
    // selection was reported.
    EXPECT_EQ(dialog_->selectedRows, std::vector<int>{2});
}

TEST_F(QtGridTest, ShowsTheModelWithTheFirstFixedRowAsHeader)
{
    EXPECT_EQ(grid_->GetRowCount(), 3);
    // Three grid rows show as two, because the first fixed row has become the horizontal header.
    EXPECT_EQ(Shown().rowCount(), 2);
    EXPECT_EQ(Heading(2), QStringLiteral("关键井"));
    EXPECT_EQ(ShownText(1, 0), QStringLiteral("井2"));
    EXPECT_EQ(table_->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table_->columnWidth(4), kGridDefaultColumnWidth);
    // The name column is fixed and the depth column holds numbers, so editing is allowed in one
    // and not in the other.
    EXPECT_FALSE(ShownFlags(0, 0).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(ShownFlags(0, 4).testFlag(Qt::ItemIsEditable));

    // Writing to row 0 changes a heading, while row 2 changes table row 1.
    grid_->SetItemText(0, 2, "选择");
    grid_->SetItemText(2, 4, "1500");
    EXPECT_EQ(Heading(2), QStringLiteral("选择"));
    EXPECT_EQ(ShownText(1, 4), QStringLiteral("1500"));
    EXPECT_TRUE(grid_->DeleteRow(1));
    // Deleting grid row 1 moves the second well up to table row 0.
    EXPECT_EQ(ShownText(0, 0), QStringLiteral("井2"));
}

// Every change the dialogs make reaches the view through the model's announcements (a
// model tester checks each against the model), and a column keeps the delegate of its
// kind wherever inserting moves it.
TEST_F(QtGridTest, ChangesReachTheViewAndColumnsKeepTheirKindsDelegate)
{
    // The tester listens from here on and ends the process at the first announcement that does not
    // match the model, so it is created before the changes.
    QAbstractItemModelTester tester(table_->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A column at the front moves the others by one: the old check column is now 3 and the number
    // column 5.
    EXPECT_EQ(grid_->InsertColumn("选择", kGridHeadingCentred, 0, GridCellKind::Check), 0);
    EXPECT_EQ(Heading(0), QStringLiteral("选择"));
    EXPECT_EQ(Heading(1), QStringLiteral("井名"));
    EXPECT_EQ(table_->columnWidth(5), kGridDefaultColumnWidth);
    EXPECT_TRUE(grid_->SetColumnWidth(5, 90));
    EXPECT_EQ(table_->columnWidth(5), 90);

    // One click in the new check column and one in the moved one; both must toggle, which shows
    // that the delegates moved with their columns.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
    EXPECT_EQ(grid_->GetItemText(2, 0), kGridTrue);
    EXPECT_EQ(grid_->GetItemText(2, 3), kGridTrue);
    EXPECT_EQ(Notifications(), (std::vector<CGridNotification>{EndEdit(2, 0), EndEdit(2, 3)}));
    EXPECT_FALSE(ShownFlags(0, 1).testFlag(Qt::ItemIsEditable)) << "the well names moved to column 1";
    EXPECT_TRUE(ShownFlags(0, 5).testFlag(Qt::ItemIsEditable));

    EXPECT_TRUE(grid_->SetItemBkColour(2, 2, MakeRgb(1, 2, 3)));
    // The colour was set on grid row 2 and is read from table row 1.
    EXPECT_EQ(Shown().index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(1, 2, 3));
    EXPECT_TRUE(grid_->SetColumnDataType(5, GridCellKind::Fixed));
    EXPECT_FALSE(ShownFlags(0, 5).testFlag(Qt::ItemIsEditable));

    EXPECT_EQ(grid_->InsertRow("W0", 1), 1);
    // The text of a new row goes to column 0, which is now a check column, so it is read through
    // the edit role.
    EXPECT_EQ(Shown().index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("W0"));
    EXPECT_EQ(grid_->InsertRow("新表头", 0), 0) << "a row above the header becomes the header";
    EXPECT_EQ(Heading(0), QStringLiteral("新表头"));
    // Five grid rows now exist: the new header, the old one, W0, W1 and the second well. The last
    // four show as rows.
    EXPECT_EQ(Shown().rowCount(), 4);
    EXPECT_TRUE(grid_->DeleteRow(0));
    // Deleting the header does not promote the next row; the number of fixed rows drops to 0 and
    // the table has no header.
    EXPECT_EQ(grid_->GetFixedRowCount(), 0);
    // isVisibleTo() asks whether the header itself is hidden, whether or not the dialog is on the
    // screen.
    EXPECT_FALSE(table_->horizontalHeader()->isVisibleTo(table_));
    EXPECT_EQ(ShownText(0, 1), QStringLiteral("井名")) << "without fixed rows the old header is a row";
    // The same number as before the deletion, since the lost row was the header and all four
    // remaining rows were shown already.
    EXPECT_EQ(Shown().rowCount(), 4);

    grid_->DeleteAllItems();
    EXPECT_EQ(Shown().rowCount(), 0);
    EXPECT_EQ(Shown().columnCount(), 0);
    grid_->InsertColumn("A");
    // Two fixed rows, but the table has one header: the first fills it and the second becomes an
    // ordinary row of the view.
    grid_->SetFixedRowCount(2);
    EXPECT_TRUE(table_->horizontalHeader()->isVisibleTo(table_));
    EXPECT_EQ(Shown().rowCount(), 1) << "the second fixed row shows as a row";
    grid_->SetSingleRowSelection(false);
    EXPECT_EQ(table_->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(QtGridTest, ClickingACheckCellTogglesItAndEndsTheEdit)
{
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(grid_->GetItemText(1, 2), kGridTrue);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications().back(), EndEdit(1, 2));

    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(grid_->GetItemText(1, 2), kGridFalse);
    // The clicks left the focus on this cell, so the space key toggles it for the third time.
    QTest::keyClick(table_->viewport(), Qt::Key_Space);
    EXPECT_EQ(grid_->GetItemText(1, 2), kGridTrue);
    // One notification per toggle, two by mouse and one by key.
    EXPECT_EQ(Notifications().size(), 3u);
}

TEST_F(QtGridTest, ClickingAHeaderReportsRowZeroAndTheColumn)
{
    QHeaderView& header = *table_->horizontalHeader();
    // The middle of column 3 in the header's own coordinates; sectionViewportPosition() allows for
    // scrolling.
    const QPoint centre(header.sectionViewportPosition(3) + header.sectionSize(3) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(Notifications().size(), 1u);
    // Row 0 stands for the header, the same number the grid uses for it.
    EXPECT_EQ(Notifications().back(), (CGridNotification{kGridWell, kGridNotifyHeaderClick, 0, 3}));
}

TEST_F(QtGridTest, NumberAndListCellsEditThroughTheirEditors)
{
    DoubleClick(2, 4);
    // An open editor is a child of the viewport and can be found there by its type.
    auto* edit = table_->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "1523.5");
    QTest::keyClick(edit, Qt::Key_Return); // commits from the event loop
    // The commit comes later from the event loop, so the text is not read until the notification
    // is there.
    EXPECT_TRUE(WaitFor([&] { return !Notifications().empty(); }));
    EXPECT_EQ(grid_->GetItemText(2, 4), "1523.5");
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications().back(), EndEdit(2, 4));

    // One click opens the list; picking an entry ends the edit.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
    auto* box = table_->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    // The list opens after the click has returned; an entry can be picked only once it is visible.
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }));
    // Index 1 is the second of the two entries given when the column was inserted.
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return grid_->GetItemText(1, 3) == "砂层"; })) << grid_->GetItemText(1, 3);
    EXPECT_EQ(Notifications().back(), EndEdit(1, 3));
}

TEST_F(QtGridTest, SpaceSetsTheFocusedFlagOfEverySelectedRowAndModifiedClicksOnlySelect)
{
    // Row selection, as the dialogs set it.
    grid_->InsertRow("W3");
    // One row is switched on beforehand, so the space key will find a mixed selection.
    grid_->SetItemText(2, 2, kGridTrue);
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 0));
    // This click adds row 3 to the selection and puts the focus on its check cell, which decides
    // the new value for all.
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(3, 2));
    EXPECT_NE(grid_->GetItemText(3, 2), kGridTrue) << "a Ctrl click selects, it does not toggle";
    EXPECT_EQ(table_->SelectedRows(), (std::vector<int>{1, 2, 3}));

    // The focused cell (row 3) was off: every selected row turns on; only changes notify,
    // each as one of a selection's.
    QTest::keyClick(table_->viewport(), Qt::Key_Space);
    for (int row : {1, 2, 3})
        EXPECT_EQ(grid_->GetItemText(row, 2), kGridTrue) << row;
    // Row 2 is missing because it was on already. Both entries carry the mark of a selection's
    // edit.
    EXPECT_EQ(Notifications(), (std::vector<CGridNotification>{EndEdit(1, 2, true), EndEdit(3, 2, true)}));
    // Now the focused cell is on, so all three rows go off: the selection takes one common value
    // and is not toggled row by row.
    QTest::keyClick(table_->viewport(), Qt::Key_Space);
    for (int row : {1, 2, 3})
        EXPECT_EQ(grid_->GetItemText(row, 2), kGridFalse) << row;
}

// A column shown rounded for reading: the cell keeps and gives its whole text, the table
// shows six significant digits and the whole value as the cell's tooltip; text that is no
// number and the heading show as they are.
TEST_F(QtGridTest, AColumnShownRoundedKeepsTheWholeValueForTheTooltip)
{
    ASSERT_TRUE(grid_->SetColumnShownDigits(4, 6));
    EXPECT_EQ(grid_->GetColumnShownDigits(4), 6);
    // The table has columns 0 to 4, so column 9 is refused with false.
    EXPECT_FALSE(grid_->SetColumnShownDigits(9, 6)) << "no such column";
    grid_->SetItemText(1, 4, "117.038943661972");
    grid_->SetItemText(2, 4, "144");
    EXPECT_EQ(grid_->GetItemText(1, 4), "117.038943661972");
    // Six significant digits turn 117.038943661972 into 117.039, while the grid's own text is
    // unchanged.
    EXPECT_EQ(ShownText(0, 4), QStringLiteral("117.039"));
    EXPECT_EQ(Shown().index(0, 4).data(Qt::ToolTipRole).toString(), QStringLiteral("117.038943661972"));
    EXPECT_EQ(ShownText(1, 4), QStringLiteral("144"));
    // 144 fits in six digits and loses nothing, so its cell offers no tooltip.
    EXPECT_FALSE(Shown().index(1, 4).data(Qt::ToolTipRole).isValid()) << "nothing more to tell";
    EXPECT_EQ(Heading(4), QStringLiteral("起始深度"));
    EXPECT_EQ(ShownText(0, 0), QStringLiteral("W1"));
}

// Scrolled sideways, the table keeps its first column (the well's name) in view, over
// the same rows; a click on a name there selects its row.
TEST_F(QtGridTest, TheFirstColumnStaysInViewWhenTheTableScrollsSideways)
{
    // Six more columns and a width of 260 pixels make the table wider than its view, so there is
    // something to scroll.
    for (int extra = 0; extra < 6; ++extra)
        grid_->InsertColumn("校正后P" + std::to_string(extra), kGridHeadingCentred, -1, GridCellKind::Number);
    table_->resize(260, table_->height());
    // The scroll range is updated through later events; scrolling before that would have no
    // effect.
    ASSERT_TRUE(WaitFor([&] { return table_->horizontalScrollBar()->maximum() > 0; }));
    auto* frozen = table_->findChild<CQtFrozenColumn*>();
    ASSERT_NE(frozen, nullptr);
    table_->horizontalScrollBar()->setValue(table_->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->columnWidth(0), table_->columnWidth(0));
    // The frozen column must start at the left edge, inside the table's frame at most.
    EXPECT_LE(frozen->geometry().left(), table_->frameWidth());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    // The frozen view uses the same rows but hides the other columns, so it shows the well names
    // alone.
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_EQ(frozen->model()->index(1, 0).data().toString(), QStringLiteral("井2"));
    // The right edge of the table's own name column lies left of the view, so what is seen there
    // is the frozen one.
    EXPECT_LT(table_->visualRect(table_->model()->index(0, 0)).right(), 0) << "the table's own column scrolled away";

    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(1, 0)).center());
    // Row 1 of the frozen view is grid row 2, after the header is counted.
    EXPECT_EQ(grid_->GetSelectedRow(), 2);
}

TEST_F(QtGridTest, ColumnsWidenToTheirTextUntilSizedByHand)
{
    const char* longDepth = "-1234.56789012345";
    // A width too small for the text that follows, so the table has to widen the column.
    grid_->SetColumnWidth(4, 20);
    grid_->SetItemText(1, 4, longDepth);
    const int textWidth = table_->fontMetrics().horizontalAdvance(QString::fromUtf8(longDepth));
    // The widening happens some time after the text is set, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return table_->columnWidth(4) > textWidth; })) << table_->columnWidth(4);
    EXPECT_GT(table_->columnWidth(3), table_->fontMetrics().horizontalAdvance(QStringLiteral("标准层")))
        << "a list column fits its longest entry";
    // The grid keeps answering with the width it was asked for, so code that reads it does not see
    // the wider column on the screen.
    EXPECT_EQ(grid_->GetColumnWidth(4), 20) << "the asked width stays the grid's";

    // Half the text's width is surely too narrow for it. The header's minimum is the lower bound,
    // as a smaller width would not be taken over exactly.
    const int narrow = std::max(table_->horizontalHeader()->minimumSectionSize(), textWidth / 2);
    // Resizing the header section directly stands for dragging it with the mouse.
    table_->horizontalHeader()->resizeSection(4, narrow);
    grid_->SetItemText(2, 4, "-98765.4321098765");
    // There is no event to wait for when nothing should happen, so a short pause gives a pending
    // widening the chance to run.
    QTest::qWait(20);
    EXPECT_EQ(table_->columnWidth(4), narrow) << "a column sized by hand keeps its width";
    // Too narrow now: the full value shows in a tooltip.
    QHelpEvent help(QEvent::ToolTip, CellCentre(1, 4), table_->viewport()->mapToGlobal(CellCentre(1, 4)));
    QApplication::sendEvent(table_->viewport(), &help);
    EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(longDepth));
    // The tooltip belongs to the whole application and would still be showing in the next test.
    QToolTip::hideText();
}

TEST_F(QtGridTest, FixedCellsDoNotEdit)
{
    DoubleClick(1, 0);
    // No editor opens on a double click, and below even a commit made directly from code is
    // refused.
    EXPECT_FALSE(table_->IsEditing());
    EXPECT_EQ(grid_->GetItemText(1, 0), "W1");
    EXPECT_TRUE(Notifications().empty());
    EXPECT_FALSE(table_->CommitCellText(1, 0, "X"));
}

TEST_F(QtGridTest, ColourCellsPickTheirColourInAColourDialog)
{
    // Created before the double click, which does not return until the colour dialog is closed.
    CModalAnswer pick([](QWidget& modal) {
        auto& picker = dynamic_cast<QColorDialog&>(modal);
        picker.setCurrentColor(QColor(10, 20, 30));
        picker.accept();
    });
    DoubleClick(2, 1);
    EXPECT_TRUE(pick.Answered());
    // The picked colour is stored as the cell's background colour, not as its text.
    EXPECT_EQ(grid_->GetItemBkColour(2, 1), MakeRgb(10, 20, 30));
    ASSERT_FALSE(Notifications().empty());
    EXPECT_EQ(Notifications().back(), EndEdit(2, 1));
}

TEST_F(QtToolkitTest, ADropDownsListIsWideEnoughForItsLongestStratum)
{
    CProbeDialog dialog(parent_.get());
    CQtDialogWindow& window = Show(dialog);
    const QString longest = QStringLiteral("沙河街组三段下亚段底界");
    dialog.ComboBox(kComboStratumStart)->AddString("Es1");
    dialog.ComboBox(kComboStratumStart)->AddString(longest.toStdString());
    auto& box = WidgetOf<QComboBox>(window, kComboStratumStart);
    // The closed box must be narrower than the entry; otherwise a list of the box's own width
    // would pass as well.
    ASSERT_LT(box.width(), box.fontMetrics().horizontalAdvance(longest));
    // The list is measured after opening.
    box.showPopup();
    EXPECT_GE(box.view()->width(), box.fontMetrics().horizontalAdvance(longest));
    box.hidePopup();
}

TEST_F(QtToolkitTest, PictureAreaShowsWhatThePaintHandlerDrew)
{
    CProbeDialog dialog(parent_.get());
    dialog.paint = [](CProbeDialog& probe) {
        // The picture area hands out a device context during painting, so drawing has to take
        // place in this handler.
        IDeviceContext* dc = probe.PictureArea(kPictureArea)->GetDC();
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(CRect{10, 10, 60, 40}, kRed);
    };
    auto& window = Show(dialog);
    // Painting comes from the event loop after the window is shown, so it is awaited.
    ASSERT_TRUE(WaitFor([&] { return dialog.paints > 0; }));
    EXPECT_EQ(dialog.PictureArea(kPictureArea)->GetDC(), nullptr) << "only while painting";

    auto& area = WidgetOf<CQtPictureWidget>(window, kPictureArea);
    const QImage shown = area.grab().toImage();
    // (20, 20) lies inside the filled rectangle and (100, 100) outside it, where the background
    // must be white.
    EXPECT_EQ(FromQColor(shown.pixelColor(20, 20)), kRed);
    EXPECT_EQ(FromQColor(shown.pixelColor(100, 100)), kWhite);

    // Counted after the grab, which can paint the widget as well, so a higher number later comes
    // from Invalidate().
    const int before = dialog.paints;
    dialog.Invalidate();
    EXPECT_TRUE(WaitFor([&] { return dialog.paints > before; }));
}

TEST_F(QtToolkitTest, MessageBoxIsTitledWithTheApplicationName)
{
    toolkit_->SetApplicationName("曲线标准化测试");
    CProbeDialog dialog(parent_.get());
    Show(dialog);
    // Waiting before the box opens: MessageBox() returns only after a button has been clicked.
    CMessageBoxAnswer answer(QMessageBox::No);
    // The text asks whether to overwrite an existing curve; the No button has to come back as the
    // host's own result value.
    EXPECT_EQ(dialog.MessageBox("曲线结果名称已经存在，要覆盖已有曲线吗？", MessageButtons::YesNo), MessageResult::No);
    EXPECT_EQ(answer.Title(), QStringLiteral("曲线标准化测试"));
    EXPECT_EQ(answer.Text(), QStringLiteral("曲线结果名称已经存在，要覆盖已有曲线吗？"));
}

// The summary of a 300-well field: its first lines above, the others in a details area
// that scrolls, and the box with its OK button on the screen.
TEST_F(QtToolkitTest, ALongMessageKeepsItsListInDetailsAndStaysOnTheScreen)
{
    CProbeDialog dialog(parent_.get());
    Show(dialog);
    // One summary line and 180 lines for wells make 181 lines, far more than fit on the screen in
    // one box.
    std::string text = "120口井已写入 GR_标准化，180口井未写入";
    for (int well = 1; well <= 180; ++well)
        text += "\n未写入：井" + std::to_string(well) + "（没有标准层）";
    CMessageBoxAnswer answer(QMessageBox::Ok);
    EXPECT_EQ(dialog.MessageBox(text, MessageButtons::Ok, MessageIcon::Information), MessageResult::Ok);
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(answer.FitOnScreen()) << answer.Frame().height() << " px tall";
    EXPECT_TRUE(answer.DetailsShown());
    EXPECT_TRUE(answer.Text().startsWith(QStringLiteral("120口井已写入 GR_标准化，180口井未写入\n未写入：井1（")));
    // The text has the shown lines and one more that announces the details, so the number of line
    // breaks equals the number of shown lines.
    EXPECT_EQ(answer.Text().count(QLatin1Char('\n')), kMessageShownLines);
    EXPECT_TRUE(answer.Details().endsWith(QStringLiteral("未写入：井180（没有标准层）")));
    // Putting the shown lines and the details together again must give the message unchanged, with
    // nothing lost where it was split.
    EXPECT_EQ(answer.WholeText(), FromUtf8(text));
    EXPECT_EQ(answer.Text().count(QStringLiteral("未写入：")) + answer.Details().count(QStringLiteral("未写入：")), 180)
        << "every line is shown once";

    // The first answer stopped its timer after its box, so this one alone takes the second box.
    CMessageBoxAnswer shortOne(QMessageBox::Ok);
    dialog.MessageBox("3口井已写入 GR_标准化，0口井未写入", MessageButtons::Ok, MessageIcon::Information);
    EXPECT_EQ(shortOne.Text(), QStringLiteral("3口井已写入 GR_标准化，0口井未写入"));
    // A message of one line is not split and gets no details area.
    EXPECT_TRUE(shortOne.Details().isEmpty());
}

TEST(QtMessageBoxText, TheLineBeforeTheDetailsSpeaksTheProgramsLanguage)
{
    TestApplication();
    QStringList lines;
    // Three lines more than are shown, so three is the number the announcing line has to give.
    for (int line = 0; line < kMessageShownLines + 3; ++line)
        lines << QStringLiteral("未写入：井%1（没有标准层）").arg(line);
    for (const auto& [language, said] : {std::pair{Language::Chinese, QStringLiteral("……（另有 3 行，见下方详细信息）")},
                                         std::pair{Language::English, QStringLiteral("… (3 more lines in the details below)")}}) {
        // The language must be set before the text is, because the announcing line is worded when
        // the message is split.
        const ScopedLanguage speaking(language);
        QMessageBox box;
        SetMessageText(box, lines.join(QLatin1Char('\n')));
        EXPECT_TRUE(box.text().endsWith(QLatin1Char('\n') + said)) << box.text().toStdString();
        // The three lines left over are separated by two line breaks.
        EXPECT_EQ(box.detailedText().count(QLatin1Char('\n')), 2);
    }
}

TEST_F(QtToolkitTest, SaveFileDialogGivesTheChosenPathWithTheDefaultExtension)
{
    CProbeDialog dialog(parent_.get());
    Show(dialog);
    const QString folder = QDir::tempPath();
    // Declared outside the handler, so the filters it reads from the chooser are still there after
    // the chooser is gone.
    QStringList filters;
    CModalAnswer answer([&](QWidget& modal) {
        auto& chooser = dynamic_cast<QFileDialog&>(modal);
        filters = chooser.nameFilters();
        chooser.setDirectory(folder);
        // A shown file dialog leaves a name alone while its name field has the focus.
        if (QWidget* focused = chooser.focusWidget())
            focused->clearFocus();
        // The name is given without an extension, so the one in the result can come only from the
        // default extension.
        chooser.selectFile(QStringLiteral("趋势面"));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still runs the file dialog's own version.
        static_cast<QDialog&>(chooser).accept();
    });
    SaveFileOptions picture;
    // Host filters alternate description and pattern, separated by bars, and end with two bars.
    picture.filter = "位图(*.bmp)|*.bmp||";
    picture.defaultExtension = "bmp";
    const auto chosen = dialog.SaveFileDialog(picture);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(FromUtf8(*chosen), QDir(folder).filePath(QStringLiteral("趋势面.bmp")));
    EXPECT_EQ(filters, QStringList{QStringLiteral("位图(*.bmp)")});

    CModalAnswer cancel([](QWidget& modal) { dynamic_cast<QFileDialog&>(modal).reject(); });
    // Cancelling gives no value at all, which differs from an empty path.
    EXPECT_FALSE(dialog.SaveFileDialog(picture).has_value());
}

TEST(QtFileFilterTest, HostFiltersBecomeNameFilters)
{
    // A description that already names its pattern is taken as it is; without one the patterns are
    // added in brackets, with spaces in place of the semicolons.
    EXPECT_EQ(NameFiltersOf("位图(*.bmp)|*.bmp||"), QStringList{QStringLiteral("位图(*.bmp)")});
    EXPECT_EQ(NameFiltersOf("Excel|*.xls;*.xlsx||"), QStringList{QStringLiteral("Excel (*.xls *.xlsx)")});
}

// The progress window opens only when a pass is still in its first half after 300 ms.
TEST(QtProgressWindowTest, OpensOnlyForAPassLongerThan300Ms)
{
    TestApplication();
    CQtProgressWindow window;
    ScopedProcessDialog installed(&window);
    std::uint32_t now = 1000;
    {
        // The braces around this pass end it before the slow one starts, so the two do not share
        // the window at the same time.
        CurveStandardSpace::CProcessProgress quick([&now] { return now; });
        quick.SetTitle("正在进行数据计算......");
        quick.SetMaxValue(10);
        // Exactly 300 milliseconds is still not long enough; the window needs 301.
        now += 300;
        quick.StepTo(0);
        EXPECT_EQ(window.Dialog(), nullptr);
        EXPECT_FALSE(CQtProgressWindow::AnyOpen());
    }
    CurveStandardSpace::CProcessProgress slow([&now] { return now; });
    slow.SetTitle("正在进行数据计算......");
    slow.SetMaxValue(10);
    // The same clock goes on, and the pass measures from its own start, so 301 more are needed.
    // Step 2 of 10 is well inside the first half.
    now += 301;
    slow.StepTo(2);
    ASSERT_NE(window.Dialog(), nullptr);
    EXPECT_TRUE(window.Dialog()->isVisible());
    EXPECT_TRUE(CQtProgressWindow::AnyOpen());
    EXPECT_EQ(window.Dialog()->labelText(), QStringLiteral("正在进行数据计算......"));
    EXPECT_EQ(window.Dialog()->maximum(), 10);
    // The window opened late but already shows the step reached, not zero.
    EXPECT_EQ(window.Dialog()->value(), 2);
    slow.Close();
    // Closing the pass removes the progress dialog altogether, and AnyOpen() turns false with it.
    EXPECT_EQ(window.Dialog(), nullptr);
    EXPECT_FALSE(CQtProgressWindow::AnyOpen());
}

} // namespace

namespace {

TEST_F(QtGridTest, ANumberCellRefusesWhatIsNoNumberAndSaysWhy)
{
    // A valid number is there first, so the test can see that it survives the refused edit.
    grid_->SetItemText(2, 4, "1500");
    DoubleClick(2, 4);
    auto* edit = table_->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, "abc");
    // Set up before Enter, which brings the message box.
    CMessageBoxAnswer answer(QMessageBox::Ok);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return answer.Answered(); }));
    EXPECT_EQ(answer.Text(), QStringLiteral("“abc”不是数字，单元格保留原来的内容。"));
    // Both the grid's text and the shown text stay at 1500, so the refused entry did not reach
    // either of them.
    EXPECT_EQ(grid_->GetItemText(2, 4), "1500");
    EXPECT_EQ(ShownText(1, 4), QStringLiteral("1500"));
    EXPECT_TRUE(Notifications().empty()) << "no end of edit for a refused text";
}

// 取消, Esc and the close button all ask the running pass to stop; the window stays
// modal until the pass has stopped, and the next pass starts afresh.
TEST(QtProgressWindowTest, EveryWayOfCancellingAsksThePassToStopAndTheWindowStays)
{
    TestApplication();
    CQtProgressWindow window;
    // One window serves all three passes, so a cancel left over from one would show in the next.
    ScopedProcessDialog installed(&window);
    const std::vector<std::function<void(QProgressDialog&)>> ways = {
        [](QProgressDialog& dialog) { dialog.findChild<QPushButton*>()->click(); },
        [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](QProgressDialog& dialog) { dialog.close(); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        // Each pass starts with a fresh clock, and 301 milliseconds later the window opens again.
        std::uint32_t now = 1000;
        CurveStandardSpace::CProcessProgress pass([&now] { return now; });
        pass.SetTitle("正在进行数据校正......");
        pass.SetMaxValue(10);
        now += 301;
        pass.StepTo(1);
        ASSERT_NE(window.Dialog(), nullptr);
        // Found by type: the dialog's push button is the cancel button, as its caption confirms
        // below.
        auto* cancel = window.Dialog()->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        EXPECT_TRUE(window.Dialog()->isModal());
        EXPECT_FALSE(pass.IsCancelled());

        ways[i](*window.Dialog());
        // Cancelling is a request. The pass learns of it, but the window stays until the pass
        // itself closes.
        EXPECT_TRUE(pass.IsCancelled());
        EXPECT_TRUE(window.Dialog()->isVisible());
        EXPECT_TRUE(window.Dialog()->labelText().endsWith(QStringLiteral("正在取消……")));
        // The button is disabled after the first request, and the label says that cancelling is
        // under way.
        EXPECT_FALSE(cancel->isEnabled());
        pass.Close();
        // Closing the pass clears the request, so the window is ready for the next round.
        EXPECT_FALSE(window.IsCancelled());
    }
}

} // namespace
