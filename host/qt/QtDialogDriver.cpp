/*
 * Acts out user actions by id: looks up the control's widget, refuses it when the window is closed
 * or the control is disabled or hidden, and then drives the real widget. The results travel the
 * window's ordinary signal connections to the dialog's handlers, so the window's own filters on
 * events still apply.
 */
#include "host/qt/QtDialogDriver.h"

#include <QAbstractButton>
#include <QComboBox>

#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtGrid.h"

namespace host {

QWidget* CQtDialogDriver::Usable(int id)
{
    CQtControl* control = window_.FindQtControl(id);
    if (control == nullptr || !window_.IsOpen() || !control->IsEnabled() || !control->IsVisible())
        return nullptr;
    return control->Widget();
}

CQtGridWidget* CQtDialogDriver::UsableGrid(int id)
{
    return dynamic_cast<CQtGridWidget*>(Usable(id));
}

bool CQtDialogDriver::Click(int id)
{
    auto* button = dynamic_cast<QAbstractButton*>(Usable(id));
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

// The match is QComboBox's default one, exact and case sensitive. Setting the index alone does not
// emit activated, the signal the window listens to, so it is emitted by hand after the index is in
// place.
bool CQtDialogDriver::SelectEntry(int id, std::string_view text)
{
    auto* box = dynamic_cast<QComboBox*>(Usable(id));
    const int index = box != nullptr ? box->findText(FromUtf8(text)) : -1;
    if (index < 0)
        return false;
    // What the box does when the user picks from its list.
    box->setCurrentIndex(index);
    emit box->activated(index);
    return true;
}

bool CQtDialogDriver::EditCell(int gridId, int row, int column, std::string_view text)
{
    CQtGridWidget* grid = UsableGrid(gridId);
    return grid != nullptr && grid->CommitCellText(row, column, text);
}

bool CQtDialogDriver::ToggleCheckCell(int gridId, int row, int column)
{
    CQtGridWidget* grid = UsableGrid(gridId);
    return grid != nullptr && grid->ToggleCheckCell(row, column);
}

bool CQtDialogDriver::ClickHeader(int gridId, int column)
{
    CQtGridWidget* grid = UsableGrid(gridId);
    if (grid == nullptr || grid->Cells().FixedRowCount() == 0 || column < 0 || column >= grid->Cells().ColumnCount())
        return false;
    grid->ClickHeader(0, column);
    return true;
}

} // namespace host
