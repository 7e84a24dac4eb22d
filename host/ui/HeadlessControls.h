/*
 * Declares one class per family of controls, each joining the shared base to the interface that
 * dialog code uses for that family. The base answers for id, kind, text, size, visibility and
 * enabling, and the derived classes add only what is their own. Setters store a value and send no
 * event to the dialog. The extra members outside the interfaces let a script or a check read or
 * steer the state. The grid hands its cell work to CGridCells and keeps just the selection and two
 * switches itself.
 */
#pragma once
// The controls of a headless dialog: plain state in memory, changed by the dialog code
// through the control interfaces and by a script through CDialogScript.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ui/Controls.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/GridCells.h"

namespace host {

// Frames and labels, and the state every control shares.
class CHeadlessControl : public virtual IControl {
public:
    // The template entry is read during construction and not referred to afterwards, so it need
    // not outlive the control.
    CHeadlessControl(const ControlTemplate& control, CRect pixels);

    int Id() const override { return id_; }
    ControlKind Kind() const override { return kind_; }
    void Enable(bool enabled) override { enabled_ = enabled; }
    bool IsEnabled() const override { return enabled_; }
    void Show(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    std::string GetText() const override { return text_; }
    void SetText(std::string_view text) override { text_ = std::string(text); }
    // The origin is the control's own corner, so left and top are 0 wherever the control stands in
    // the dialog.
    CRect ClientRect() const override { return CRect{0, 0, size_.cx, size_.cy}; }
    // Nothing is painted here; the request is only counted, and the count is never reset.
    void Invalidate() override { ++repaintRequests_; }

    int RepaintRequests() const { return repaintRequests_; }
    // Changes the size alone and counts no repaint request.
    void Resize(CSize pixels) { size_ = pixels; }

private:
    int id_;
    ControlKind kind_;
    bool enabled_;
    bool visible_ = true;
    std::string text_;
    CSize size_;
    int repaintRequests_ = 0;
};

// The limit is applied by Typed and not by SetText, so dialog code can set a longer text than a
// user could type.
class CHeadlessEdit : public CHeadlessControl, public IEdit {
public:
    using CHeadlessControl::CHeadlessControl;
    // Zero and negative values both switch the limit off and read back as 0.
    void SetLimitText(int characters) override { limit_ = characters > 0 ? characters : 0; }
    int GetLimitText() const override { return limit_; }
    // What typing the text gives: at most the limit's count of characters.
    std::string Typed(std::string_view text) const;

private:
    int limit_ = 0;
};

// Serves push buttons, check boxes and radios alike. Checking a radio does not clear the others of
// its group, since a button knows nothing of its neighbours; whoever changes one must see to the
// rest.
class CHeadlessButton : public CHeadlessControl, public IButton {
public:
    using CHeadlessControl::CHeadlessControl;
    void SetCheck(bool checked) override { checked_ = checked; }
    bool GetCheck() const override { return checked_; }

private:
    bool checked_ = false;
};

// The template fixes for good whether the box is editable and whether it is sorted. Indices
// returned by the list calls hold until the next insertion or deletion, as a sorted box may insert
// anywhere.
class CHeadlessComboBox : public CHeadlessControl, public IComboBox {
public:
    CHeadlessComboBox(const ControlTemplate& control, CRect pixels);

    bool IsEditable() const { return editable_; }
    bool IsSorted() const override { return sorted_; }
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    void ResetContent() override;
    int GetCount() const override { return static_cast<int>(entries_.size()); }
    std::string GetLBText(int index) const override;
    int GetCurSel() const override { return selection_; }
    int SetCurSel(int index) override;
    int FindString(std::string_view prefix) const override;
    int FindStringExact(std::string_view text) const override;

    // The edit text of an editable box, the selected entry of the others.
    std::string GetText() const override;
    void SetText(std::string_view text) override;

