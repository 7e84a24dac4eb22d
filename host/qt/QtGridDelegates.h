#pragma once
// One delegate per grid cell kind: how a cell of that kind is painted and edited in a
// table view over a CQtGridModel. Cells of the fixed rows are painted as text and take
// no edit whatever their column's kind.
//
//   fixed   text, never edited
//   colour  the background colour is the value, painted inside the selection frame; a
//           double click, the space bar or F2 opens a colour picker
//   check   "TRUE" or "FALSE" as a check box in the middle; a click or the space bar
//           toggles it
//   list    one of the column's list, chosen in a combo box; picking an entry ends the
//           edit, as in the host's list cells
//   number  text typed into a line editor
#include <QStyledItemDelegate>

#include "host/ui/GridTypes.h"

namespace host {

// The delegate of the kind, owned by parent.
QStyledItemDelegate* NewCellDelegate(GridCellKind kind, QObject* parent);

} // namespace host
