/*
 * Serves the cells in cells_ to Qt views and announces changes from two sides. The dialog's
 * setters change the cells and signal the views; the user's edits first pass the rules of the
 * column's kind, then go through SetText or SetBkColour and end in the edited_ callback. Callers
 * use grid rows and views use table rows; the two differ by HeaderRows(), which is 1 once a row is
 * fixed. Insertions and removals settle the position first, because Qt must be told of it before
 * the cells change.
 */
#include "host/qt/QtGridModel.h"

#include <algorithm>

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "host/qt/QtControls.h"

namespace host {

namespace {

// The heading format's horizontal part (DT_CENTER 1, DT_RIGHT 2); headings are always
// single lines centred vertically.
Qt::Alignment HeadingAlignment(int format)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    // The centre bit wins when both are set, so 3 gives centre, 2 gives right and 0 gives left.
    if ((format & 1) != 0)
        horizontal = Qt::AlignHCenter;
    else if ((format & 2) != 0)
        horizontal = Qt::AlignRight;
    return horizontal | Qt::AlignVCenter;
}

// Check and colour cells are painted from their value; their text stays out of sight.
bool IsPainted(GridCellKind kind)
{
    return kind == GridCellKind::Check || kind == GridCellKind::Colour;
}

} // namespace

CQtGridModel::CQtGridModel(QObject* parent, Edited edited) : QAbstractTableModel(parent), edited_(std::move(edited))
{
}

void CQtGridModel::Clear()
{
    beginResetModel();
    cells_.Clear();
    endResetModel();
}

void CQtGridModel::SetFixedRowCount(int rows)
{
    // The first fixed row leaves the table for the header: with 5 rows, going from 0 to 1 fixed
    // rows drops rowCount() from 5 to 4 and renumbers the rest, hence a reset.
    beginResetModel();
    cells_.SetFixedRowCount(rows);
    endResetModel();
}

int CQtGridModel::InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                               std::vector<std::string> list)
{
    // The final place is needed before beginInsertColumns, and the same value is then used for the
    // insertion, so that the signal and the cells agree.
    const int at = cells_.ColumnInsertPosition(position);
    if (at < 0)
        return -1;
    beginInsertColumns(QModelIndex(), at, at);
    cells_.InsertColumn(heading, format, at, kind, std::move(list));
    endInsertColumns();
    return at;
}

bool CQtGridModel::SetColumnWidth(int column, int width)
{
    // Neither data() nor headerData() gives out widths, so no signal follows.
    return cells_.SetColumnWidth(column, width);
}

bool CQtGridModel::SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list)
{
    if (!cells_.SetColumnKind(column, kind, std::move(list)))
        return false;
    // The kind decides the display text and the flags, so the whole column is read again. Without
    // table rows there is no index to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    return true;
}

bool CQtGridModel::SetColumnShownDigits(int column, int digits)
{
    if (!cells_.SetColumnShownDigits(column, digits))
        return false;
    // The digits affect the shown text and the tooltip; the edit text comes from Text().
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    return true;
}

int CQtGridModel::InsertRow(std::string_view firstCellText, int position)
{
    const int at = cells_.RowInsertPosition(position);
    if (at < 0)
        return -1;
    // A row among the fixed ones moves the header: the table changes as a whole.
    if (at < cells_.FixedRowCount()) {
        beginResetModel();
        cells_.InsertRow(firstCellText, at);
        endResetModel();
        return at;
    }
    // With one fixed row, grid row 3 is table row 2. The branch above has taken the fixed rows, so
    // this is not negative.
    const int tableRow = at - HeaderRows();
    beginInsertRows(QModelIndex(), tableRow, tableRow);
    cells_.InsertRow(firstCellText, at);
    endInsertRows();
    return at;
}

bool CQtGridModel::DeleteRow(int row)
{
    // Refused before beginRemoveRows, since a removal once begun has to take place.
    if (row < 0 || row >= cells_.RowCount())
        return false;
    if (row < cells_.FixedRowCount()) {
        beginResetModel();
        cells_.DeleteRow(row);
        endResetModel();
        return true;
    }
    const int tableRow = row - HeaderRows();
    beginRemoveRows(QModelIndex(), tableRow, tableRow);
    cells_.DeleteRow(row);
    endRemoveRows();
    return true;
}

bool CQtGridModel::SetText(int row, int column, std::string_view text)
{
    if (!cells_.SetText(row, column, text))
        return false;
    CellChanged(row, column);
    return true;
}

bool CQtGridModel::SetBkColour(int row, int column, RgbColour colour)
{
    if (!cells_.SetBkColour(row, column, colour))
        return false;
    CellChanged(row, column);
    return true;
}

