#pragma once
// The contents of a grid control without any drawing: columns with their kind, list and
// width, rows of cells with text and background colour, the fixed rows on top. Toolkits
// keep their grids' state in it so every grid obeys the same rules.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/draw/Colour.h"
#include "host/ui/GridTypes.h"

namespace host {

// Why a number cell refuses the text a user typed, empty when it takes it: a number
// (blanks around it allowed) or nothing at all.
std::string NumberCellRefusal(std::string_view typed);

class CGridCells {
public:
    void Clear();

    void SetFixedRowCount(int rows);
    int FixedRowCount() const { return fixedRows_; }

    // Where InsertColumn and InsertRow would put the new column or row; -1 when they
    // would refuse it. A model that announces changes asks before making them.
    int ColumnInsertPosition(int position) const;
    int RowInsertPosition(int position) const;

    int InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                     std::vector<std::string> list);
    bool SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    int HeadingFormat(int column) const;
    bool SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list);
    GridCellKind ColumnKind(int column) const; // Number out of range
    std::vector<std::string> ColumnList(int column) const;
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    bool SetColumnShownDigits(int column, int digits);
    int ColumnShownDigits(int column) const; // 0: shown as it is
    // A cell's text as the grid shows it: a number rounded to the column's shown digits.
    std::string ShownText(int row, int column) const;

    int InsertRow(std::string_view firstCellText, int position);
    bool DeleteRow(int row);
    int RowCount() const { return static_cast<int>(rows_.size()); }

    bool Contains(int row, int column) const;
    std::string Text(int row, int column) const;
    bool SetText(int row, int column, std::string_view text);
    RgbColour BkColour(int row, int column) const;
    bool SetBkColour(int row, int column, RgbColour colour);

private:
    struct Column {
        GridCellKind kind = GridCellKind::Number;
        std::vector<std::string> list;
        int width = kGridDefaultColumnWidth;
        int format = kGridHeadingCentred;
        int shownDigits = 0;
    };
    struct Cell {
        std::string text;
        std::optional<RgbColour> colour;
    };

    bool HasColumn(int column) const { return column >= 0 && column < ColumnCount(); }

    int fixedRows_ = 0;
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_; // each of ColumnCount() cells
};

} // namespace host
