#pragma once
// One delegate per grid cell kind: how a cell of that kind is painted and edited in a
// table view over a CQtGridModel. Cells of the fixed rows are painted as text and take
// no edit whatever their column's kind.
#include <QStyledItemDelegate>

#include "host/ui/GridTypes.h"

class CQtGridModel;

class CGridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    static const CQtGridModel* ModelOf(const QModelIndex& index);
    // The grid row of the index when it is a data cell of a grid model; -1 otherwise.
    static int DataRow(const QModelIndex& index);
    QStyle* StyleOf(const QStyleOptionViewItem& option) const;
    // The item's panel (background, selection, focus) without its text.
    void PaintPanel(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// Fixed text: painted as it is, never edited.
class CFixedCellDelegate final : public CGridCellDelegate {
public:
    using CGridCellDelegate::CGridCellDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// The background colour is the value: painted inside the selection frame; a double
// click, the space bar or F2 opens a colour picker.
class CColourCellDelegate final : public CGridCellDelegate {
public:
    using CGridCellDelegate::CGridCellDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// "TRUE" or "FALSE" as a check box in the middle of the cell; a click or the space bar
// toggles it.
class CCheckCellDelegate final : public CGridCellDelegate {
public:
    using CGridCellDelegate::CGridCellDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// One of the column's list, chosen in a combo box; picking an entry ends the edit, as
// in the host's list cells.
class CListCellDelegate final : public CGridCellDelegate {
public:
    using CGridCellDelegate::CGridCellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// Text typed into a line editor.
class CNumberCellDelegate final : public CGridCellDelegate {
public:
    using CGridCellDelegate::CGridCellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
