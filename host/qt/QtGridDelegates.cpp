/*
 * Paints and edits grid cells through one delegate class per cell kind, handed out by a factory.
 * Colour and check cells have no editor: their shared base paints the panel and the value, and
 * turns a chosen mouse or key event into a change made on the model at once. List and number cells
 * follow Qt's editor path instead: an editor is created, filled from the model and written back
 * through setData. The delegates keep no cell values of their own, so one object can serve many
 * columns.
 */
#include "host/qt/QtGridDelegates.h"

#include <algorithm>
#include <initializer_list>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "host/qt/QtControls.h"
#include "host/qt/QtGridModel.h"

namespace host {

namespace {

// Null for an invalid index, which has no model, and for an index of any other model class, such
// as a proxy's.
const CQtGridModel* ModelOf(const QModelIndex& index)
{
    return dynamic_cast<const CQtGridModel*>(index.model());
}

// The grid row of the index when it is a data cell of a grid model; -1 otherwise.
int DataRow(const QModelIndex& index)
{
    const CQtGridModel* model = ModelOf(index);
    if (model == nullptr)
        return -1;
    const int row = model->GridRow(index);
    return model->IsDataCell(row, index.column()) ? row : -1;
}

QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

bool IsKey(const QEvent* event, std::initializer_list<int> keys)
{
    // The type is tested before the cast, since only key events may be read as QKeyEvent. Releases
    // do not match, so one stroke acts once unless the key repeats; modifiers are not looked at.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A plain left click: with Shift or Ctrl held a click only selects.
bool IsLeftMouse(const QEvent* event, QEvent::Type type)
{
    if (event->type() != type)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

// A null editor makes the view's edit triggers come to nothing on these cells.
class CFixedCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// A data cell painted from its value, with no editor: a click or a key acts on it.
class CPaintedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Without this the view's triggers, which include any key press, would open the default editor
    // over the painted value.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final
    {
        const int row = DataRow(index);
        // Cells of the fixed rows, and of other models, get row -1 and are drawn as ordinary text.
        if (row < 0)
            return QStyledItemDelegate::paint(painter, option, index);
        // The item's panel (background, selection, focus) without its text.
        QStyleOptionViewItem item(option);
        // Fills the copy with the index's own background and state; without it the panel would be
        // drawn from the view's general options. PaintValue still gets the untouched option.
        initStyleOption(&item, index);
        StyleOf(item)->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
        PaintValue(painter, option, ModelOf(index)->Cells(), row, index.column());
    }

    // The view offers events here before it thinks of opening an editor. True means the event is
    // used up; false leaves it to the view, as for fixed cells and for events the subclass does
    // not act on. The const_cast is there because a dialog needs a non-const parent widget.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) final
    {
        auto* grid = dynamic_cast<CQtGridModel*>(model);
        const int row = DataRow(index);
        if (grid == nullptr || row < 0 || !ActsOn(event))
            return false;
        return Act(*grid, row, index.column(), const_cast<QWidget*>(option.widget));
    }

protected:
    virtual void PaintValue(QPainter* painter, const QStyleOptionViewItem& option, const CGridCells& cells, int row,
                            int column) const = 0;
    // A click arrives as a press and a release, so a subclass must pick one event type of the
    // gesture, or a single click would act twice.
    virtual bool ActsOn(const QEvent* event) const = 0;
    // False when the cell took nothing.
    virtual bool Act(CQtGridModel& model, int row, int column, QWidget* view) = 0;
};

class CColourCellDelegate final : public CPaintedCellDelegate {
public:
    using CPaintedCellDelegate::CPaintedCellDelegate;

private:
    void PaintValue(QPainter* painter, const QStyleOptionViewItem& option, const CGridCells& cells, int row,
                    int column) const override
    {
        // Leaves three pixels free on each side so that the selection behind stays visible: a cell
        // of 60 by 20 gets a patch of 54 by 14.
        painter->fillRect(option.rect.adjusted(3, 3, -3, -3), ToQColor(cells.BkColour(row, column)));
    }

    bool ActsOn(const QEvent* event) const override
    {
        return IsLeftMouse(event, QEvent::MouseButtonDblClick) || IsKey(event, {Qt::Key_Space, Qt::Key_F2});
    }

    bool Act(CQtGridModel& model, int row, int column, QWidget* view) override
    {
        // Blocks until the picker closes; a cancelled picker returns an invalid colour, and the
        // cell then keeps its own.
        const QColor chosen = QColorDialog::getColor(ToQColor(model.Cells().BkColour(row, column)), view);
        if (chosen.isValid())
            model.CommitColour(row, column, FromQColor(chosen));
        return true; // a cancelled picker is the event handled all the same
    }
};

class CCheckCellDelegate final : public CPaintedCellDelegate {
public:
    using CPaintedCellDelegate::CPaintedCellDelegate;

private:
    void PaintValue(QPainter* painter, const QStyleOptionViewItem& option, const CGridCells& cells, int row,
                    int column) const override
    {
        QStyle* style = StyleOf(option);
        const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
        QStyleOptionButton check;
        if (option.widget != nullptr)
            check.initFrom(option.widget);
        // initFrom sets the rectangle and the state from the whole widget, so both are assigned
        // after it.
        check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, box, option.rect);
        // Any text other than kGridTrue, an empty one included, shows as unchecked.
        const bool checked = cells.Text(row, column) == kGridTrue;
        check.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
    }

    // Acts on the release, anywhere in the cell and not just on the box. In CQtGridWidget a plain
    // space on a check cell is taken by keyPressEvent and does not get this far.
    bool ActsOn(const QEvent* event) const override
    {
        return IsLeftMouse(event, QEvent::MouseButtonRelease) || IsKey(event, {Qt::Key_Space});
    }

    // Passes on the model's answer, so a refused toggle leaves the event unhandled.
    bool Act(CQtGridModel& model, int row, int column, QWidget*) override { return model.ToggleCheck(row, column); }
};

class CListCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const CQtGridModel* model = ModelOf(index);
        if (model == nullptr)
            return nullptr;
        auto* box = new CQtDropDownWidget(parent);
        for (const auto& entry : model->Cells().ColumnList(index.column()))
            box->addItem(FromUtf8(entry));
        // createEditor is const but the delegate's signals are not, hence the cast.
        auto* self = const_cast<CListCellDelegate*>(this);
        // activated fires when the user picks an entry, not when setEditorData sets the index, so
        // filling the box does not end the edit. commitData comes first because it has
        // setModelData read the box, which closeEditor then gives up.
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        // The list shows with the editor: one click picks a stratum.
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible())
                box->showPopup();
        });
        return box;
    }

    // A text that is not in the list gives index -1 and an empty choice. With entries A and B and
    // a cell holding C, closing the box without a pick writes nothing, because setModelData skips
    // a negative index.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = dynamic_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<QComboBox*>(editor);
        if (box != nullptr && box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
    }
};

class CNumberCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        // The frame would take room from the text in a cell barely higher than a line.
        edit->setFrame(false);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* edit = dynamic_cast<QLineEdit*>(editor))
            edit->setText(index.data(Qt::EditRole).toString());
    }

    // Hands over the text exactly as typed; whether the cell takes it is for the model's setData
    // to decide.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* edit = dynamic_cast<QLineEdit*>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }
};

} // namespace

// Makes a new object on each call, so callers should keep what they get, as CQtGridWidget does per
// kind. With no default label, a compiler that checks switches over enumerations can point out a
// kind missing here.
QStyledItemDelegate* NewCellDelegate(GridCellKind kind, QObject* parent)
{
    switch (kind) {
    case GridCellKind::Fixed:
        return new CFixedCellDelegate(parent);
    case GridCellKind::Colour:
        return new CColourCellDelegate(parent);
    case GridCellKind::Check:
        return new CCheckCellDelegate(parent);
    case GridCellKind::List:
        return new CListCellDelegate(parent);
    case GridCellKind::Number:
        break;
    }
    return new CNumberCellDelegate(parent);
}

} // namespace host
