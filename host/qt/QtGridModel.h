#pragma once
// The cells of a grid control as a Qt table model: the one copy of the cells, kept in a
// CGridCells so the rules are those of the headless grid. The first fixed row is the
// horizontal header; further fixed rows are read-only rows of the table. Rows and
// columns in the methods below are the grid's; a QModelIndex row is a table row.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "host/ui/GridCells.h"

namespace host {

class CQtGridModel final : public QAbstractTableModel {
public:
    // Gets the grid row and column of every edit the user ends.
    using Edited = std::function<void(int row, int column)>;
    // Gets the grid row and column of an edit the cell refused, and why.
    using Refused = std::function<void(int row, int column, const std::string& reason)>;

    CQtGridModel(QObject* parent, Edited edited);

    const CGridCells& Cells() const { return cells_; }
    void SetRefusalNotify(Refused refused) { refused_ = std::move(refused); }

    // The dialog's changes, each announced to the views.
    void Clear();
    void SetFixedRowCount(int rows);
    int InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                     std::vector<std::string> list);
    bool SetColumnWidth(int column, int width);
    bool SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list);
    bool SetColumnShownDigits(int column, int digits);
    int InsertRow(std::string_view firstCellText, int position);
    bool DeleteRow(int row);
    bool SetText(int row, int column, std::string_view text);
    bool SetBkColour(int row, int column, RgbColour colour);

    // The user's edits, by the rules of the cell's kind: false for one the cell does not
    // take; every one taken is reported. A number cell takes a number or nothing; other
    // text keeps the old one and the refusal is reported with its reason.
    bool ToggleCheck(int row, int column);
    bool CommitText(int row, int column, std::string_view text);
    bool CommitColour(int row, int column, RgbColour colour);

    // Grid rows of table indexes and back; -1 or an invalid index when there is none.
    int GridRow(const QModelIndex& index) const;
    QModelIndex IndexOf(int row, int column) const;
    int HeaderRows() const { return cells_.FixedRowCount() > 0 ? 1 : 0; }
    // A cell below the fixed rows: the ones the user edits.
    bool IsDataCell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole: the user's edit of the text (CommitText).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void CellChanged(int row, int column);

    CGridCells cells_;
    Edited edited_;
    Refused refused_;
};

} // namespace host
