/*
 * Drives a headless dialog by changing its controls directly and then sending the matching event
 * or notification to the window's sink. Actions on a control pass through Usable or UsableAs,
 * which demand an open dialog and an enabled, visible control; reading goes through As, which
 * checks just the id and the kind. State is changed before the event is sent, because handlers run
 * inside that call and read the controls. A handler may also close the dialog, so the next action
 * checks again whether it is open.
 */
#include "host/ui/DialogScript.h"

#include <algorithm>
#include <string>

#include "host/ui/Dialog.h"
#include "host/ui/GridCells.h"
#include "host/ui/HeadlessDialogWindow.h"

namespace host {

namespace {

std::string Named(int id)
{
    return "control " + std::to_string(id);
}

// Being noreturn lets callers use a pointer straight after its null check and lets a switch case
// end without a break.
[[noreturn]] void Refuse(const std::string& why)
{
    throw CScriptError(why);
}

// Hands the context to the area for the length of one paint, also when the paint throws.
class CPaintScope {
public:
    CPaintScope(CHeadlessPictureArea* area, IDeviceContext* context) : area_(area)
    {
        if (area_ != nullptr)
            area_->SetPaintContext(context);
    }
    ~CPaintScope()
    {
        if (area_ != nullptr)
            area_->SetPaintContext(nullptr);
    }
    // A copy would clear the area's context when it was destroyed, possibly while the paint was
    // still running.
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;

private:
    CHeadlessPictureArea* area_;
};

} // namespace

CDialogScript::CDialogScript(CHeadlessDialogWindow& window) : window_(window) {}

CDialogScript CDialogScript::Of(CDialog& dialog)
{
    // The cast yields null both for a dialog without a window and for a window of another toolkit,
    // so one test covers both. The script keeps a reference to the window, which the dialog owns,
    // and must not be used after that window is destroyed.
    auto* window = dynamic_cast<CHeadlessDialogWindow*>(dialog.Window());
    if (window == nullptr)
        Refuse("the dialog is not open in the headless toolkit");
    return CDialogScript(*window);
}

void CDialogScript::RequireOpen() const
{
    if (!window_.IsOpen())
        Refuse("the dialog is closed");
}

// Tells a missing control from one of the wrong kind in the error text. It does not look at the
// enabled, visible or open state, so it also serves reads and the radios that Click clears.
template <class Control>
Control& CDialogScript::As(int id, const char* kindName)
{
    CHeadlessControl* control = window_.FindHeadlessControl(id);
    if (control == nullptr)
        Refuse("no " + Named(id));
    auto* typed = dynamic_cast<Control*>(control);
    if (typed == nullptr)
        Refuse(Named(id) + " is no " + kindName);
    return *typed;
}

CHeadlessControl& CDialogScript::Usable(int id)
{
    RequireOpen();
    CHeadlessControl& control = As<CHeadlessControl>(id, "control");
    if (!control.IsEnabled())
        Refuse(Named(id) + " is disabled");
    if (!control.IsVisible())
        Refuse(Named(id) + " is hidden");
    return control;
}

// The state is checked before the kind, so a disabled control of the wrong kind is reported as
// disabled.
template <class Control>
Control& CDialogScript::UsableAs(int id, const char* kindName)
{
    Usable(id);
    return As<Control>(id, kindName);
}

void CDialogScript::TypeText(int id, std::string_view text)
{
    // An edit passes the text through its own Typed first, while a drop-down box gets it as given.
    // EditChanged fires even when the text equals what was there.
    CHeadlessControl& control = Usable(id);
    if (auto* edit = dynamic_cast<CHeadlessEdit*>(&control))
        edit->SetText(edit->Typed(text));
    else if (auto* box = dynamic_cast<CHeadlessComboBox*>(&control); box != nullptr && box->IsEditable())
        box->SetText(text);
    else
        Refuse(Named(id) + " takes no typing");
    window_.Sink().OnControlEvent(id, ControlEvent::EditChanged);
}

void CDialogScript::SelectEntry(int id, std::string_view text)
{
    auto& box = UsableAs<CHeadlessComboBox>(id, "drop-down box");
    const auto& entries = box.Entries();
    // The case-sensitive search comes first so that entries differing in case stay reachable: with
    // "ab" and "AB" in the list, "AB" picks index 1 rather than whichever match the looser search
    // finds.
    const auto exact = std::find(entries.begin(), entries.end(), text);
    const int index = exact != entries.end() ? static_cast<int>(exact - entries.begin()) : box.FindStringExact(text);
    if (index == kComboNoEntry)
        Refuse(Named(id) + " has no entry \"" + std::string(text) + "\"");
    Select(box, index);
}

void CDialogScript::SelectEntry(int id, int index)
{
    auto& box = UsableAs<CHeadlessComboBox>(id, "drop-down box");
    if (index < 0 || index >= box.GetCount())
        Refuse(Named(id) + " has no entry " + std::to_string(index));
    Select(box, index);
}

// Fires SelectionChanged even when the index was already selected.
void CDialogScript::Select(IComboBox& box, int index)
{
    box.SetCurSel(index);
    window_.Sink().OnControlEvent(box.Id(), ControlEvent::SelectionChanged);
}

void CDialogScript::Check(int id, bool checked)
{
    auto& button = UsableAs<CHeadlessButton>(id, "button");
    if (button.Kind() != ControlKind::CheckBox)
        Refuse(Named(id) + " is no check box");
    // Goes through Click so that the toggle and the Clicked event stay together; a box already in
    // the wanted state fires nothing.
    if (button.GetCheck() != checked)
        Click(id);
}

void CDialogScript::PickRadio(int id)
{
    auto& button = UsableAs<CHeadlessButton>(id, "button");
    if (button.Kind() != ControlKind::RadioButton)
        Refuse(Named(id) + " is no radio");
    Click(id);
}

void CDialogScript::Click(int id)
{
    auto& button = UsableAs<CHeadlessButton>(id, "button");
    if (button.Kind() == ControlKind::CheckBox) {
        button.SetCheck(!button.GetCheck());
    } else if (button.Kind() == ControlKind::RadioButton) {
        // The group is taken from the template, and its members are reached with As, so disabled
        // or hidden radios are cleared too. The whole group is consistent before Clicked fires.
        // Push buttons skip both branches and just fire the event.
        for (int member : RadioGroupOf(window_.Template(), id))
            As<CHeadlessButton>(member, "radio").SetCheck(member == id);
    }
    window_.Sink().OnControlEvent(id, ControlEvent::Clicked);
}

void CDialogScript::PressEnter()
{
    RequireOpen();
    const auto& controls = window_.Template().controls;
    const auto defaultButton = std::find_if(controls.begin(), controls.end(), [](const ControlTemplate& control) {
        return control.kind == ControlKind::DefaultPushButton;
    });
    // Without a default button in the template, Enter stands for kIdOk. A disabled or hidden
    // button swallows the key, but when no control has the id the event is still sent, which lets
    // the dialog's default OK handling run.
    const int id = defaultButton != controls.end() ? defaultButton->id : kIdOk;
    if (CHeadlessControl* button = window_.FindHeadlessControl(id);
        button != nullptr && (!button->IsEnabled() || !button->IsVisible()))
        return;
    window_.Sink().OnControlEvent(id, ControlEvent::Clicked);
}

void CDialogScript::PressEscape()
{
    RequireOpen();
    // Sent without looking up a cancel button, so Escape works in a dialog that has none.
    window_.Sink().OnControlEvent(kIdCancel, ControlEvent::Clicked);
}

void CDialogScript::CheckCell(IGridCtrl& grid, int row, int column)
{
    // Rows are counted from the top of the grid with the fixed ones included: with 1 fixed row and
    // 4 rows in all, rows 1 to 3 pass. The range test precedes the column type query, which
    // therefore gets a valid column.
    if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount() || column < 0 || column >= grid.GetColumnCount())
        Refuse(Named(grid.Id()) + " has no editable cell (" + std::to_string(row) + ", " + std::to_string(column) +
               ")");
    if (grid.GetColumnDataType(column) == GridCellKind::Fixed)
        Refuse(Named(grid.Id()) + " column " + std::to_string(column) + " is fixed text");
}

