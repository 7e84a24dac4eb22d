#pragma once
// The first column of a table (the well's name in every table of the dialogs) kept in
// view while the table scrolls sideways: a view of the same model and selection over the
// table's left edge, showing that column alone, scrolling up and down with the table.
#include <QTableView>

namespace host {

class CQtFrozenColumn final : public QTableView {
public:
    // Lives over the table, as its child; the table's model and selection model must be set.
    explicit CQtFrozenColumn(QTableView& table);

    // Follows the table's geometry, first column's width and rows.
    void Follow();

private:
    void HideOtherColumns();

    QTableView& table_;
};

} // namespace host
