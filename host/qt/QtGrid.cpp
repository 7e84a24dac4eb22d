/*
 * Shows a grid of cells as a Qt table and lets the host's dialogs drive it through a thin control
 * adapter. The cells live in the model; the widget adds column widths, delegates, selection and
 * the frozen first column. Data changes go to the model, whose signals come back to the widget to
 * refit the columns, while column changes that the view must apply itself pass through the widget.
 * User input runs the other way and reaches the notify callback as a code, a grid row and a
 * column. Grid rows count the header rows and table rows do not, so view indexes pass through
 * GridRow and IndexOf.
 */
#include "host/qt/QtGrid.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include "host/qt/QtFrozenColumn.h"
#include "host/qt/QtGridDelegates.h"

namespace host {

// model_ is declared before notify_ and so is built first; its callback reaches notify_ through
// this when it runs, so no edit may be reported until both members exist.
CQtGridWidget::CQtGridWidget(QWidget* parent, Notify notify)
    : QTableView(parent),
      model_(new CQtGridModel(this, [this](int row, int column) { notify_(kGridNotifyEndEdit, row, column); })),
      notify_(std::move(notify))
{
    // setModel gives the view a new selection model, so it must come before the connection to
    // selectionModel() below.
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    // Tab goes on to the dialog's next control; the arrows move between cells.
    setTabKeyNavigation(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { ClickHeader(0, column); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { OnClicked(index); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnCurrentRowChanged(current); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowColumns(); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { ShowColumns(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { ScheduleFit(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleFit(); });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] { ScheduleFit(); });
    // sectionResized also fires for the widget's own width changes; sizingColumns_ is raised
    // around those, so a resize without it counts as the user's and exempts the column from
    // fitting.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!sizingColumns_)
            sizedByHand_.insert(column);
    });
    // These two defaults match the initial singleRowSelection_ and rowResize_ of CQtGrid, which
    // answers its getters from its own copies.
    SetSingleRowSelection(false);
    SetRowResize(true);
    ShowColumns();
    // scrollTo adds pixel distances to the scroll bar's value, which holds pixels in this mode
    // alone.
    setHorizontalScrollMode(ScrollPerPixel);
    // Made last because it needs the model and selection model in place; until then frozen_ is
    // null, which the geometry overrides test for, as Qt can call them earlier.
    frozen_ = new CQtFrozenColumn(*this);
    // A click on the frozen heading is the heading's click.
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { ClickHeader(0, column); });
}

void CQtGridWidget::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (frozen_ != nullptr)
        frozen_->Follow();
}

void CQtGridWidget::updateGeometries()
{
    QTableView::updateGeometries();
    if (frozen_ != nullptr)
        frozen_->Follow();
}

// The base class may leave a cell at the viewport's left edge, under the frozen column. With
// column 0 80 pixels wide and the cell's left at 30, the bar moves by 30 - 80 = -50, which brings
// the cell to 80, just clear of it.
void CQtGridWidget::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (index.isValid() && index.column() > 0) {
        const QRect cell = visualRect(index);
        if (cell.left() < columnWidth(0))
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.left() - columnWidth(0));
    }
}

QStyledItemDelegate* CQtGridWidget::DelegateOf(GridCellKind kind)
{
    // A reference into the map: a kind seen for the first time gets a null entry, which is then
    // filled in place. Columns of one kind share the delegate, and the view owns it as parent,
    // since setItemDelegateForColumn takes no ownership.
    QStyledItemDelegate*& delegate = delegates_[kind];
    if (delegate == nullptr)
        delegate = NewCellDelegate(kind, this);
    return delegate;
}

void CQtGridWidget::ShowColumns()
{
    horizontalHeader()->setVisible(model_->HeaderRows() > 0);
    // The set holds column indexes, which an inserted column can shift, so hand-made widths are
    // forgotten and every column is fitted again.
    sizedByHand_.clear();
    for (int column = 0; column < Cells().ColumnCount(); ++column)
        setItemDelegateForColumn(column, DelegateOf(Cells().ColumnKind(column)));
    FitColumns();
}

