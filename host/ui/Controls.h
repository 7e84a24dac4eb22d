#pragma once
// The controls of a dialog as the dialog code sees them, whatever toolkit draws them.
// A dialog's window owns its controls; pointers to them stay valid while it is open.
#include <string>
#include <string_view>
#include <vector>

#include "host/draw/Colour.h"
#include "host/draw/DeviceContext.h"
#include "host/draw/Geometry.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/GridTypes.h"

namespace host {

// What a control reports to its dialog's handlers.
enum class ControlEvent {
    Clicked,          // a button, check box or radio was clicked
    SelectionChanged, // a drop-down box's selected entry changed
    EditChanged,      // the user changed the text of an edit or an editable drop-down box
};

class IControl {
public:
    virtual ~IControl();

    virtual int Id() const = 0;
    virtual ControlKind Kind() const = 0;

    virtual void Enable(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Show(bool visible) = 0;
    virtual bool IsVisible() const = 0;

    // Caption of a button, frame or label; the text of an edit or of a drop-down box
    // (for a box without editable text, setting it selects the entry with that text).
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;

    // Pixels, left = top = 0.
    virtual CRect ClientRect() const = 0;
    // Asks the toolkit to repaint the control.
    virtual void Invalidate() = 0;
};

class IEdit : public virtual IControl {
public:
    // Most characters the user may type; 0 for no limit. Setting the text is not limited.
    virtual void SetLimitText(int characters) = 0;
    virtual int GetLimitText() const = 0;
};

// Push buttons, check boxes and radios.
class IButton : public virtual IControl {
public:
    // Checking a radio from code leaves the other radios of its group alone.
    virtual void SetCheck(bool checked) = 0;
    virtual bool GetCheck() const = 0;
};

inline constexpr int kComboNoEntry = -1;

// Drop-down boxes, editable or not, sorted or not.
class IComboBox : public virtual IControl {
public:
    virtual bool IsSorted() const = 0;
    // Index the entry got: the end, or its alphabetical place in a sorted box.
    virtual int AddString(std::string_view text) = 0;
    // Entries left, or kComboNoEntry when the index is out of range.
    virtual int DeleteString(int index) = 0;
    virtual void ResetContent() = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetLBText(int index) const = 0; // empty out of range

    virtual int GetCurSel() const = 0; // kComboNoEntry when nothing is selected
    // Selects the entry (an editable box also shows its text); an index out of range
    // clears the selection and the edit text and gives kComboNoEntry.
    virtual int SetCurSel(int index) = 0;

    // First entry that begins with the text / equals it, ignoring the case of ASCII
    // letters; kComboNoEntry when none does.
    virtual int FindString(std::string_view prefix) const = 0;
    virtual int FindStringExact(std::string_view text) const = 0;
};

// The well and degree tables.
class IGridCtrl : public virtual IControl {
public:
    virtual void DeleteAllItems() = 0; // rows, columns and fixed rows
    virtual void SetFixedRowCount(int rows) = 0; // adds rows up to that count
    virtual int GetFixedRowCount() const = 0;
    virtual void SetSingleRowSelection(bool on) = 0;
    virtual bool GetSingleRowSelection() const = 0;
    virtual void SetRowResize(bool on) = 0;
    virtual bool GetRowResize() const = 0;

    // Index of the new column, or -1. position -1 appends. The heading goes into row 0
    // when the grid has a fixed row.
    virtual int InsertColumn(std::string_view heading, int format = kGridHeadingCentred, int position = -1,
                             GridCellKind kind = GridCellKind::Number, std::vector<std::string> list = {}) = 0;
    virtual bool SetColumnWidth(int column, int width) = 0; // pixels
    virtual int GetColumnWidth(int column) const = 0;       // -1 out of range
    virtual bool SetColumnDataType(int column, GridCellKind kind, std::vector<std::string> list = {}) = 0;
    virtual GridCellKind GetColumnDataType(int column) const = 0;
    virtual std::vector<std::string> GetColumnList(int column) const = 0;
    virtual int GetColumnCount() const = 0;
    // A column whose numbers are shown rounded to so many significant digits for reading
    // (0: as they are); the cells keep, and give, their whole text.
    virtual bool SetColumnShownDigits(int column, int digits) = 0;
    virtual int GetColumnShownDigits(int column) const = 0;

    // Index of the new row, or -1 (no columns yet). position -1 appends; the other
    // cells start empty.
    virtual int InsertRow(std::string_view firstCellText, int position = -1) = 0;
    virtual bool DeleteRow(int row) = 0;
    virtual int GetRowCount() const = 0; // the fixed rows included

    virtual std::string GetItemText(int row, int column) const = 0; // empty out of range
    virtual bool SetItemText(int row, int column, std::string_view text) = 0;
    virtual RgbColour GetItemBkColour(int row, int column) const = 0; // kGridDefaultBkColour when unset
    virtual bool SetItemBkColour(int row, int column, RgbColour colour) = 0;

    // The data row the user selected (the current row); -1 when none is. Setting it from
    // code sends no notification; a row out of the data rows clears it.
    virtual int GetSelectedRow() const = 0;
    virtual void SetSelectedRow(int row) = 0;
};

// An area the dialog paints itself in its paint handler.
class IPictureArea : public virtual IControl {
public:
    // The context to draw the area with while the dialog's paint handler runs, owned by
    // the toolkit; null at any other time.
    virtual IDeviceContext* GetDC() = 0;
};

} // namespace host