bool CQtGridModel::ToggleCheck(int row, int column)
{
    if (!IsDataCell(row, column) || cells_.ColumnKind(column) != GridCellKind::Check)
        return false;
    // A text other than kGridTrue, an empty one included, turns to kGridTrue. CommitText then
    // reports the edit.
    return CommitText(row, column, cells_.Text(row, column) == kGridTrue ? kGridFalse : kGridTrue);
}

bool CQtGridModel::CommitText(int row, int column, std::string_view text)
{
    if (!IsDataCell(row, column))
        return false;
    // Refusals return before anything is stored. A kind without a case here takes any text.
    switch (cells_.ColumnKind(column)) {
    case GridCellKind::Fixed:
    case GridCellKind::Colour:
        return false;
    case GridCellKind::Check:
        if (text != kGridTrue && text != kGridFalse)
            return false;
        break;
    case GridCellKind::List: {
        // The match is exact: a difference in case or a trailing space is a refusal.
        const auto list = cells_.ColumnList(column);
        if (std::find(list.begin(), list.end(), text) == list.end())
            return false;
        break;
    }
    case GridCellKind::Number:
        // An empty refusal means the text is accepted. The refusal callback is optional and
        // therefore tested.
        if (const std::string refusal = NumberCellRefusal(text); !refusal.empty()) {
            if (refused_)
                refused_(row, column, refusal);
            return false;
        }
        break;
    }
    SetText(row, column, text);
    // Runs after the store, so the callback reads the new text, and also when the text equals the
    // old one. The callback given to the constructor must be callable, as an empty std::function
    // throws.
    edited_(row, column);
    return true;
}

bool CQtGridModel::CommitColour(int row, int column, RgbColour colour)
{
    if (!IsDataCell(row, column) || cells_.ColumnKind(column) != GridCellKind::Colour)
        return false;
    SetBkColour(row, column, colour);
    edited_(row, column);
    return true;
}

int CQtGridModel::GridRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return -1;
    return index.row() + HeaderRows();
}

QModelIndex CQtGridModel::IndexOf(int row, int column) const
{
    // The row shown as header has no table index, so grid row 0 gives an invalid one when a row is
    // fixed.
    if (row < HeaderRows() || !cells_.Contains(row, column))
        return {};
    return index(row - HeaderRows(), column);
}

bool CQtGridModel::IsDataCell(int row, int column) const
{
    return cells_.Contains(row, column) && row >= cells_.FixedRowCount();
}

int CQtGridModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent gives 0. The maximum covers a fixed row count set
    // before any row exists: 0 - 1 becomes 0.
    return parent.isValid() ? 0 : std::max(0, cells_.RowCount() - HeaderRows());
}

int CQtGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cells_.ColumnCount();
}

QVariant CQtGridModel::data(const QModelIndex& index, int role) const
{
    const int row = GridRow(index);
    const int column = index.column();
    if (row < 0)
        return {};
    const bool data = IsDataCell(row, column);
    switch (role) {
    case Qt::DisplayRole:
        // Fixed rows keep their text even in a check or colour column.
        if (data && IsPainted(cells_.ColumnKind(column)))
            return {};
        return FromUtf8(cells_.ShownText(row, column));
    case Qt::ToolTipRole:
        // The whole value behind one shown rounded.
        if (cells_.ShownText(row, column) != cells_.Text(row, column))
            return FromUtf8(cells_.Text(row, column));
        return {};
    case Qt::EditRole:
        return FromUtf8(cells_.Text(row, column));
    case Qt::BackgroundRole:
        return data ? QBrush(ToQColor(cells_.BkColour(row, column))) : QGuiApplication::palette().window();
    default:
        return {};
    }
}

QVariant CQtGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= cells_.ColumnCount())
        return {};
    // Without a fixed row the heading is an empty string, not the section number the base class
    // would give.
    if (role == Qt::DisplayRole)
        return HeaderRows() > 0 ? FromUtf8(cells_.Text(0, section)) : QString();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(HeadingAlignment(cells_.HeadingFormat(section)));
    return {};
}

Qt::ItemFlags CQtGridModel::flags(const QModelIndex& index) const
{
    const int row = GridRow(index);
    if (row < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridCellKind kind = cells_.ColumnKind(index.column());
    // Check and colour cells get no text editor; they change through ToggleCheck and CommitColour.
    if (IsDataCell(row, index.column()) && (kind == GridCellKind::List || kind == GridCellKind::Number))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CQtGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index becomes row -1, which CommitText refuses as no data cell.
    return role == Qt::EditRole && CommitText(GridRow(index), index.column(), ToUtf8(value.toString()));
}

void CQtGridModel::CellChanged(int row, int column)
{
    // The header row has no index, so its change is signalled by column.
    if (row < HeaderRows())
        emit headerDataChanged(Qt::Horizontal, column, column);
    else if (const QModelIndex changed = IndexOf(row, column); changed.isValid())
        emit dataChanged(changed, changed);
}

} // namespace host
