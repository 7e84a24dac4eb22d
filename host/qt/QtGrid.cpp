#include "host/qt/QtGrid.h"

#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The heading format's horizontal part (DT_CENTER 1, DT_RIGHT 2); headings are always
// single lines centred vertically.
Qt::Alignment HeadingAlignment(int format)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if ((format & 1) != 0)
        horizontal = Qt::AlignHCenter;
    else if ((format & 2) != 0)
        horizontal = Qt::AlignRight;
    return horizontal | Qt::AlignVCenter;
}

// Editors for list and number cells; check and colour cells painted as their value.
class CGridCellDelegate final : public QStyledItemDelegate {
public:
    explicit CGridCellDelegate(CQtGridWidget& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int column = index.column();
        switch (grid_.Cells().ColumnKind(column)) {
        case GridCellKind::List: {
            auto* box = new QComboBox(parent);
            for (const auto& entry : grid_.Cells().ColumnList(column))
                box->addItem(FromUtf8(entry));
            // Picking an entry ends the edit, as in the host's list cells.
            auto* self = const_cast<CGridCellDelegate*>(this);
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            return box;
        }
        case GridCellKind::Number: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            return edit;
        }
        case GridCellKind::Fixed:
        case GridCellKind::Colour:
        case GridCellKind::Check:
            break;
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = FromUtf8(grid_.Cells().Text(grid_.ModelRow(index.row()), index.column()));
        if (auto* box = dynamic_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(text));
        else if (auto* edit = dynamic_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* box = dynamic_cast<QComboBox*>(editor)) {
            if (box->currentIndex() < 0)
                return;
            text = box->currentText();
        } else if (auto* edit = dynamic_cast<QLineEdit*>(editor)) {
            text = edit->text();
        }
        grid_.CommitCellText(grid_.ModelRow(index.row()), index.column(), ToUtf8(text));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = grid_.ModelRow(index.row());
        const int column = index.column();
        if (!grid_.IsDataCell(row, column))
            return QStyledItemDelegate::paint(painter, option, index);
        switch (grid_.Cells().ColumnKind(column)) {
        case GridCellKind::Colour:
            return PaintColour(painter, option, index, grid_.Cells().BkColour(row, column));
        case GridCellKind::Check:
            return PaintCheck(painter, option, index, grid_.Cells().Text(row, column) == kGridTrue);
        case GridCellKind::Fixed:
        case GridCellKind::List:
        case GridCellKind::Number:
            break;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    QStyle* StyleOf(const QStyleOptionViewItem& option) const
    {
        return option.widget != nullptr ? option.widget->style() : QApplication::style();
    }

    void PaintPanel(QPainter* painter, QStyleOptionViewItem& item) const
    {
        StyleOf(item)->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
    }

    // The selection frames the colour instead of hiding it.
    void PaintColour(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     RgbColour colour) const
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        PaintPanel(painter, item);
        painter->fillRect(option.rect.adjusted(3, 3, -3, -3), ToQColor(colour));
    }

    // A check box in the middle of the cell, checked for "TRUE".
    void PaintCheck(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    bool checked) const
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        PaintPanel(painter, item);
        QStyle* style = StyleOf(option);
        const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &item, item.widget),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &item, item.widget));
        QStyleOptionButton check;
        check.initFrom(item.widget);
        check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, box, option.rect);
        check.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, item.widget);
    }

    CQtGridWidget& grid_;
};

} // namespace

CQtGridWidget::CQtGridWidget(QWidget* parent, Notify notify) : QTableWidget(parent), notify_(std::move(notify))
{
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setItemDelegate(new CGridCellDelegate(*this));
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { ClickHeader(0, column); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { OnClicked(index); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OnDoubleClicked(index); });
    SetSingleRowSelection(false);
    SetRowResize(true);
    ShowAll();
}

int CQtGridWidget::ModelRow(int tableRow) const
{
    const int row = tableRow + HeaderRows();
    return tableRow >= 0 && row < cells_.RowCount() ? row : -1;
}

int CQtGridWidget::TableRow(int modelRow) const
{
    return modelRow >= HeaderRows() && modelRow < cells_.RowCount() ? modelRow - HeaderRows() : -1;
}

bool CQtGridWidget::IsDataCell(int row, int column) const
{
    return cells_.Contains(row, column) && row >= cells_.FixedRowCount();
}

QRect CQtGridWidget::CellRect(int row, int column) const
{
    const int tableRow = TableRow(row);
    if (tableRow < 0 || column < 0 || column >= columnCount())
        return {};
    return visualRect(model()->index(tableRow, column));
}

