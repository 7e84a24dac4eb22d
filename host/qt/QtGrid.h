#pragma once
// The well and degree tables on screen: a table view over the grid's cells (a
// CQtGridModel, which holds the one copy of them), each column edited and painted by the
// delegate of its cell kind. The first fixed row is the horizontal header; further fixed
// rows show as read-only rows. Rows and columns below are the grid's indexes.
//
// The cells edit as their kind says: fixed cells not at all, check cells toggle "TRUE" /
// "FALSE" on a click or the space bar, colour cells open a colour picker, list cells a
// combo box of the column's list on the first click, number cells a line editor. Every
// finished edit and every header click is reported with the host grid's notification codes.
//
// With many rows selected, the space bar sets the focused check column of every selected
// row to the focused cell's new state. Columns widen to their contents (never below the
// width the dialog asked for) until the user sizes one by hand; a cell too narrow for its
// text shows it whole in a tooltip.
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <string>
#include <string_view>

#include <QTableView>

#include "host/qt/QtControls.h"
#include "host/qt/QtGridModel.h"
#include "host/ui/Controls.h"

class QStyledItemDelegate;

namespace host {

class CQtFrozenColumn;

class CQtGridWidget final : public QTableView {
public:
    // Gets the code (kGridNotifyEndEdit, kGridNotifyHeaderClick or
    // kGridNotifySelectionChanged), row and column.
    using Notify = std::function<void(int code, int row, int column)>;
    // Gets the row, the column and why the cell refused what was typed.
    using NotifyRefusal = std::function<void(int row, int column, const std::string& reason)>;

    CQtGridWidget(QWidget* parent, Notify notify);

    void SetRefusalNotify(NotifyRefusal notify) { model_->SetRefusalNotify(std::move(notify)); }

    CQtGridModel& Model() { return *model_; }
    const CGridCells& Cells() const { return model_->Cells(); }

    // Column changes that the view shows besides the model's data.
    bool SetColumnWidth(int column, int width);
    bool SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list);
    bool SetColumnShownDigits(int column, int digits);
    void SetSingleRowSelection(bool on);
    void SetRowResize(bool on);

    // What the user's clicks and editors do; false when the cell does not take it.
    bool ToggleCheckCell(int row, int column) { return model_->ToggleCheck(row, column); }
    bool CommitCellText(int row, int column, std::string_view text) { return model_->CommitText(row, column, text); }
    bool CommitCellColour(int row, int column, RgbColour colour) { return model_->CommitColour(row, column, colour); }
    void ClickHeader(int row, int column);

    // Model row of a table row and back; -1 when there is none.
    int ModelRow(int tableRow) const;
    int TableRow(int modelRow) const;
    bool IsDataCell(int row, int column) const { return model_->IsDataCell(row, column); }
    bool IsEditing() const { return state() == EditingState; }
    // Where a model cell shows in the viewport, for tests that click it.
    QRect CellRect(int row, int column) const;
    // Grid rows with at least one selected cell, ascending.
    std::vector<int> SelectedRows() const;
    // The data row of the current cell, -1 for none; setting it selects the row and
    // sends no notification.
    int CurrentDataRow() const;
    void SetCurrentDataRow(int row);
    // Sets the check cells of the column in the rows to the state; false when none changed.
    bool SetChecks(const std::vector<int>& rows, int column, bool on);
    // Whether the end of edit being notified is one of several a key press made at once.
    bool ChangingSelection() const { return changingSelection_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The frozen first column follows the table.
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    // A cell under the frozen column scrolls out from under it.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void ScheduleFit();
    void FitColumns();
    int ContentWidth(int column) const;
    // Widths, delegates and the header after the columns changed.
    void ShowColumns();
    QStyledItemDelegate* DelegateOf(GridCellKind kind);
    void OnClicked(const QModelIndex& index);
    void OnCurrentRowChanged(const QModelIndex& current);

    CQtGridModel* model_;
    Notify notify_;
    CQtFrozenColumn* frozen_ = nullptr;
    std::map<GridCellKind, QStyledItemDelegate*> delegates_; // children of the view, made on first use
    std::set<int> sizedByHand_;
    bool sizingColumns_ = false;
    bool fitScheduled_ = false;
    bool settingCurrent_ = false;
    bool changingSelection_ = false;
};

class CQtGrid final : public CQtControl, public IGridCtrl {
public:
    CQtGrid(const ControlTemplate& control, CQtGridWidget* grid);

    void DeleteAllItems() override;
    void SetFixedRowCount(int rows) override;
    int GetFixedRowCount() const override;
    void SetSingleRowSelection(bool on) override;
    bool GetSingleRowSelection() const override { return singleRowSelection_; }
    void SetRowResize(bool on) override;
    bool GetRowResize() const override { return rowResize_; }

    int InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                     std::vector<std::string> list) override;
    bool SetColumnWidth(int column, int width) override;
    int GetColumnWidth(int column) const override;
    bool SetColumnDataType(int column, GridCellKind kind, std::vector<std::string> list) override;
    GridCellKind GetColumnDataType(int column) const override;
    bool SetColumnShownDigits(int column, int digits) override;
    int GetColumnShownDigits(int column) const override;
    std::vector<std::string> GetColumnList(int column) const override;
    int GetColumnCount() const override;

    int InsertRow(std::string_view firstCellText, int position) override;
    bool DeleteRow(int row) override;
    int GetRowCount() const override;

    std::string GetItemText(int row, int column) const override;
    bool SetItemText(int row, int column, std::string_view text) override;
    RgbColour GetItemBkColour(int row, int column) const override;
    bool SetItemBkColour(int row, int column, RgbColour colour) override;

    int GetSelectedRow() const override { return grid_->CurrentDataRow(); }
    void SetSelectedRow(int row) override { grid_->SetCurrentDataRow(row); }

    CQtGridWidget& Table() { return *grid_; }

private:
    CQtGridWidget* grid_;
    bool singleRowSelection_ = false;
    bool rowResize_ = true;
};

} // namespace host