void CDialogScript::NotifyEndEdit(int gridId, int row, int column)
{
    window_.Sink().OnGridNotify(CGridNotification{gridId, kGridNotifyEndEdit, row, column});
}

void CDialogScript::EditCell(int gridId, int row, int column, std::string_view text)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    // False means a number cell refused the text and the dialog has been told, so the method
    // returns without an exception and without an end-of-edit notification.
    if (!CheckCellText(gridId, grid, row, column, text))
        return;
    grid.SetItemText(row, column, text);
    NotifyEndEdit(gridId, row, column);
}

void CDialogScript::EditCells(int gridId, const std::vector<CellEdit>& edits)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    bool accepted = true;
    // The check stands left of && so that it runs for each edit even after a refusal; the other
    // way round, later bad numbers would go unreported. Writing waits for a second loop, so an
    // edit that throws or is refused leaves the grid's texts as they were.
    for (const CellEdit& edit : edits)
        accepted = CheckCellText(gridId, grid, edit.row, edit.column, edit.text) && accepted;
    if (!accepted)
        return;
    // Written in list order, so when two edits name the same cell the later text stays.
    for (const CellEdit& edit : edits)
        grid.SetItemText(edit.row, edit.column, edit.text);
    if (!edits.empty())
        NotifyEndEdit(gridId, edits.back().row, edits.back().column);
}

