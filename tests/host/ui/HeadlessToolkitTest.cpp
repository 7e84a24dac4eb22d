/*
 * Drives a dialog through a toolkit without a screen and checks what a user would see and what the
 * dialog's handlers are told. ProbeTemplate describes the controls, the chain hands that template
 * to the toolkit, and CProbeDialog connects handlers that write down what reaches them. The
 * fixture ties these together, and Open creates the window and returns a script that plays the
 * user. A recurring point is that actions through the script raise events, while changes made by
 * code stay silent. Input that a user could not give makes the script throw CScriptError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/draw/RecordingDeviceContext.h"
#include "host/ui/DataExchange.h"
#include "host/ui/Dialog.h"
#include "host/ui/DialogScript.h"
#include "host/ui/GridCells.h"
#include "host/ui/HeadlessDialogWindow.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"

using namespace host;

namespace {

// The template and the dialog's constructor both use this id; Create finds the template by it.
constexpr int kProbeDialog = 4000;
// The ids of the style radios run without a gap, because CheckRadioButton and
// GetCheckedRadioButton are given the first and last id of a range.
enum ProbeId {
    kName = 10,
    kFlag = 11,
    kStyleFirst = 20,
    kStyleSecond = 21,
    kStyleThird = 22,
    kModeFirst = 30,
    kModeSecond = 31,
    kSortedBox = 40,
    kPlainBox = 41,
    kEditableBox = 42,
    kTable = 50,
    kPicture = 60,
    kAsk = 70,
    kDisabled = 71,
    kSave = 72,
};

DialogTemplate ProbeTemplate()
{
    using K = ControlKind;
    // All controls get the same rectangle. That they overlap doesn't matter, since the tests
    // address controls by id and not by position.
    auto make = [](int id, ControlKind kind, std::string caption = {}) {
        ControlTemplate control;
        control.id = id;
        control.kind = kind;
        control.caption = std::move(caption);
        control.rect = {10, 10, 100, 40};
        return control;
    };
    DialogTemplate dialog;
    dialog.id = kProbeDialog;
    dialog.title = "probe";
    dialog.width = 400;
    dialog.height = 200;
    dialog.controls = {
        make(kStaticControlId, K::Frame, "frame"),
        make(kName, K::Edit),
        make(kFlag, K::CheckBox, "flag"),
        make(kStyleFirst, K::RadioButton, "first"),
        make(kStyleSecond, K::RadioButton, "second"),
        make(kStaticControlId, K::Label, "between"),
        make(kStyleThird, K::RadioButton, "third"),
        make(kModeFirst, K::RadioButton, "mode a"),
        make(kModeSecond, K::RadioButton, "mode b"),
        make(kSortedBox, K::DropDownList),
        make(kPlainBox, K::DropDownList),
        make(kEditableBox, K::DropDownEdit),
        make(kTable, K::Grid),
        make(kPicture, K::PictureArea),
        make(kIdOk, K::DefaultPushButton, "ok"),
        make(kIdCancel, K::PushButton, "close"),
        make(kAsk, K::PushButton, "ask"),
        make(kDisabled, K::PushButton, "never"),
        make(kSave, K::PushButton, "save"),
    };
    // These indexes count positions in the list above, so a control inserted there shifts them.
    // Index 3 is kStyleFirst, 7 is kModeFirst, 9 is kSortedBox and 17 is kDisabled. The flag at 7
    // also ends the style group; without it all five radios would form one group and clear each
    // other.
    dialog.controls[3].groupStart = true;
    dialog.controls[7].groupStart = true;
    dialog.controls[9].sorted = true;
    dialog.controls[17].enabled = false;
    return dialog;
}

// A dialog written against the toolkit interface the way the module's dialogs are.
class CProbeDialog : public CDialog {
public:
    // The handlers are connected before any window exists. The lambdas capture this, so they refer
    // to this very object and work on its recording members.
    explicit CProbeDialog(IWindow* parent) : CDialog(kProbeDialog, parent)
    {
        Connect(kAsk, ControlEvent::Clicked, &CProbeDialog::OnBnClickedAsk);
        Connect(kSave, ControlEvent::Clicked, &CProbeDialog::OnBnClickedSave);
        Connect(kSortedBox, ControlEvent::SelectionChanged, [this] { events.push_back("sorted changed"); });
        // The text is read back from the control inside the handler, so the recorded entry also
        // proves that the control held the new text before the event was raised.
        Connect(kEditableBox, ControlEvent::EditChanged, [this] { events.push_back("typed " + GetDlgItemText(kEditableBox)); });
        Connect(kName, ControlEvent::EditChanged, [this] { events.push_back("name"); });
        Connect(kFlag, ControlEvent::Clicked, [this] { events.push_back("flag"); });
        Connect(kStyleThird, ControlEvent::Clicked, [this] { events.push_back("third"); });
    }

    std::string name = "initial";
    bool flag = true;
    // The position within the radio group, counted from 0, so 1 means kStyleSecond. In mode, -1
    // means that no radio of the group is checked.
    int style = 1;
    int mode = -1;
    // Null until the data exchange has attached the grid, so it can't be used before the dialog is
    // created.
    IGridCtrl* table = nullptr;
    std::vector<std::string> events;
    std::vector<CGridNotification> notifications;
    std::vector<MessageResult> answers;
    std::vector<CRect> painted;

protected:
    // One list serves both directions: UpdateData(true) carries the controls' values into the
    // members, UpdateData(false) the members into the controls. A radio group is named by its
    // first radio.
    void DoDataExchange(CDataExchange& dx) override
    {
        dx.Text(kName, name);
        dx.Check(kFlag, flag);
        dx.Radio(kStyleFirst, style);
        dx.Radio(kModeFirst, mode);
        dx.Attach(kTable, table);
    }

    // The base call stays first, since the code below uses table, which has to be attached by
    // then.
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The limit applies to typing. The text "initial" has 7 characters and stays whole in a
        // box limited to 5, because it was put there by the exchange.
        Edit(kName)->SetLimitText(5);
        for (const char* entry : {"SP", "ac", "GR", "声波"})
            ComboBox(kSortedBox)->AddString(entry);
        for (const char* entry : {"SP", "ac", "GR"})
            ComboBox(kPlainBox)->AddString(entry);
        // The column headings end up in the fixed row 0, so the data rows W1 and W2 are rows 1 and
        // 2. Columns come before rows, because a grid without columns refuses InsertRow with -1.
        table->SetFixedRowCount(1);
        table->InsertColumn("井名", kGridHeadingCentred, -1, GridCellKind::Fixed);
        table->InsertColumn("关键井", kGridHeadingCentred, -1, GridCellKind::Check);
        table->InsertColumn("标准层", kGridHeadingCentred, -1, GridCellKind::List, {"S1", "S2"});
        table->InsertColumn("深度", kGridHeadingCentred, -1, GridCellKind::Number);
        table->InsertColumn("颜色", kGridHeadingCentred, -1, GridCellKind::Colour);
        table->InsertRow("W1");
        table->InsertRow("W2");
        return true;
    }

    bool OnNotify(const CGridNotification& notification) override
    {
        // Recorded before the base class gets it, so the list is complete whatever the base makes
        // of the notification. The result is still the base's.
        notifications.push_back(notification);
        return CDialog::OnNotify(notification);
    }

    // Draws and records only when the picture area has a device context, which it has while the
    // script paints it. The size of painted therefore counts the paints that really drew
    // something.
    void OnPaint() override
    {
        IPictureArea* area = PictureArea(kPicture);
        IDeviceContext* dc = area != nullptr ? area->GetDC() : nullptr;
        if (dc == nullptr)
            return;
        dc->Rectangle(area->ClientRect());
        painted.push_back(area->ClientRect());
    }

private:
    void OnBnClickedAsk()
    {
        answers.push_back(MessageBox("要覆盖吗？", MessageButtons::YesNo, MessageIcon::Question));
    }

    void OnBnClickedSave()
    {
        SaveFileOptions options;
        options.filter = "位图(*.bmp)|*.bmp||";
        options.defaultExtension = "bmp";
        // Gives no path when the dialog is cancelled, and then nothing is opened. Otherwise the
        // path already carries the default extension.
        const auto path = SaveFileDialog(options);
        if (path)
            ShellOpen(*path);
    }
};

class HeadlessToolkitTest : public ::testing::Test {
protected:
    // The template is registered in the constructor's body, after toolkit and dialog have been
    // built. That is early enough because the template is needed when the dialog is created, not
    // when it is constructed.
    HeadlessToolkitTest()
    {
        chain.Add("probe", {ProbeTemplate()});
    }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and so don't compile in a
    // function that returns one. If Create fails, Of throws and the test ends there.
    CDialogScript Open()
    {
        EXPECT_TRUE(dialog.Create());
        return CDialogScript::Of(dialog);
    }

    // The order of these members matters: toolkit is built from chain and dialog from the
    // toolkit's desktop. Destruction runs in reverse, so the dialog goes before the things it
    // refers to.
    CResourceChain chain;
    CHeadlessToolkit toolkit{chain};
    CProbeDialog dialog{&toolkit.Desktop()};
};

// The expected state follows from the members' initial values: style = 1 checks the second radio,
// and mode = -1 leaves both mode radios clear. The disabled button and the captions come from the
// template.
TEST_F(HeadlessToolkitTest, OpeningShowsTheMembersAndTheTemplateState)
{
    CDialogScript script = Open();
    EXPECT_EQ(script.Text(kName), "initial");
    EXPECT_TRUE(script.IsChecked(kFlag));
    EXPECT_FALSE(script.IsChecked(kStyleFirst));
    EXPECT_TRUE(script.IsChecked(kStyleSecond));
    EXPECT_FALSE(script.IsChecked(kModeFirst));
    EXPECT_FALSE(script.IsChecked(kModeSecond));
    EXPECT_FALSE(script.IsEnabled(kDisabled));
    EXPECT_EQ(script.Text(kAsk), "ask");
    EXPECT_EQ(script.Window().Title(), "probe");
    // The pointer attached by the exchange and the grid seen by the script are the same object, so
    // tests may use either.
    EXPECT_EQ(dialog.table, &script.Grid(kTable));
    // 100 x 40 dialog units with the default base units 6 x 12.
    EXPECT_EQ(script.Control(kPicture).ClientRect(), (CRect{0, 0, 150, 60}));
}

TEST_F(HeadlessToolkitTest, ValueExchangeRoundTrip)
{
    CDialogScript script = Open();
    script.TypeText(kName, "abcdefg");
    script.Check(kFlag, false);
    script.PickRadio(kStyleThird);
    script.PickRadio(kModeSecond);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.name, "abcde"); // limited to 5 characters as typed
    EXPECT_FALSE(dialog.flag);
    // The third radio has index 2: the label between the radios isn't counted.
    EXPECT_EQ(dialog.style, 2);
    EXPECT_EQ(dialog.mode, 1);

    dialog.name = "名字";
    dialog.flag = true;
    dialog.style = 0;
    // Writing -1 has to clear the radio picked earlier and not leave it as it was; reading back
    // then gives -1 again.
    dialog.mode = -1;
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(script.Text(kName), "名字");
    EXPECT_TRUE(script.IsChecked(kFlag));
    EXPECT_TRUE(script.IsChecked(kStyleFirst));
    EXPECT_FALSE(script.IsChecked(kStyleThird));
    EXPECT_FALSE(script.IsChecked(kModeSecond));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.style, 0);
    EXPECT_EQ(dialog.mode, -1);
}

// Five of these characters take 15 bytes in UTF-8, so a limit counted in bytes would keep one
// character and cut the next. The limit binds the user's typing; text set by code goes in whole.
TEST_F(HeadlessToolkitTest, LimitCountsCharactersNotBytes)
{
    CDialogScript script = Open();
    script.TypeText(kName, "一二三四五六");
    EXPECT_EQ(script.Text(kName), "一二三四五");
    dialog.SetDlgItemText(kName, "setting is not limited");
    EXPECT_EQ(script.Text(kName), "setting is not limited");
}

// Picking a style must leave the mode as it was, both when the user does it and when
// CheckRadioButton does. Of the radios just kStyleThird has a handler, hence the single event.
TEST_F(HeadlessToolkitTest, RadiosClearOnlyTheirOwnGroup)
{
    CDialogScript script = Open();
    script.PickRadio(kModeFirst);
    script.PickRadio(kStyleThird);
    EXPECT_TRUE(script.IsChecked(kStyleThird));
    EXPECT_FALSE(script.IsChecked(kStyleSecond));
    EXPECT_TRUE(script.IsChecked(kModeFirst));
    EXPECT_EQ(dialog.GetCheckedRadioButton(kStyleFirst, kStyleThird), kStyleThird);

    dialog.CheckRadioButton(kStyleFirst, kStyleThird, kStyleFirst);
    EXPECT_EQ(dialog.GetCheckedRadioButton(kStyleFirst, kStyleThird), kStyleFirst);
    EXPECT_TRUE(script.IsChecked(kModeFirst));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"third"}));
}

// The box starts checked, so the first Check has nothing to do and raises nothing. The second one
// and the plain Click each toggle it, which makes two events and leaves it checked again.
TEST_F(HeadlessToolkitTest, CheckClicksOnlyWhenTheStateDiffers)
{
    CDialogScript script = Open();
    script.Check(kFlag, true);
    EXPECT_TRUE(dialog.events.empty());
    script.Check(kFlag, false);
    script.Click(kFlag);
    EXPECT_TRUE(script.IsChecked(kFlag));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"flag", "flag"}));
}

TEST_F(HeadlessToolkitTest, SortedBoxesKeepEntriesInOrderAndTheSelectionOnItsEntry)
{
    CDialogScript script = Open();
    EXPECT_EQ(script.Entries(kSortedBox), (std::vector<std::string>{"ac", "GR", "SP", "声波"}));
    EXPECT_EQ(script.Entries(kPlainBox), (std::vector<std::string>{"SP", "ac", "GR"}));

    IComboBox* box = dialog.ComboBox(kSortedBox);
    script.SelectEntry(kSortedBox, "gr"); // no exact match: ignoring case
    EXPECT_EQ(box->GetCurSel(), 1);
    // "Ba" sorts between "ac" and "GR" and takes index 1. The selection stays with its entry, so
    // the index of "GR" moves from 1 to 2.
    EXPECT_EQ(box->AddString("Ba"), 1);
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_EQ(script.Text(kSortedBox), "GR");
    // Finds by prefix and without case: "s" matches "SP", which is at index 3 since "Ba" was
    // added.
    EXPECT_EQ(box->FindString("s"), 3);
    EXPECT_EQ(box->FindStringExact("sp"), 3);
    EXPECT_EQ(box->FindString("x"), kComboNoEntry);
    // Returns the number of entries left, 4 of 5. The deleted entry was the selected one, so the
    // box ends up with no selection and an empty text instead of moving on to a neighbour.
    EXPECT_EQ(box->DeleteString(2), 4);
    EXPECT_EQ(box->GetCurSel(), kComboNoEntry);
    EXPECT_EQ(script.Text(kSortedBox), "");
    // Just the choice made through the script raised an event; adding and deleting entries by code
    // shifted and cleared the selection silently.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"sorted changed"}));

    script.SelectEntry(kPlainBox, 2);
    EXPECT_EQ(script.Text(kPlainBox), "GR");
    EXPECT_THROW(script.SelectEntry(kPlainBox, "CAL"), CScriptError);
    EXPECT_THROW(script.SelectEntry(kPlainBox, 3), CScriptError);
}

// Selecting by code shows the entry without an event, while typing raises one and needs no
// matching entry, as "1001" shows. A box that is a pure list takes no typing at all.
TEST_F(HeadlessToolkitTest, EditableBoxesTakeTypingAndShowTheSelectedEntry)
{
    CDialogScript script = Open();
    IComboBox* box = dialog.ComboBox(kEditableBox);
    for (const char* entry : {"10", "20"})
        box->AddString(entry);
    box->SetCurSel(1);
    EXPECT_EQ(script.Text(kEditableBox), "20");
    script.TypeText(kEditableBox, "1001");
    EXPECT_EQ(script.Text(kEditableBox), "1001");
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"typed 1001"}));
    EXPECT_THROW(script.TypeText(kPlainBox, "GR"), CScriptError);
}

TEST_F(HeadlessToolkitTest, GridEditsAndHeaderClicksNotifyWithRowAndColumn)
{
    CDialogScript script = Open();
    IGridCtrl& grid = script.Grid(kTable);
    // One fixed row plus two data rows; row numbers in the calls and notifications below include
    // the heading row.
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemText(0, 1), "关键井");
    EXPECT_EQ(grid.GetItemText(2, 0), "W2");

    script.EditCell(kTable, 2, 3, "1234.5");
    script.ClickCheckCell(kTable, 1, 1);
    script.EditCell(kTable, 1, 2, "S2");
    // A colour is kept as the cell's background and not as text. The other cell in that column
    // still reports the default background.
    script.EditCellColour(kTable, 2, 4, MakeRgb(1, 2, 3));
    script.ClickHeader(kTable, 1);
    EXPECT_EQ(grid.GetItemText(2, 3), "1234.5");
    EXPECT_EQ(grid.GetItemText(1, 1), "TRUE");
    EXPECT_EQ(grid.GetItemText(1, 2), "S2");
    EXPECT_EQ(grid.GetItemBkColour(2, 4), MakeRgb(1, 2, 3));
    EXPECT_EQ(grid.GetItemBkColour(1, 4), kGridDefaultBkColour);
    // Check, list, text and colour edits all report the same kind of notification, in the order of
    // the calls. A click on a heading has its own kind and gives the heading's row, 0.
    const std::vector<CGridNotification> expected = {
        {kTable, kGridNotifyEndEdit, 2, 3},     {kTable, kGridNotifyEndEdit, 1, 1},
        {kTable, kGridNotifyEndEdit, 1, 2},     {kTable, kGridNotifyEndEdit, 2, 4},
        {kTable, kGridNotifyHeaderClick, 0, 1},
    };
    EXPECT_EQ(dialog.notifications, expected);
}

// A notification is sent when the user moves the selection to another row, so choosing row 2 twice
// sends one. SetSelectedRow sends none and treats a row out of range, here 7, as no selection.
// Deleting the selected row also leaves nothing selected.
TEST_F(HeadlessToolkitTest, SelectingAnotherDataRowNotifiesOnceAndCodeSelectsSilently)
{
    CDialogScript script = Open();
    IGridCtrl& grid = script.Grid(kTable);
    EXPECT_EQ(grid.GetSelectedRow(), -1);
    script.SelectRow(kTable, 2);
    script.SelectRow(kTable, 2); // already selected
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(dialog.notifications, (std::vector<CGridNotification>{{kTable, kGridNotifySelectionChanged, 2, 0}}));
    EXPECT_THROW(script.SelectRow(kTable, 0), CScriptError) << "the header row";
    EXPECT_THROW(script.SelectRow(kTable, 3), CScriptError);

    grid.SetSelectedRow(1);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    grid.SetSelectedRow(7);
    EXPECT_EQ(grid.GetSelectedRow(), -1);
    grid.SetSelectedRow(2);
    grid.DeleteRow(2);
    EXPECT_EQ(grid.GetSelectedRow(), -1) << "a row no longer there is not selected";
    EXPECT_EQ(dialog.notifications.size(), 1u);
}

// Besides throwing, a refused edit must leave the cell as it was and send no notification, which
// the checks at the end confirm. Columns are numbered 0 to 4, so column 5 is just past the last,
// as row 3 is for the rows.
TEST_F(HeadlessToolkitTest, GridRefusesEditsAUserCouldNotMake)
{
    CDialogScript script = Open();
    struct Case {
        int row;
        int column;
        const char* text;
    };
    const Case refused[] = {
        {0, 3, "header"}, // fixed row
        {1, 0, "W9"},     // fixed text column
        {1, 1, "yes"},    // check cells hold TRUE or FALSE
        {1, 2, "S3"},     // not in the column's list
        {1, 4, "red"},    // colour cells take a colour
        {3, 3, "1"},      // no such row
        {1, 5, "1"},      // no such column
    };
    for (const Case& c : refused)
        EXPECT_THROW(script.EditCell(kTable, c.row, c.column, c.text), CScriptError) << c.row << "," << c.column;
    EXPECT_THROW(script.ClickCheckCell(kTable, 1, 3), CScriptError);
    EXPECT_THROW(script.ClickHeader(kTable, 5), CScriptError);
    EXPECT_TRUE(dialog.notifications.empty());
    EXPECT_EQ(script.Grid(kTable).GetItemText(1, 2), "");
}

TEST_F(HeadlessToolkitTest, PastedCellsNotifyOnceAndARefusedCellChangesNone)
{
    CDialogScript script = Open();
    IGridCtrl& grid = script.Grid(kTable);
    // The first cell is valid and the second is not. That the first stays empty shows that the
    // whole list is checked before anything is written.
    EXPECT_THROW(script.EditCells(kTable, {{1, 1, "TRUE"}, {2, 1, "yes"}}), CScriptError);
    EXPECT_EQ(grid.GetItemText(1, 1), "");
    EXPECT_TRUE(dialog.notifications.empty());

    script.EditCells(kTable, {{1, 1, "TRUE"}, {2, 3, "1234.5"}, {2, 2, "S2"}});
    EXPECT_EQ(grid.GetItemText(1, 1), "TRUE");
    EXPECT_EQ(grid.GetItemText(2, 3), "1234.5");
    EXPECT_EQ(grid.GetItemText(2, 2), "S2");
    // The single notification names the last cell in the list, (2, 2), and not the bottom right
    // one, which would be (2, 3). An empty list sends nothing.
    EXPECT_EQ(dialog.notifications, (std::vector<CGridNotification>{{kTable, kGridNotifyEndEdit, 2, 2}}));
    script.EditCells(kTable, {});
    EXPECT_EQ(dialog.notifications.size(), 1u);
}

TEST_F(HeadlessToolkitTest, GridColumnsChangeKindAndRowsCanBeDeleted)
{
    CDialogScript script = Open();
    IGridCtrl& grid = script.Grid(kTable);
    ASSERT_TRUE(grid.SetColumnDataType(2, GridCellKind::Fixed, {"S1"}));
    EXPECT_EQ(grid.GetColumnDataType(2), GridCellKind::Fixed);
    EXPECT_EQ(grid.GetColumnList(2), (std::vector<std::string>{"S1"}));
    // "S1" is in the column's list, yet the edit is refused: the kind decides, and a fixed column
    // can't be edited whatever list it keeps.
    EXPECT_THROW(script.EditCell(kTable, 1, 2, "S1"), CScriptError);

    // The new column takes index 1 and pushes the later ones to the right, so the heading that was
    // in column 1 is now in column 2. Indexes held from before are off by one.
    EXPECT_EQ(grid.InsertColumn("中", kGridHeadingCentred, 1), 1);
    EXPECT_EQ(grid.GetItemText(0, 2), "关键井");
    EXPECT_EQ(grid.GetColumnWidth(1), kGridDefaultColumnWidth);
    EXPECT_TRUE(grid.DeleteRow(1));
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 0), "W2");
    EXPECT_FALSE(grid.SetItemText(5, 0, "x"));
    // Removes the heading row and the columns too, not just the data rows, which is why the
    // InsertRow after it has nowhere to put its text.
    grid.DeleteAllItems();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.InsertRow("W1"), -1); // no columns
}

TEST_F(HeadlessToolkitTest, MessageBoxesTakeQueuedAnswersAndAreRecorded)
{
    CDialogScript script = Open();
    toolkit.SetApplicationName("曲线标准化");
    std::vector<std::string> observed;
    // The observer holds a reference to a local vector, so it is valid while this test body runs;
    // all the boxes here are shown before the body ends.
    toolkit.SetMessageObserver([&](const ShownMessage& message) { observed.push_back(message.text); });

    toolkit.QueueAnswer(MessageResult::Yes);
    toolkit.QueueAnswer(MessageResult::Ok); // not a button of a Yes/No box
    script.Click(kAsk);
    script.Click(kAsk);
    script.Click(kAsk); // nothing queued
    // Each box takes one answer from the queue. The Ok in second place is used up although the box
    // has no such button, and No is given instead, as it is when the queue is empty. That nothing
    // is pending at the end confirms it.
    EXPECT_EQ(dialog.answers, (std::vector<MessageResult>{MessageResult::Yes, MessageResult::No, MessageResult::No}));
    ASSERT_EQ(toolkit.Messages().size(), 3u);
    const ShownMessage& first = toolkit.Messages().front();
    EXPECT_EQ(first.title, "曲线标准化");
    EXPECT_EQ(first.text, "要覆盖吗？");
    EXPECT_EQ(first.buttons, MessageButtons::YesNo);
    EXPECT_EQ(first.icon, MessageIcon::Question);
    EXPECT_EQ(observed.size(), 3u);
    EXPECT_EQ(toolkit.PendingAnswers(), 0u);
}

// Needs no dialog and therefore not the fixture: the toolkit shows a box without a parent. With
// nothing queued, a box that has just an Ok button answers Ok.
TEST(HeadlessToolkit, MessageBoxesAreTitledCurvestdByDefault)
{
    CResourceChain chain;
    CHeadlessToolkit toolkit(chain);
    EXPECT_EQ(toolkit.ApplicationName(), "curvestd");
    EXPECT_EQ(toolkit.MessageBox(nullptr, "间隔数应在2到1000之间。", MessageButtons::Ok, MessageIcon::None),
              MessageResult::Ok);
    EXPECT_EQ(toolkit.Messages().front().title, "curvestd");
}

// The first click finds no preset answer, which counts as cancelled: the dialog is recorded, but
// no file is opened. The second gets "/tmp/map", which the default extension turns into
// "/tmp/map.bmp" before it reaches ShellOpen.
TEST_F(HeadlessToolkitTest, SaveFileDialogTakesThePresetAnswerAndShellOpenIsRecorded)
{
    CDialogScript script = Open();
    script.Click(kSave); // nothing preset: cancelled
    toolkit.QueueSaveFileAnswer("/tmp/map");
    script.Click(kSave);
    ASSERT_EQ(toolkit.FileDialogs().size(), 2u);
    EXPECT_FALSE(toolkit.FileDialogs()[0].answer.has_value());
    EXPECT_EQ(toolkit.FileDialogs()[1].options.filter, "位图(*.bmp)|*.bmp||");
    EXPECT_EQ(toolkit.OpenedFiles(), (std::vector<std::string>{"/tmp/map.bmp"}));
}

TEST_F(HeadlessToolkitTest, PaintingHandsTheContextToThePictureAreaForThePaintOnly)
{
    CDialogScript script = Open();
    // Resizing first makes the client rectangle differ from the template's 150 by 60, so the
    // recorded 40 by 30 can't be a leftover.
    script.Resize(kPicture, 40, 30);
    CRecordingDeviceContext dc(40, 30);
    script.Paint(kPicture, dc);
    ASSERT_EQ(dialog.painted.size(), 1u);
    EXPECT_EQ(dialog.painted[0], (CRect{0, 0, 40, 30}));
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::Rectangle).size(), 1u);
    // The context belongs to the picture area just for the duration of the paint. A pointer kept
    // by a handler would outlast the period in which the area offers it.
    EXPECT_EQ(dialog.PictureArea(kPicture)->GetDC(), nullptr);
    script.Paint(); // no context: the handler draws nothing
    EXPECT_EQ(dialog.painted.size(), 1u);

    // Repaint requests are counted per target: invalidating the grid doesn't add to the dialog's
    // count, nor the other way round.
    dialog.Invalidate();
    dialog.Grid(kTable)->Invalidate();
    EXPECT_EQ(script.DialogRepaintRequests(), 1);
    EXPECT_EQ(script.RepaintRequests(kTable), 1);
}

// Covers the reasons for a refusal: a control disabled by the template or by code, a hidden one,
// an id that doesn't exist, and an action that doesn't fit the kind of control. The text stays
// unchanged and no message box appears, so no handler ran on the way to the exception.
TEST_F(HeadlessToolkitTest, DisabledHiddenAndMissingControlsRefuseTheUser)
{
    CDialogScript script = Open();
    EXPECT_THROW(script.Click(kDisabled), CScriptError);
    dialog.GetDlgItem(kAsk)->Show(false);
    EXPECT_THROW(script.Click(kAsk), CScriptError);
    EXPECT_THROW(script.Click(999), CScriptError);
    EXPECT_THROW(script.Click(kName), CScriptError);
    EXPECT_THROW(script.PickRadio(kFlag), CScriptError);
    dialog.Edit(kName)->Enable(false);
    EXPECT_THROW(script.TypeText(kName, "x"), CScriptError);
    EXPECT_EQ(script.Text(kName), "initial");
    EXPECT_TRUE(toolkit.Messages().empty());
}

// Enter ends the dialog with kIdOk and carries the typed text into the member without an explicit
// UpdateData. The script stays usable for asking about the result, but acting on a control of the
// closed dialog throws.
TEST_F(HeadlessToolkitTest, EnterTakesTheValuesAndClosesEscapeCancels)
{
    CDialogScript script = Open();
    script.TypeText(kName, "new");
    script.PressEnter();
    EXPECT_FALSE(script.IsOpen());
    EXPECT_EQ(script.Result(), kIdOk);
    EXPECT_EQ(dialog.name, "new");
    EXPECT_THROW(script.Click(kAsk), CScriptError);
}

TEST_F(HeadlessToolkitTest, ModalRunPlaysTheQueuedScript)
{
    // Queued before DoModal because that call doesn't return until the dialog has ended, so the
    // script has to run from inside it. The second DoModal finds the queue empty, since a script
    // is played once.
    toolkit.QueueModalScript([](CDialogScript& script) {
        script.TypeText(kName, "modal");
        script.Click(kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.name, "initial"); // cancel takes no values
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.Window(), nullptr);

    // Without a script the dialog ends as if Escape was pressed.
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

// The two dialogs fail for different reasons: orphan has no parent and hence no toolkit, while
// unregistered has a toolkit whose chain holds no template. Without a toolkit, DoModal gives -1
// and a Yes/No box answers No. No script can be made for a dialog that isn't open.
TEST(Dialog, CannotOpenWithoutAToolkitOrATemplate)
{
    CResourceChain chain;
    CHeadlessToolkit toolkit(chain);
    CProbeDialog orphan(nullptr);
    EXPECT_FALSE(orphan.Create());
    EXPECT_EQ(orphan.DoModal(), -1);
    EXPECT_EQ(orphan.MessageBox("x", MessageButtons::YesNo), MessageResult::No);
    CProbeDialog unregistered(&toolkit.Desktop());
    EXPECT_FALSE(unregistered.Create());
    EXPECT_FALSE(unregistered.UpdateData(true));
    EXPECT_THROW(CDialogScript::Of(unregistered), CScriptError);
}

} // namespace

// The digits counted are significant ones, so the zeros after the point don't use them up:
// -0.000123456789 is shown as -0.000123457. Rounding affects the shown text alone, and the stored
// text keeps all its digits. Headings and text that isn't a number, even with digits in it as in
// "P50离散度", are shown as they are.
TEST(GridCells, AColumnShownRoundedShowsSixDigitsAndKeepsTheText)
{
    CGridCells cells;
    cells.SetFixedRowCount(1);
    cells.InsertColumn("均值", kGridHeadingCentred, -1, GridCellKind::Fixed, {});
    cells.InsertRow("", -1);
    cells.SetText(1, 0, "-0.000123456789");
    EXPECT_EQ(cells.ShownText(1, 0), "-0.000123456789") << "as it is until asked";
    ASSERT_TRUE(cells.SetColumnShownDigits(0, 6));
    EXPECT_EQ(cells.ShownText(1, 0), "-0.000123457");
    EXPECT_EQ(cells.Text(1, 0), "-0.000123456789");
    EXPECT_EQ(cells.ShownText(0, 0), "均值");
    cells.SetText(1, 0, "P50离散度");
    EXPECT_EQ(cells.ShownText(1, 0), "P50离散度");
    EXPECT_FALSE(cells.SetColumnShownDigits(0, 18));
}
