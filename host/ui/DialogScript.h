#pragma once
// Plays the user in a headless dialog: every action changes the controls as the user's
// input would and fires the event the dialog's handlers listen to. An action a user
// could not perform (no such control, a control of another kind, disabled or hidden,
// an entry or cell that is not there, a closed dialog) throws CScriptError and changes
// nothing.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/draw/Colour.h"
#include "host/draw/DeviceContext.h"
#include "host/ui/Controls.h"

namespace host {

class CDialog;
class CHeadlessControl;
class CHeadlessDialogWindow;

class CScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CDialogScript {
public:
    explicit CDialogScript(CHeadlessDialogWindow& window);
    // The script of a dialog opened with Create on the headless toolkit.
    static CDialogScript Of(CDialog& dialog);

    // Replaces the text of an edit or an editable drop-down box as typed (an edit's
    // limit cuts it) and fires EditChanged.
    void TypeText(int id, std::string_view text);
    // Selects the entry of a drop-down box (the exact text, else the text ignoring case)
    // and fires SelectionChanged.
    void SelectEntry(int id, std::string_view text);
    void SelectEntry(int id, int index);
    // Clicks a check box when its state differs from the wanted one.
    void Check(int id, bool checked);
    // Clicks a radio: it becomes the checked one of its group.
    void PickRadio(int id);
    // Clicks a button, check box or radio and fires Clicked.
    void Click(int id);
    // The default button's click (nothing when it is disabled); Escape's cancel.
    void PressEnter();
    void PressEscape();

    // Ends the edit of a grid cell with the text and fires the end-of-edit notification.
    // Fixed cells cannot be edited, list cells take an entry of their column's list,
    // check cells "TRUE" or "FALSE", colour cells only a colour.
    void EditCell(int gridId, int row, int column, std::string_view text);
    void EditCellColour(int gridId, int row, int column, RgbColour colour);
    // Pastes texts into several cells at once: each is checked as EditCell checks it (one
    // refused changes none, a number cell's refusal told to the dialog), then one end-of-edit notification fires, for the last cell.
    struct CellEdit {
        int row = 0;
        int column = 0;
        std::string text;
    };
    void EditCells(int gridId, const std::vector<CellEdit>& edits);
    // Toggles a check cell ("TRUE" becomes "FALSE", anything else "TRUE") and fires end-of-edit.
    void ClickCheckCell(int gridId, int row, int column);
    // Clicks the header cell of a column (row 0) and fires the header-click notification.
    void ClickHeader(int gridId, int column);
    // Clicks a data row: it becomes the selected row, and a selection-changed notification
    // fires when it was not already.
    void SelectRow(int gridId, int row);

    // Runs the dialog's paint handler with the picture area drawing into the context.
    void Paint(int pictureAreaId, IDeviceContext& context);
    // Runs the paint handler with no context for any area.
    void Paint();
    // Gives a control another size in pixels, as the user resizing the dialog would.
    void Resize(int id, int width, int height);

    // Read back any control.
    IControl& Control(int id);
    IEdit& Edit(int id);
    IButton& Button(int id);
    IComboBox& ComboBox(int id);
    IGridCtrl& Grid(int id);
    std::string Text(int id);
    bool IsChecked(int id);
    bool IsEnabled(int id);
    bool IsVisible(int id);
    std::vector<std::string> Entries(int id);
    int RepaintRequests(int id);
    int DialogRepaintRequests() const;

    bool IsOpen() const;
    std::optional<int> Result() const;
    CHeadlessDialogWindow& Window() { return window_; }

private:
    CHeadlessControl& Usable(int id);
    template <class Control>
    Control& UsableAs(int id, const char* kindName);
    template <class Control>
    Control& As(int id, const char* kindName);
    void RequireOpen() const;
    void CheckCell(IGridCtrl& grid, int row, int column);
    // Refuses an edit the cell cannot take; false, with the dialog told why, for a
    // number cell given what is no number.
    bool CheckCellText(int gridId, IGridCtrl& grid, int row, int column, std::string_view text);
    void Select(IComboBox& box, int index);
    void NotifyEndEdit(int gridId, int row, int column);

    CHeadlessDialogWindow& window_;
};

} // namespace host
