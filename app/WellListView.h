#pragma once
// The host window's view of the open project: one row per well with its position, its
// curves and its strata picks, and the list of the project's warnings.
#include <QString>

class QListWidget;
class QTreeWidget;
namespace host {
class CWellDataManager;
struct ProjectWarning;
} // namespace host

// Columns of the well list.
enum WellListColumn : int { kWellColumnName, kWellColumnX, kWellColumnY, kWellColumnCurves, kWellColumnStrata };
// Item data of the name column that marks a curve's row (Qt::UserRole).
inline constexpr int kCurveItemRole = 0x0100;

// Replaces the list's rows by the store's wells, in the field's order. A well's row lists
// its curves and strata; its children give each curve's unit and samples and each pick's
// depths. Curves whose data is not read yet show no sample count.
void ShowWells(QTreeWidget& tree, host::CWellDataManager& store);
void ShowWarnings(QListWidget& list, const host::CWellDataManager& store);
QString FormatWarning(const host::ProjectWarning& warning);
