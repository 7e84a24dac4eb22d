/*
 * Keeps a grid's columns and rows in step. Insertions first ask the position functions where to
 * go, then change the column list and the rows together. Two rules hold between calls: each row
 * has one cell per column, and the fixed row count never exceeds the number of rows. The unchecked
 * accesses to row 0 and cell 0 rest on them. A call with a bad index changes nothing and returns
 * false, -1 or a default value.
 */
#include "host/ui/GridCells.h"

#include <cmath>

#include "host/TextConvert.h"

namespace host {

std::string NumberCellRefusal(std::string_view typed)
{
    const std::string_view text = TrimWhitespace(typed);
    if (text.empty())
        return {};
    // "nan" and "inf" parse, but no depth or correction is one of them.
    if (const auto value = TryParseDouble(text); value && std::isfinite(*value))
        return {};
    // The message quotes the text as typed, with its blanks, although the trimmed text was the one
    // tested.
    return "“" + std::string(typed) + "”不是数字，单元格保留原来的内容。";
}

void CGridCells::Clear()
{
    fixedRows_ = 0;
    columns_.clear();
    rows_.clear();
}

void CGridCells::SetFixedRowCount(int rows)
{
    if (rows < 0)
        return;
    // A lower count deletes nothing: the rows beyond it stay as ordinary rows. A higher one takes
    // in existing rows first and appends empty ones only for the shortfall.
    fixedRows_ = rows;
    while (RowCount() < rows)
        rows_.emplace_back(columns_.size());
}

int CGridCells::ColumnInsertPosition(int position) const
{
    if (position < -1)
        return -1;
    // -1 means append, and a position past the end is pulled back to it: with 3 columns, -1 and 7
    // both give 3, while 1 stays 1.
    return (position == -1 || position > ColumnCount()) ? ColumnCount() : position;
}

int CGridCells::RowInsertPosition(int position) const
{
    // A row needs at least one column, because InsertRow writes its text into cell 0.
    if (columns_.empty() || position < -1)
        return -1;
    return (position == -1 || position > RowCount()) ? RowCount() : position;
}

int CGridCells::InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                             std::vector<std::string> list)
{
    const int at = ColumnInsertPosition(position);
    if (at < 0)
        return -1;
    columns_.insert(columns_.begin() + at, Column{kind, std::move(list), kGridDefaultColumnWidth, format});
    // Every existing row gets an empty cell at the same place, so texts and colours to the right
    // move along with their columns.
    for (auto& row : rows_)
        row.insert(row.begin() + at, Cell{});
    // The heading lives in the cell of the top fixed row. Without a fixed row it is not kept, so
    // the fixed rows must be set before the columns are inserted.
    if (fixedRows_ > 0)
        rows_[0][at].text = std::string(heading);
    return at;
}

bool CGridCells::SetColumnWidth(int column, int width)
{
    if (!HasColumn(column) || width < 0)
        return false;
    columns_[column].width = width;
    return true;
}

int CGridCells::ColumnWidth(int column) const
{
    return HasColumn(column) ? columns_[column].width : -1;
}

int CGridCells::HeadingFormat(int column) const
{
    return HasColumn(column) ? columns_[column].format : 0;
}

bool CGridCells::SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list)
{
    if (!HasColumn(column))
        return false;
    columns_[column].kind = kind;
    columns_[column].list = std::move(list);
    return true;
}

GridCellKind CGridCells::ColumnKind(int column) const
{
    return HasColumn(column) ? columns_[column].kind : GridCellKind::Number;
}

std::vector<std::string> CGridCells::ColumnList(int column) const
{
    return HasColumn(column) ? columns_[column].list : std::vector<std::string>{};
}

bool CGridCells::SetColumnShownDigits(int column, int digits)
{
    if (!HasColumn(column) || digits < 0 || digits > 17)
        return false;
    columns_[column].shownDigits = digits;
    return true;
}

int CGridCells::ColumnShownDigits(int column) const
{
    return HasColumn(column) ? columns_[column].shownDigits : 0;
}

std::string CGridCells::ShownText(int row, int column) const
{
    std::string text = Text(row, column);
    const int digits = ColumnShownDigits(column);
    // Headings are shown as stored, even when they read as numbers. Rounding affects just the
    // returned copy; the cell keeps its full text.
    if (digits == 0 || row < fixedRows_)
        return text;
    const std::optional<double> number = TryParseDouble(text);
    return number && std::isfinite(*number) ? PlainNumberText(*number, digits) : text;
}

int CGridCells::InsertRow(std::string_view firstCellText, int position)
{
    const int at = RowInsertPosition(position);
    if (at < 0)
        return -1;
    auto row = rows_.insert(rows_.begin() + at, std::vector<Cell>(columns_.size()));
    (*row)[0].text = std::string(firstCellText);
    return at;
}

bool CGridCells::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return false;
    rows_.erase(rows_.begin() + row);
    // Removing a fixed row lowers the count too, or the first ordinary row would become fixed: 2
    // fixed of 5 rows become 1 fixed of 4.
    if (row < fixedRows_)
        --fixedRows_;
    return true;
}

bool CGridCells::Contains(int row, int column) const
{
    return row >= 0 && row < RowCount() && HasColumn(column);
}

std::string CGridCells::Text(int row, int column) const
{
    return Contains(row, column) ? rows_[row][column].text : std::string();
}

bool CGridCells::SetText(int row, int column, std::string_view text)
{
    if (!Contains(row, column))
        return false;
    rows_[row][column].text = std::string(text);
    return true;
}

RgbColour CGridCells::BkColour(int row, int column) const
{
    if (!Contains(row, column))
        return kGridDefaultBkColour;
    // A cell that was never coloured holds no colour of its own and takes the default here.
    return rows_[row][column].colour.value_or(kGridDefaultBkColour);
}

bool CGridCells::SetBkColour(int row, int column, RgbColour colour)
{
    if (!Contains(row, column))
        return false;
    rows_[row][column].colour = colour;
    return true;
}

} // namespace host
