/*
 * Fills the main window's well tree and warning list from the project's data. Each well is a
 * top-level item; its curves and then its stratum picks become child rows, and the helpers that
 * add these rows also return the summary shown in the well's own row. Missing values are turned
 * into blank or worded text on the way, so the marker number never reaches the user.
 */
#include "app/WellListView.h"

#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

#include "host/TextConvert.h"
#include "host/qt/QtControls.h"
#include "host/wells/WellData.h"

using namespace host;

namespace {

// A missing value gives an empty cell, not a zero, which would look like a real coordinate or
// depth.
QString NumberText(double value)
{
    return IsMissingValue(value) ? QString() : FromUtf8(AfxFloatToString(value));
}

QString CurveDetail(const CWellLogColumn& curve)
{
    // A curve without data shows its unit alone. With data, 1200 samples of which 50 are missing
    // read "unit, 1200 个样点, 1150 个有值"; the first number counts the missing ones too.
    QString detail = FromUtf8(curve.GetUnit());
    if (!curve.HasData())
        return detail;
    int present = 0;
    for (int i = 0; i < curve.GetCount(); ++i)
        present += IsMissingValue(curve.GetDataBuf()[i]) ? 0 : 1;
    if (!detail.isEmpty())
        detail += QStringLiteral(", ");
    return detail + QStringLiteral("%1 个样点, %2 个有值").arg(curve.GetCount()).arg(present);
}

QString PickDetail(const WELLSTRATUM& pick)
{
    // Depth and thickness can be missing independently, so each is added only when present, and
    // 无深度 appears only when both are missing.
    QStringList parts;
    if (!IsMissingValue(pick.Depth))
        parts << QStringLiteral("顶深 %1 m").arg(NumberText(pick.Depth));
    if (!IsMissingValue(pick.Thick))
        parts << QStringLiteral("厚度 %1 m").arg(NumberText(pick.Thick));
    return parts.isEmpty() ? QStringLiteral("无深度") : parts.join(QStringLiteral(", "));
}

// Adds the curve children and gives the well's summary of its curves.
QString AddCurves(QTreeWidgetItem& well, CWellLog* log)
{
    // A null log runs the loop zero times: no child rows and an empty summary.
    QStringList names;
    for (int i = 0; log != nullptr && i < log->GetColumnCount(); ++i) {
        const CWellLogColumn* curve = log->GetColumnByIndex(i);
        auto* child = new QTreeWidgetItem(&well);
        child->setText(kWellColumnName, FromUtf8(curve->GetName()));
        // Marks the row as a curve. Pick rows are children of the same well and use the same name
        // column, so the text alone could not tell them apart.
        child->setData(kWellColumnName, kCurveItemRole, true);
        child->setText(kWellColumnCurves, CurveDetail(*curve));
        names << FromUtf8(curve->GetName());
    }
    return names.join(QStringLiteral(", "));
}

// Adds the pick children and gives the well's summary of its strata per grade.
QString AddPicks(QTreeWidgetItem& well, const WELLPOSITION& position)
{
    QStringList counts;
    for (int grade = 0; grade < kStratumGradeCount; ++grade) {
        const CWellStratum* picks = position.GetStratumTable(grade);
        const QString gradeName = FromUtf8(kStratumGradeNames[static_cast<std::size_t>(grade)]);
        // A grade without picks is left out of the summary instead of being listed with 0 layers.
        if (picks == nullptr || picks->GetCount() == 0)
            continue;
        for (int i = 0; i < picks->GetCount(); ++i) {
            const WELLSTRATUM& pick = *picks->GetDataByIndex(i);
            auto* child = new QTreeWidgetItem(&well);
            // The grade goes in front of the name because the picks of all grades sit at one level
            // under the well.
            child->setText(kWellColumnName, gradeName + QStringLiteral(" · ") + FromUtf8(pick.Name));
            child->setText(kWellColumnStrata, PickDetail(pick));
        }
        counts << QStringLiteral("%1 %2 层").arg(gradeName).arg(picks->GetCount());
    }
    return counts.join(QStringLiteral(", "));
}

} // namespace

void ShowWells(QTreeWidget& tree, CWellDataManager& store)
{
    // Deletes the items shown so far, so no item pointer may be kept across a call.
    tree.clear();
    tree.setColumnCount(5);
    tree.setHeaderLabels({QStringLiteral("井名"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("曲线"),
                          QStringLiteral("分层")});
    const CWellPosition& wells = *store.GetWellPosition();
    for (int i = 0; i < wells.GetCount(); ++i) {
        const std::string name = wells.GetName(i);
        const WELLPOSITION* position = wells.GetData(name);
        auto* well = new QTreeWidgetItem(&tree);
        well->setText(kWellColumnName, FromUtf8(name));
        // Done before the position is tested, so a well without one still lists its curves; its
        // coordinates and strata then stay empty.
        well->setText(kWellColumnCurves, AddCurves(*well, store.GetWellLog(name)));
        if (position == nullptr)
            continue;
        well->setText(kWellColumnX, NumberText(position->GetX(0.0)));
        well->setText(kWellColumnY, NumberText(position->GetY(0.0)));
        well->setText(kWellColumnStrata, AddPicks(*well, *position));
    }
}

QString FormatWarning(const ProjectWarning& warning)
{
    // Builds "file:12: message", or "file: message" without a line number. With neither file nor
    // line the message stands alone, with no leading colon.
    QString text = FromUtf8(warning.file);
    if (warning.line)
        text += QStringLiteral(":%1").arg(*warning.line);
    if (!text.isEmpty())
        text += QStringLiteral(": ");
    return text + FromUtf8(warning.message);
}

void ShowWarnings(QListWidget& list, const CWellDataManager& store)
{
    // Replaces whatever was listed, so warnings added from elsewhere have to be added again after
    // this call.
    list.clear();
    for (const ProjectWarning& warning : store.Warnings())
        list.addItem(FormatWarning(warning));
}