// The model keeps the width asked for and the view shows at least the contents: 50 asked for with
// contents of 72 shows 72. Setting a width also ends the user's hold on the column, so later fits
// apply to it again.
bool CQtGridWidget::SetColumnWidth(int column, int width)
{
    if (!model_->SetColumnWidth(column, width))
        return false;
    sizedByHand_.erase(column);
    sizingColumns_ = true;
    setColumnWidth(column, std::max(width, ContentWidth(column)));
    sizingColumns_ = false;
    return true;
}

// A fit measures every row, so changes made in one go share a single fit, run when control returns
// to the event loop. The flag stays up until FitColumns starts.
void CQtGridWidget::ScheduleFit()
{
    if (fitScheduled_)
        return;
    fitScheduled_ = true;
    QTimer::singleShot(0, this, [this] { FitColumns(); });
}

// Measures the text as shown, not as stored, and skips cells for which the model gives no display
// text.
int CQtGridWidget::ContentWidth(int column) const
{
    constexpr int kCellPadding = 12;
    int width = 0;
    const QFontMetrics metrics = fontMetrics();
    for (int row = 0; row < Cells().RowCount(); ++row)
        if (model_->data(model_->IndexOf(row, column), Qt::DisplayRole).isValid())
            width = std::max(width, metrics.horizontalAdvance(FromUtf8(Cells().ShownText(row, column))));
    if (Cells().ColumnKind(column) == GridCellKind::List) {
        // The drop-down's arrow beside the longest entry.
        const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (const std::string& entry : Cells().ColumnList(column))
            width = std::max(width, metrics.horizontalAdvance(FromUtf8(entry)) + arrow);
    }
    // The heading's size hint already has its own margins, so the padding added at the end is
    // taken off first. With text of 60 and a hint of 80 the width is max(60, 68) + 12 = 80.
    if (model_->HeaderRows() > 0)
        width = std::max(width, horizontalHeader()->sectionSizeHint(column) - kCellPadding);
    return width + kCellPadding;
}

void CQtGridWidget::FitColumns()
{
    // Cleared on a direct call from ShowColumns too; a timer still waiting then merely fits once
    // more.
    fitScheduled_ = false;
    sizingColumns_ = true;
    for (int column = 0; column < Cells().ColumnCount(); ++column)
        if (!sizedByHand_.contains(column))
            setColumnWidth(column, std::max(Cells().ColumnWidth(column), ContentWidth(column)));
    sizingColumns_ = false;
}