// Two kinds of refusal: text that a user could not have entered throws, while a malformed number,
// which a user can type, is reported to the dialog and returns false.
bool CDialogScript::CheckCellText(int gridId, IGridCtrl& grid, int row, int column, std::string_view text)
{
    CheckCell(grid, row, column);
    const std::string where = Named(gridId) + " cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
    switch (grid.GetColumnDataType(column)) {
    // No break is needed, since Refuse does not return.
    case GridCellKind::Colour:
        Refuse(where + " takes a colour");
    case GridCellKind::Check:
        if (text != kGridTrue && text != kGridFalse)
            Refuse(where + " takes TRUE or FALSE");
        break;
    case GridCellKind::List: {
        const auto list = grid.GetColumnList(column);
        if (std::find(list.begin(), list.end(), text) == list.end())
            Refuse(where + " offers no \"" + std::string(text) + "\"");
        break;
    }
    case GridCellKind::Number:
        // An empty refusal string means the number is acceptable.
        if (std::string refusal = NumberCellRefusal(text); !refusal.empty()) {
            // As on screen: the cell keeps its text and the dialog hears why.
            window_.Sink().OnGridEditRefused(gridId, row, column, refusal);
            return false;
        }
        break;
    // CheckCell has already thrown for fixed columns, so this case just completes the switch.
    case GridCellKind::Fixed:
        break;
    }
    return true;
}

void CDialogScript::EditCellColour(int gridId, int row, int column, RgbColour colour)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    CheckCell(grid, row, column);
    if (grid.GetColumnDataType(column) != GridCellKind::Colour)
        Refuse(Named(gridId) + " column " + std::to_string(column) + " is no colour column");
    // A colour cell holds its value as the background colour; its text is left alone.
    grid.SetItemBkColour(row, column, colour);
    NotifyEndEdit(gridId, row, column);
}

void CDialogScript::ClickCheckCell(int gridId, int row, int column)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    CheckCell(grid, row, column);
    if (grid.GetColumnDataType(column) != GridCellKind::Check)
        Refuse(Named(gridId) + " column " + std::to_string(column) + " is no check column");
    grid.SetItemText(row, column, grid.GetItemText(row, column) == kGridTrue ? kGridFalse : kGridTrue);
    NotifyEndEdit(gridId, row, column);
}

void CDialogScript::ClickHeader(int gridId, int column)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    // A grid without fixed rows has no header to click. The notification carries row 0 even when
    // there are several fixed rows, and the grid itself is not changed here.
    if (grid.GetFixedRowCount() == 0 || column < 0 || column >= grid.GetColumnCount())
        Refuse(Named(gridId) + " has no header cell in column " + std::to_string(column));
    window_.Sink().OnGridNotify(CGridNotification{gridId, kGridNotifyHeaderClick, 0, column});
}

void CDialogScript::SelectRow(int gridId, int row)
{
    auto& grid = UsableAs<CHeadlessGrid>(gridId, "grid");
    if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount())
        Refuse(Named(gridId) + " has no data row " + std::to_string(row));
    // A click on the row already selected returns before the notification, so handlers hear of
    // real changes only.
    if (grid.GetSelectedRow() == row)
        return;
    grid.SetSelectedRow(row);
    window_.Sink().OnGridNotify(CGridNotification{gridId, kGridNotifySelectionChanged, row, 0});
}

void CDialogScript::Paint(int pictureAreaId, IDeviceContext& context)
{
    RequireOpen();
    // The lookup uses As, so a hidden or disabled area can be painted too. The scope has to
    // outlive the paint request below: its destructor takes the context away again, and the area
    // is not left pointing at a context the caller may destroy.
    CPaintScope scope(&As<CHeadlessPictureArea>(pictureAreaId, "picture area"), &context);
    window_.Sink().OnPaintRequest();
}

void CDialogScript::Paint()
{
    RequireOpen();
    window_.Sink().OnPaintRequest();
}

void CDialogScript::Resize(int id, int width, int height)
{
    // Zero is allowed. Neither the open state nor the control's enabled or visible state is
    // checked, and no event is sent from here.
    if (width < 0 || height < 0)
        Refuse("a size cannot be negative");
    As<CHeadlessControl>(id, "control").Resize(CSize{width, height});
}

// These readers skip the open, enabled and visible checks, so a test can inspect a greyed-out or
// hidden control; a wrong id or kind still throws.
IControl& CDialogScript::Control(int id) { return As<CHeadlessControl>(id, "control"); }
IEdit& CDialogScript::Edit(int id) { return As<CHeadlessEdit>(id, "edit"); }
IButton& CDialogScript::Button(int id) { return As<CHeadlessButton>(id, "button"); }
IComboBox& CDialogScript::ComboBox(int id) { return As<CHeadlessComboBox>(id, "drop-down box"); }
IGridCtrl& CDialogScript::Grid(int id) { return As<CHeadlessGrid>(id, "grid"); }

std::string CDialogScript::Text(int id) { return Control(id).GetText(); }
bool CDialogScript::IsChecked(int id) { return Button(id).GetCheck(); }
bool CDialogScript::IsEnabled(int id) { return Control(id).IsEnabled(); }
bool CDialogScript::IsVisible(int id) { return Control(id).IsVisible(); }
std::vector<std::string> CDialogScript::Entries(int id) { return As<CHeadlessComboBox>(id, "drop-down box").Entries(); }
int CDialogScript::RepaintRequests(int id) { return As<CHeadlessControl>(id, "control").RepaintRequests(); }
int CDialogScript::DialogRepaintRequests() const { return window_.RepaintRequests(); }

bool CDialogScript::IsOpen() const { return window_.IsOpen(); }
std::optional<int> CDialogScript::Result() const { return window_.Result(); }

} // namespace host
