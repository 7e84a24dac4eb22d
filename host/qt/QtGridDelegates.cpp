#include "host/qt/QtGridDelegates.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "host/qt/QtControls.h"
#include "host/qt/QtGridModel.h"

namespace {

CQtGridModel* EditableModel(QAbstractItemModel* model)
{
    return dynamic_cast<CQtGridModel*>(model);
}

bool IsKey(const QEvent* event, std::initializer_list<int> keys)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool IsLeftMouse(const QEvent* event, QEvent::Type type)
{
    return event->type() == type && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

// ---- CGridCellDelegate --------------------------------------------------------------

const CQtGridModel* CGridCellDelegate::ModelOf(const QModelIndex& index)
{
    return dynamic_cast<const CQtGridModel*>(index.model());
}

int CGridCellDelegate::DataRow(const QModelIndex& index)
{
    const CQtGridModel* model = ModelOf(index);
    if (model == nullptr)
        return -1;
    const int row = model->GridRow(index);
    return model->IsDataCell(row, index.column()) ? row : -1;
}

QStyle* CGridCellDelegate::StyleOf(const QStyleOptionViewItem& option) const
{
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

void CGridCellDelegate::PaintPanel(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    StyleOf(item)->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
}

// ---- CColourCellDelegate ------------------------------------------------------------

void CColourCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = DataRow(index);
    if (row < 0)
        return QStyledItemDelegate::paint(painter, option, index);
    // The selection frames the colour instead of hiding it.
    PaintPanel(painter, option, index);
    painter->fillRect(option.rect.adjusted(3, 3, -3, -3), ToQColor(ModelOf(index)->Cells().BkColour(row, index.column())));
}

bool CColourCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    CQtGridModel* grid = EditableModel(model);
    const int row = DataRow(index);
    if (grid == nullptr || row < 0 ||
        !(IsLeftMouse(event, QEvent::MouseButtonDblClick) || IsKey(event, {Qt::Key_Space, Qt::Key_F2})))
        return false;
    auto* parent = const_cast<QWidget*>(option.widget);
    const QColor chosen = QColorDialog::getColor(ToQColor(grid->Cells().BkColour(row, index.column())), parent);
    if (chosen.isValid())
        grid->CommitColour(row, index.column(), FromQColor(chosen));
    return true;
}

// ---- CCheckCellDelegate -------------------------------------------------------------

void CCheckCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = DataRow(index);
    if (row < 0)
        return QStyledItemDelegate::paint(painter, option, index);
    PaintPanel(painter, option, index);
    QStyle* style = StyleOf(option);
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                    style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    QStyleOptionButton check;
    if (option.widget != nullptr)
        check.initFrom(option.widget);
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, box, option.rect);
    const bool checked = ModelOf(index)->Cells().Text(row, index.column()) == kGridTrue;
    check.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
}

bool CCheckCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    CQtGridModel* grid = EditableModel(model);
    const int row = DataRow(index);
    if (grid == nullptr || row < 0 || !(IsLeftMouse(event, QEvent::MouseButtonRelease) || IsKey(event, {Qt::Key_Space})))
        return false;
    return grid->ToggleCheck(row, index.column());
}

// ---- CListCellDelegate --------------------------------------------------------------

QWidget* CListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CQtGridModel* model = ModelOf(index);
    if (model == nullptr)
        return nullptr;
    auto* box = new QComboBox(parent);
    for (const auto& entry : model->Cells().ColumnList(index.column()))
        box->addItem(FromUtf8(entry));
    auto* self = const_cast<CListCellDelegate*>(this);
    connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void CListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = dynamic_cast<QComboBox*>(editor))
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void CListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = dynamic_cast<QComboBox*>(editor);
    if (box != nullptr && box->currentIndex() >= 0)
        model->setData(index, box->currentText(), Qt::EditRole);
}

// ---- CNumberCellDelegate ------------------------------------------------------------

QWidget* CNumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void CNumberCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = dynamic_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void CNumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = dynamic_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