void CQtGridWidget::ShowHeader()
{
    horizontalHeader()->setVisible(HeaderRows() > 0);
    for (int column = 0; column < cells_.ColumnCount(); ++column) {
        auto* heading = new QTableWidgetItem(HeaderRows() > 0 ? FromUtf8(cells_.Text(0, column)) : QString());
        heading->setTextAlignment(HeadingAlignment(cells_.HeadingFormat(column)));
        setHorizontalHeaderItem(column, heading);
    }
}

void CQtGridWidget::ShowAll()
{
    setColumnCount(cells_.ColumnCount());
    setRowCount(std::max(0, cells_.RowCount() - HeaderRows()));
    ShowHeader();
    for (int column = 0; column < cells_.ColumnCount(); ++column)
        setColumnWidth(column, cells_.ColumnWidth(column));
    for (int row = HeaderRows(); row < cells_.RowCount(); ++row)
        for (int column = 0; column < cells_.ColumnCount(); ++column)
            ShowCell(row, column);
}

void CQtGridWidget::ShowInsertedRow(int row)
{
    if (row < cells_.FixedRowCount())
        return ShowAll();
    insertRow(TableRow(row));
    for (int column = 0; column < cells_.ColumnCount(); ++column)
        ShowCell(row, column);
}

void CQtGridWidget::ShowRemovedRow(int row)
{
    if (row < HeaderRows() || row - HeaderRows() >= rowCount())
        return ShowAll();
    removeRow(row - HeaderRows());
}

void CQtGridWidget::ShowCell(int row, int column)
{
    if (!cells_.Contains(row, column))
        return;
    if (row < HeaderRows()) {
        if (QTableWidgetItem* heading = horizontalHeaderItem(column))
            heading->setText(FromUtf8(cells_.Text(row, column)));
        return;
    }
    const int tableRow = TableRow(row);
    QTableWidgetItem* cell = item(tableRow, column);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(tableRow, column, cell);
    }
    FillCell(*cell, row, column);
    // Check and colour cells may change with no change of the item's data.
    update(model()->index(tableRow, column));
}

void CQtGridWidget::ShowColumn(int column)
{
    for (int row = HeaderRows(); row < cells_.RowCount(); ++row)
        ShowCell(row, column);
}

void CQtGridWidget::FillCell(QTableWidgetItem& cell, int row, int column) const
{
    const GridCellKind kind = cells_.ColumnKind(column);
    const bool data = IsDataCell(row, column);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (data && (kind == GridCellKind::List || kind == GridCellKind::Number))
        flags |= Qt::ItemIsEditable;
    cell.setFlags(flags);
    // Check and colour cells are painted from the model; their text stays out of sight.
    const bool painted = data && (kind == GridCellKind::Check || kind == GridCellKind::Colour);
    cell.setText(painted ? QString() : FromUtf8(cells_.Text(row, column)));
    cell.setBackground(data ? QBrush(ToQColor(cells_.BkColour(row, column))) : palette().window());
}

void CQtGridWidget::SetSingleRowSelection(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
    setSelectionMode(on ? SingleSelection : ExtendedSelection);
}

