/*
 * Connects the histogram method to the well table. Analysis fills the correction column from the
 * engine's records, and standardization and preview both read that column back through the same
 * steps, so a value typed after the analysis is the one that counts. Table row i + 1 stands for
 * record i.
 */
#include "dialogs/StandardHistogramDlg.h"

#include <cmath>

#include "host/TextCompare.h"
#include "resources/ResourceIds.h"
#include "standardize/FieldStandardization.h"

using namespace host;

using namespace CurveStandardSpace;

CStandardHistogramDlg::CStandardHistogramDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kHistogramDialog, parent, AnalysisValueHeadings("histogram"), std::make_unique<CStandardHistogram>())
{
}

CStandardHistogram& CStandardHistogramDlg::Histogram()
{
    // The constructor gave the base a CStandardHistogram, so this cast holds. Facade() is
    // dereferenced unchecked and must not be null here.
    return static_cast<CStandardHistogram&>(*Facade());
}

void CStandardHistogramDlg::OnBnClickedButtonAnalyse()
{
    if (!RefreshAndAnalyse())
        return;
    if (Facade()->WasCancelled())
        return; // a stopped pass leaves the column empty
    CStandardHistogram& facade = Histogram();
    // Both bounds are needed, as table and engine are counted separately. Other roles keep their
    // cell as it is.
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

CKeyWellLayerDlg::RevisionSteps CStandardHistogramDlg::Steps()
{
    RevisionSteps steps;
    steps.resultColumn = kResultColumn;
    steps.method = "histogram";
    steps.correctionColumns = ResultColumns();
    steps.reanalyse = [this] { OnBnClickedButtonAnalyse(); };
    // The corrections the table shows, typed ones included.
    steps.rules = [this](const WellSelection& selection, const WellReasons& reasons) {
        // The column is read when the rules are made, not when Steps() runs. The lambda holds
        // this, so the steps must not outlive the dialog.
        return std::make_unique<HistogramCorrections>(Histogram(), selection, reasons, ColumnNumbers(kResultColumn));
    };
    return steps;
}

void CStandardHistogramDlg::PreviewCorrections()
{
    if (Facade() != nullptr && WellGrid() != nullptr)
        ApplyUsableCorrections(Steps());
}