    // The reference shows the live list, so strings and iterators taken from it do not survive a
    // change of the entries.
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    bool editable_;
    bool sorted_;
    std::vector<std::string> entries_;
    // Either kComboNoEntry or a valid index into entries_; AddString, DeleteString and
    // ResetContent keep it so.
    int selection_ = kComboNoEntry;
    // Read back only by editable boxes, though SetCurSel fills it for every box.
    std::string editText_;
};

// Forwards to CGridCells, whose rules on ranges and refusals therefore hold here too.
class CHeadlessGrid : public CHeadlessControl, public IGridCtrl {
public:
    using CHeadlessControl::CHeadlessControl;

    // Removes the columns and the fixed rows as well as the data, so a refill has to begin with
    // the fixed row count and the columns. The two switches below keep their values.
    void DeleteAllItems() override
    {
        cells_.Clear();
        selectedRow_ = -1;
    }
    void SetFixedRowCount(int rows) override { cells_.SetFixedRowCount(rows); }
    int GetFixedRowCount() const override { return cells_.FixedRowCount(); }
    // This switch and the row resize one are only remembered for reading back; no other method of
    // the class acts on them.
    void SetSingleRowSelection(bool on) override { singleRowSelection_ = on; }
    bool GetSingleRowSelection() const override { return singleRowSelection_; }
    void SetRowResize(bool on) override { rowResize_ = on; }
    bool GetRowResize() const override { return rowResize_; }

    int InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                     std::vector<std::string> list) override
    {
        return cells_.InsertColumn(heading, format, position, kind, std::move(list));
    }
    bool SetColumnWidth(int column, int width) override { return cells_.SetColumnWidth(column, width); }
    int GetColumnWidth(int column) const override { return cells_.ColumnWidth(column); }
    bool SetColumnDataType(int column, GridCellKind kind, std::vector<std::string> list) override
    {
        return cells_.SetColumnKind(column, kind, std::move(list));
    }
    GridCellKind GetColumnDataType(int column) const override { return cells_.ColumnKind(column); }
    bool SetColumnShownDigits(int column, int digits) override { return cells_.SetColumnShownDigits(column, digits); }
    int GetColumnShownDigits(int column) const override { return cells_.ColumnShownDigits(column); }
    std::vector<std::string> GetColumnList(int column) const override { return cells_.ColumnList(column); }
    int GetColumnCount() const override { return cells_.ColumnCount(); }

    int InsertRow(std::string_view firstCellText, int position) override
    {
        return cells_.InsertRow(firstCellText, position);
    }
    // The selected row is not adjusted here; GetSelectedRow checks it when asked.
    bool DeleteRow(int row) override { return cells_.DeleteRow(row); }
    int GetRowCount() const override { return cells_.RowCount(); }

    std::string GetItemText(int row, int column) const override { return cells_.Text(row, column); }
    bool SetItemText(int row, int column, std::string_view text) override { return cells_.SetText(row, column, text); }
    RgbColour GetItemBkColour(int row, int column) const override { return cells_.BkColour(row, column); }
    bool SetItemBkColour(int row, int column, RgbColour colour) override
    {
        return cells_.SetBkColour(row, column, colour);
    }

    int GetSelectedRow() const override;
    void SetSelectedRow(int row) override;

    const CGridCells& Cells() const { return cells_; }

private:
    CGridCells cells_;
    // May be out of date after rows change, so read it through GetSelectedRow.
    int selectedRow_ = -1;
    bool singleRowSelection_ = false;
    bool rowResize_ = true;
};

class CHeadlessPictureArea : public CHeadlessControl, public IPictureArea {
public:
    using CHeadlessControl::CHeadlessControl;
    // Null outside a paint, so drawing code has to test the pointer before using it.
    IDeviceContext* GetDC() override { return context_; }
    // The context handed out while a paint runs; null afterwards.
    void SetPaintContext(IDeviceContext* context) { context_ = context; }

private:
    // Borrowed, not owned: whoever sets it must set it back to null before the context goes away.
    IDeviceContext* context_ = nullptr;
};

// The headless control for a template entry.
std::unique_ptr<CHeadlessControl> MakeHeadlessControl(const ControlTemplate& control, CRect pixels);

} // namespace host