void CQtGridWidget::SetRowResize(bool on)
{
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool CQtGridWidget::ToggleCheckCell(int row, int column)
{
    if (!IsDataCell(row, column) || cells_.ColumnKind(column) != GridCellKind::Check)
        return false;
    cells_.SetText(row, column, cells_.Text(row, column) == kGridTrue ? kGridFalse : kGridTrue);
    ShowCell(row, column);
    notify_(kGridNotifyEndEdit, row, column);
    return true;
}

bool CQtGridWidget::CommitCellText(int row, int column, std::string_view text)
{
    if (!IsDataCell(row, column))
        return false;
    switch (cells_.ColumnKind(column)) {
    case GridCellKind::Fixed:
    case GridCellKind::Colour:
        return false;
    case GridCellKind::Check:
        if (text != kGridTrue && text != kGridFalse)
            return false;
        break;
    case GridCellKind::List: {
        const auto list = cells_.ColumnList(column);
        if (std::find(list.begin(), list.end(), text) == list.end())
            return false;
        break;
    }
    case GridCellKind::Number:
        if (RefusesText(row, column, text))
            return false;
        break;
    }
    cells_.SetText(row, column, text);
    ShowCell(row, column);
    notify_(kGridNotifyEndEdit, row, column);
    return true;
}

bool CQtGridWidget::RefusesText(int row, int column, std::string_view text)
{
    const std::string refusal = NumberCellRefusal(text);
    if (refusal.empty())
        return false;
    ShowCell(row, column);
    if (notifyRefusal_)
        notifyRefusal_(row, column, refusal);
    return true;
}

bool CQtGridWidget::CommitCellColour(int row, int column, RgbColour colour)
{
    if (!IsDataCell(row, column) || cells_.ColumnKind(column) != GridCellKind::Colour)
        return false;
    cells_.SetBkColour(row, column, colour);
    ShowCell(row, column);
    notify_(kGridNotifyEndEdit, row, column);
    return true;
}

bool CQtGridWidget::PickCellColour(int row, int column)
{
    if (!IsDataCell(row, column) || cells_.ColumnKind(column) != GridCellKind::Colour)
        return false;
    const QColor chosen = QColorDialog::getColor(ToQColor(cells_.BkColour(row, column)), this);
    return chosen.isValid() && CommitCellColour(row, column, FromQColor(chosen));
}

void CQtGridWidget::ClickHeader(int row, int column)
{
    if (row >= 0 && row < cells_.FixedRowCount() && column >= 0 && column < cells_.ColumnCount())
        notify_(kGridNotifyHeaderClick, row, column);
}

void CQtGridWidget::OnClicked(const QModelIndex& index)
{
    const int row = ModelRow(index.row());
    if (row < cells_.FixedRowCount())
        ClickHeader(row, index.column());
    else
        ToggleCheckCell(row, index.column());
}

void CQtGridWidget::OnDoubleClicked(const QModelIndex& index)
{
    PickCellColour(ModelRow(index.row()), index.column());
}

void CQtGridWidget::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int row = ModelRow(current.row());
    if (current.isValid() && IsDataCell(row, current.column()) && state() != EditingState) {
        const GridCellKind kind = cells_.ColumnKind(current.column());
        const int key = event->key();
        if (kind == GridCellKind::Check && key == Qt::Key_Space && ToggleCheckCell(row, current.column()))
            return;
        if (kind == GridCellKind::Colour && (key == Qt::Key_Space || key == Qt::Key_F2)) {
            PickCellColour(row, current.column());
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

CQtGrid::CQtGrid(const ControlTemplate& control, CQtGridWidget* grid) : CQtControl(control, grid), grid_(grid) {}

void CQtGrid::DeleteAllItems()
{
    grid_->Cells().Clear();
    grid_->ShowAll();
}

void CQtGrid::SetFixedRowCount(int rows)
{
    grid_->Cells().SetFixedRowCount(rows);
    grid_->ShowAll();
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

int CQtGrid::InsertColumn(std::string_view heading, int format, int position, GridCellKind kind,
                          std::vector<std::string> list)
{
    const int column = grid_->Cells().InsertColumn(heading, format, position, kind, std::move(list));
    if (column >= 0)
        grid_->ShowAll();
    return column;
}

bool CQtGrid::SetColumnWidth(int column, int width)
{
    if (!grid_->Cells().SetColumnWidth(column, width))
        return false;
    grid_->setColumnWidth(column, width);
    return true;
}

int CQtGrid::GetColumnWidth(int column) const
{
    return grid_->Cells().ColumnWidth(column);
}

bool CQtGrid::SetColumnDataType(int column, GridCellKind kind, std::vector<std::string> list)
{
    if (!grid_->Cells().SetColumnKind(column, kind, std::move(list)))
        return false;
    grid_->ShowColumn(column);
    return true;
}

GridCellKind CQtGrid::GetColumnDataType(int column) const
{
    return grid_->Cells().ColumnKind(column);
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
    const int row = grid_->Cells().InsertRow(firstCellText, position);
    if (row >= 0)
        grid_->ShowInsertedRow(row);
    return row;
}

bool CQtGrid::DeleteRow(int row)
{
    const bool fixed = row < grid_->Cells().FixedRowCount();
    if (!grid_->Cells().DeleteRow(row))
        return false;
    if (fixed)
        grid_->ShowAll();
    else
        grid_->ShowRemovedRow(row);
    return true;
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
    if (!grid_->Cells().SetText(row, column, text))
        return false;
    grid_->ShowCell(row, column);
    return true;
}

RgbColour CQtGrid::GetItemBkColour(int row, int column) const
{
    return grid_->Cells().BkColour(row, column);
}

bool CQtGrid::SetItemBkColour(int row, int column, RgbColour colour)
{
    if (!grid_->Cells().SetBkColour(row, column, colour))
        return false;
    grid_->ShowCell(row, column);
    return true;
}
