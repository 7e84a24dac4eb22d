/*
 * Connects the histogram method to the well table. Analysis fills the result column from the
 * facade; revision and preview go the other way, reading the column back through Steps and setting
 * the facade's corrections from it. The table is thus the authority once an analysis is shown, and
 * a typed value replaces the computed one.
 */
#include "dialogs/StandardHistogramDlg.h"

#include <cmath>

#include "host/TextCompare.h"
#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

CStandardHistogramDlg::CStandardHistogramDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kHistogramDialog, parent, {"校正量"}, std::make_unique<CStandardHistogram>())
{
}

// The cast holds because the constructor supplies a CStandardHistogram. Facade() must not be null
// here.
CStandardHistogram& CStandardHistogramDlg::Histogram()
{
    return static_cast<CStandardHistogram&>(*Facade());
}

void CStandardHistogramDlg::OnBnClickedButtonAnalyse()
{
    if (!RefreshAndAnalyse())
        return;
    if (Facade()->WasCancelled())
        return; // a stopped pass leaves the column empty
    CStandardHistogram& facade = Histogram();
    // Bounded by both counts, since table and facade are indexed together; wells without a role
    // keep their cells as they are.
    for (int i = 0; i < DataRowCount() && i < facade.WellCount; ++i) {
        const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
        if (role == kRoleKeyWell || role == kRoleCorrected)
            SetResultCell(i + 1, facade.GetCorrection(i));
    }
    if (IGridCtrl* grid = WellGrid())
        grid->Invalidate();
    RememberAnalysis(kResultColumn);
}

void CStandardHistogramDlg::OnBnClickedButtonRevise()
{
    if (Facade() == nullptr || WellGrid() == nullptr)
        return;
    CStandardHistogram& facade = Histogram();
    // Only the analysed curve itself overwritten makes the chart's samples stale.
    if (Standardize(facade, Steps()) && EqualsIgnoreCase(GetResultName(), GetDlgItemText(ResourceId::kComboCurve)))
        Refresh();
}

// The callbacks capture the dialog pointer, so the steps must not outlive the dialog. The reader
// of the shown value is captured by copy because it is local to this method.
CKeyWellLayerDlg::RevisionSteps CStandardHistogramDlg::Steps()
{
    // The correction the table shows, typed ones included.
    const auto shown = [this](int row) { return ReadNumber(WellGrid()->GetItemText(row, kResultColumn)); };
    RevisionSteps steps;
    steps.resultColumn = kResultColumn;
    steps.method = "histogram";
    steps.correctionColumns = ResultColumns();
    steps.reanalyse = [this] { OnBnClickedButtonAnalyse(); };
    // An empty string means usable; any other text is the reason for leaving the well out.
    steps.usable = [this, shown](int row) -> std::string {
        // A key well without a shown correction is the reference: its copy is written.
        if (!IsMissingValue(shown(row)) || RowRole(row) == kRoleKeyWell)
            return {};
        return MissingCorrectionReason(row);
    };
    // Entry i belongs to grid row i + 1. A skipped well gets the missing value, a usable one
    // without a number gets 0.0 and so an unshifted copy, and a shown 3.5 is passed on as 3.5.
    steps.apply = [this, shown](const std::vector<bool>& skipped) {
        for (int i = 0; i < static_cast<int>(skipped.size()); ++i) {
            const double correction = shown(i + 1);
            Histogram().SetCorrection(i, skipped[static_cast<std::size_t>(i)] ? kMissingValue
                                         : IsMissingValue(correction)          ? 0.0
                                                                               : correction);
        }
    };
    return steps;
}

void CStandardHistogramDlg::PreviewCorrections()
{
    if (Facade() != nullptr && WellGrid() != nullptr)
        ApplyUsableCorrections(Histogram(), Steps());
}
