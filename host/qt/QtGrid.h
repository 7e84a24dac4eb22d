#pragma once
// The well and degree tables on screen: a QTableWidget that shows a CGridCells model,
// the same model the headless grid keeps. The first fixed row is the horizontal header;
// further fixed rows show as read-only rows. Rows and columns below are model indexes.
//
// The cells edit as their kind says: fixed cells not at all, check cells toggle "TRUE" /
// "FALSE" on a click or the space bar, colour cells open a colour picker, list cells a
// combo box of the column's list, number cells a line editor. Every finished edit and
// every header click is reported with the host grid's notification codes.
#include <functional>
#include <string>
#include <string_view>

#include <QTableWidget>

#include "host/qt/QtControls.h"
#include "host/ui/Controls.h"
#include "host/ui/GridCells.h"

class CQtGridWidget final : public QTableWidget {
public:
    // Gets the code (kGridNotifyEndEdit or kGridNotifyHeaderClick), row and column.
    using Notify = std::function<void(int code, int row, int column)>;
    // Gets the row, the column and why the cell refused what was typed.
    using NotifyRefusal = std::function<void(int row, int column, const std::string& reason)>;

    CQtGridWidget(QWidget* parent, Notify notify);

    void SetRefusalNotify(NotifyRefusal notify) { notifyRefusal_ = std::move(notify); }

    CGridCells& Cells() { return cells_; }
    const CGridCells& Cells() const { return cells_; }

    // Showing the model after it changed.
    void ShowAll();
    void ShowInsertedRow(int row);
    void ShowRemovedRow(int row);
    void ShowCell(int row, int column);
    void ShowColumn(int column);
    void SetSingleRowSelection(bool on);
    void SetRowResize(bool on);

    // What the user's clicks and editors do; false when the cell does not take it.
    bool ToggleCheckCell(int row, int column);
    bool CommitCellText(int row, int column, std::string_view text);
    bool CommitCellColour(int row, int column, RgbColour colour);
    // Opens the colour picker on a colour cell and commits the colour chosen.
    bool PickCellColour(int row, int column);
    void ClickHeader(int row, int column);

    // Model row of a table row and back; -1 when there is none.
    int ModelRow(int tableRow) const;
    int TableRow(int modelRow) const;
    bool IsDataCell(int row, int column) const;
    bool IsEditing() const { return state() == EditingState; }
    // Where a model cell shows in the viewport, for tests that click it.
    QRect CellRect(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int HeaderRows() const { return cells_.FixedRowCount() > 0 ? 1 : 0; }
    void ShowHeader();
    void FillCell(QTableWidgetItem& item, int row, int column) const;
    void OnClicked(const QModelIndex& index);
    void OnDoubleClicked(const QModelIndex& index);

    // A number cell takes a number or nothing; anything else keeps the old text.
    bool RefusesText(int row, int column, std::string_view text);

    CGridCells cells_;
    Notify notify_;
    NotifyRefusal notifyRefusal_;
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
    std::vector<std::string> GetColumnList(int column) const override;
    int GetColumnCount() const override;

    int InsertRow(std::string_view firstCellText, int position) override;
    bool DeleteRow(int row) override;
    int GetRowCount() const override;

    std::string GetItemText(int row, int column) const override;
    bool SetItemText(int row, int column, std::string_view text) override;
    RgbColour GetItemBkColour(int row, int column) const override;
    bool SetItemBkColour(int row, int column, RgbColour colour) override;

    CQtGridWidget& Table() { return *grid_; }

private:
    CQtGridWidget* grid_;
    bool singleRowSelection_ = false;
    bool rowResize_ = true;
};