std::vector<int> CQtGridWidget::SelectedRows() const
{
    std::vector<int> rows;
    // The selection lists cells, so a row comes up once for each selected cell in it: rows 4, 2, 4
    // become 2, 4. unique drops only neighbouring duplicates, hence the sort.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(model_->GridRow(index));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Toggles just the cells whose state differs from the one wanted, so cells already there are not
// touched. ToggleCheck stands left of the || so that it still runs once changed is true.
bool CQtGridWidget::SetChecks(const std::vector<int>& rows, int column, bool on)
{
    bool changed = false;
    for (int row : rows)
        if (IsDataCell(row, column) && Cells().ColumnKind(column) == GridCellKind::Check &&
            (Cells().Text(row, column) == kGridTrue) != on)
            changed = model_->ToggleCheck(row, column) || changed;
    return changed;
}

void CQtGridWidget::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int row = model_->GridRow(current);
    const int column = current.column();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && IsDataCell(row, column) &&
        Cells().ColumnKind(column) == GridCellKind::Check) {
        std::vector<int> rows = SelectedRows();
        // The focused cell need not be selected, for instance after a Ctrl click that deselects
        // it; its row is added so that the key acts on it too.
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
        // Raised while several rows change, so that a receiver of the end-edit notifications can
        // ask ChangingSelection() and treat them as one action.
        changingSelection_ = rows.size() > 1;
        // The new state is worked out once, before the first toggle. With the focused cell off and
        // two others on and off, the target is on, and the two that are off get toggled.
        SetChecks(rows, column, Cells().Text(row, column) != kGridTrue);
        changingSelection_ = false;
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool CQtGridWidget::viewportEvent(QEvent* event)
{
    // The model's own tooltip text goes first, then the cell's text if it does not fit: a text of
    // 75 in a cell of 80 counts as cut off, as 75 + 8 > 80. Returning true keeps the base class
    // from handling the event again.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString whole = index.data(Qt::ToolTipRole).toString();
        constexpr int kCellPadding = 8;
        if (index.isValid() && !whole.isEmpty())
            QToolTip::showText(help->globalPos(), whole, this, visualRect(index));
        else if (index.isValid() && !text.isEmpty() &&
                 fontMetrics().horizontalAdvance(text) + kCellPadding > visualRect(index).width())
            QToolTip::showText(help->globalPos(), text, this, visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Unlike an inserted column, a changed kind is applied to the view here: the column gets the new
// kind's delegate and the viewport is repainted. When the model refuses, the view stays as it was.
bool CQtGridWidget::SetColumnKind(int column, GridCellKind kind, std::vector<std::string> list)
{
    if (!model_->SetColumnKind(column, kind, std::move(list)))
        return false;
    setItemDelegateForColumn(column, DelegateOf(kind));
    viewport()->update();
    return true;
}

bool CQtGridWidget::SetColumnShownDigits(int column, int digits)
{
    if (!model_->SetColumnShownDigits(column, digits))
        return false;
    ScheduleFit();
    return true;
}

int CQtGridWidget::ModelRow(int tableRow) const
{
    return tableRow >= 0 ? model_->GridRow(model_->index(tableRow, 0)) : -1;
}

// With one header row, model row 3 is table row 2 and model row 0 gives -1, because the header has
// no table row.
int CQtGridWidget::TableRow(int modelRow) const
{
    return modelRow >= model_->HeaderRows() && modelRow < Cells().RowCount() ? modelRow - model_->HeaderRows() : -1;
}

QRect CQtGridWidget::CellRect(int row, int column) const
{
    const QModelIndex index = model_->IndexOf(row, column);
    return index.isValid() ? visualRect(index) : QRect();
}

// Row selection selects whole rows; Shift and Ctrl extend it either way, so that many
// wells can be flagged at once.
void CQtGridWidget::SetSingleRowSelection(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
    setSelectionMode(ExtendedSelection);
}

void CQtGridWidget::SetRowResize(bool on)
{
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Clicks on the heading, on its frozen copy and on further fixed rows all end here. The range
// check drops a heading click when the grid has no fixed row.
void CQtGridWidget::ClickHeader(int row, int column)
{
    if (row >= 0 && row < Cells().FixedRowCount() && column >= 0 && column < Cells().ColumnCount())
        notify_(kGridNotifyHeaderClick, row, column);
}

// The fixed rows below the header report clicks as header clicks; the data cells' clicks
// are their delegates' to handle.
void CQtGridWidget::OnClicked(const QModelIndex& index)
{
    const int row = model_->GridRow(index);
    if (row >= 0 && row < Cells().FixedRowCount())
        ClickHeader(row, index.column());
    // A plain click on a list cell opens its drop-down at once; Shift and Ctrl only select.
    else if (IsDataCell(row, index.column()) && Cells().ColumnKind(index.column()) == GridCellKind::List &&
             QApplication::keyboardModifiers() == Qt::NoModifier && !IsEditing())
        edit(index);
}

int CQtGridWidget::CurrentDataRow() const
{
    const int row = model_->GridRow(currentIndex());
    return row >= Cells().FixedRowCount() && row < Cells().RowCount() ? row : -1;
}

void CQtGridWidget::SetCurrentDataRow(int row)
{
    // The selection model signals the change during the call, so the flag must be up beforehand
    // for OnCurrentRowChanged to keep quiet.
    settingCurrent_ = true;
    if (row >= Cells().FixedRowCount() && row < Cells().RowCount())
        setCurrentIndex(model_->IndexOf(row, 0));
    else
        selectionModel()->clearCurrentIndex();
    settingCurrent_ = false;
}

// Tied to currentRowChanged, so moving between columns of one row sends nothing, nor does moving
// onto a fixed row.
void CQtGridWidget::OnCurrentRowChanged(const QModelIndex& current)
{
    const int row = model_->GridRow(current);
    if (!settingCurrent_ && row >= Cells().FixedRowCount() && row < Cells().RowCount())
        notify_(kGridNotifySelectionChanged, row, current.column());
}

CQtGrid::CQtGrid(const ControlTemplate& control, CQtGridWidget* grid) : CQtControl(control, grid), grid_(grid) {}

void CQtGrid::DeleteAllItems()
{
    grid_->Model().Clear();
}

void CQtGrid::SetFixedRowCount(int rows)
{
    grid_->Model().SetFixedRowCount(rows);
}

int CQtGrid::GetFixedRowCount() const
{
    return grid_->Cells().FixedRowCount();
}

void CQtGrid::SetSingleRowSelection(bool on)
{
    singleRowSelection_ = on;
    grid_->SetSingleRowSelection(on);
}

void CQtGrid::SetRowResize(bool on)
{
    rowResize_ = on;
    grid_->SetRowResize(on);
}

// Goes to the model directly; the view takes up the new column on the model's columnsInserted
// signal.
int CQtGrid::InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                          std::vector<std::string> list)
{
    return grid_->Model().InsertColumn(heading, format, position, kind, std::move(list));
}

bool CQtGrid::SetColumnWidth(int column, int width)
{
    return grid_->SetColumnWidth(column, width);
}

// The width held with the cells, not the one on screen, which fitting or the user may have
// changed.
int CQtGrid::GetColumnWidth(int column) const
{
    return grid_->Cells().ColumnWidth(column);
}

bool CQtGrid::SetColumnDataType(int column, GridCellKind kind, std::vector<std::string> list)
{
    return grid_->SetColumnKind(column, kind, std::move(list));
}

GridCellKind CQtGrid::GetColumnDataType(int column) const
{
    return grid_->Cells().ColumnKind(column);
}

bool CQtGrid::SetColumnShownDigits(int column, int digits)
{
    return grid_->SetColumnShownDigits(column, digits);
}

int CQtGrid::GetColumnShownDigits(int column) const
{
    return grid_->Cells().ColumnShownDigits(column);
}

std::vector<std::string> CQtGrid::GetColumnList(int column) const
{
    return grid_->Cells().ColumnList(column);
}

int CQtGrid::GetColumnCount() const
{
    return grid_->Cells().ColumnCount();
}

int CQtGrid::InsertRow(std::string_view firstCellText, int position)
{
    return grid_->Model().InsertRow(firstCellText, position);
}

bool CQtGrid::DeleteRow(int row)
{
    return grid_->Model().DeleteRow(row);
}

int CQtGrid::GetRowCount() const
{
    return grid_->Cells().RowCount();
}

std::string CQtGrid::GetItemText(int row, int column) const
{
    return grid_->Cells().Text(row, column);
}

bool CQtGrid::SetItemText(int row, int column, std::string_view text)
{
    return grid_->Model().SetText(row, column, text);
}

RgbColour CQtGrid::GetItemBkColour(int row, int column) const
{
    return grid_->Cells().BkColour(row, column);
}

bool CQtGrid::SetItemBkColour(int row, int column, RgbColour colour)
{
    return grid_->Model().SetBkColour(row, column, colour);
}

} // namespace host
