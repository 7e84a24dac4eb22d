/*
 * Lays a second table view over the first column of a table, so that column stays put while the
 * rest scrolls sideways. Both views share one model and one selection model; signals from the
 * table keep rows, width and position in step.
 */
#include "host/qt/QtFrozenColumn.h"

#include <QHeaderView>
#include <QScrollBar>

namespace host {

CQtFrozenColumn::CQtFrozenColumn(QTableView& table) : QTableView(&table), table_(table)
{
    setModel(table.model());
    // Must follow setModel, which gives the view a selection model of its own.
    setSelectionModel(table.selectionModel());
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table.verticalScrollMode());
    setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    verticalHeader()->setDefaultSectionSize(table.verticalHeader()->defaultSectionSize());
    table.viewport()->stackUnder(this);
    // The two connections form a loop that ends by itself: a scroll bar set to the value it
    // already has emits nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, table.verticalScrollBar(), &QScrollBar::setValue);
    connect(table.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 0)
            Follow();
    });
    connect(table.verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { setRowHeight(row, size); });
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(table.model(), signal, this, [this] { HideOtherColumns(); Follow(); });
    connect(table.model(), &QAbstractItemModel::modelReset, this, [this] { HideOtherColumns(); Follow(); });
    HideOtherColumns();
    Follow();
}

// Needed again after columns come or go, since new sections start out visible.
void CQtFrozenColumn::HideOtherColumns()
{
    for (int column = 0; column < model()->columnCount(); ++column)
        setColumnHidden(column, column != 0);
}

void CQtFrozenColumn::Follow()
{
    horizontalHeader()->setVisible(table_.horizontalHeader()->isVisible());
    setVisible(model()->columnCount() > 0);
    setColumnWidth(0, table_.columnWidth(0));
    setSelectionBehavior(table_.selectionBehavior());
    const int frame = table_.frameWidth();
    const int header = table_.horizontalHeader()->isVisible() ? table_.horizontalHeader()->height() : 0;
    // Covers the header as well as the cells: with a 30 pixel row header, a frame of 1, a 24 pixel
    // column header and a 300 pixel viewport it starts at (31, 1) and is 324 high.
    setGeometry(table_.verticalHeader()->width() + frame, frame, table_.columnWidth(0),
                table_.viewport()->height() + header);
}

} // namespace host
