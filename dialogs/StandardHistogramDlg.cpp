#include "dialogs/StandardHistogramDlg.h"

#include <cmath>

#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

CStandardHistogramDlg::CStandardHistogramDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kHistogramDialog, parent, {"校正量"}, std::make_unique<CStandardHistogram>())
{
}

CStandardHistogram& CStandardHistogramDlg::Histogram()
{
    return static_cast<CStandardHistogram&>(*Facade());
}

void CStandardHistogramDlg::OnBnClickedButtonAnalyse()
{
    if (!RefreshAndAnalyse())
        return;
    CStandardHistogram& facade = Histogram();
    for (int i = 0; i < DataRowCount() && i < facade.WellCount; ++i) {
        const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
        if (role == kRoleKeyWell || role == kRoleCorrected)
            SetResultCell(i + 1, facade.GetCorrection(i));
    }
    if (IGridCtrl* grid = WellGrid())
        grid->Invalidate();
}

void CStandardHistogramDlg::OnBnClickedButtonRevise()
{
    bool existing = false;
    if (Facade() == nullptr || !CheckResultName(existing))
        return;
    CStandardHistogram& facade = Histogram();
    facade.SetResultName(resultName_);
    PreviewCorrections();
    facade.Revise();
    RegisterResultName(existing, facade.GetWriteFailures());
    Refresh();
}

void CStandardHistogramDlg::PreviewCorrections()
{
    if (Facade() == nullptr)
        return;
    CStandardHistogram& facade = Histogram();
    IGridCtrl* grid = WellGrid();
    for (int i = 0; grid != nullptr && i < DataRowCount() && i < facade.WellCount; ++i) {
        const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
        if (role != kRoleKeyWell && role != kRoleCorrected)
            continue;
        // The correction the table shows, typed ones included; an empty cell shifts by 0.
        double correction = ReadNumber(grid->GetItemText(i + 1, kResultColumn));
        if (IsMissingValue(correction))
            correction = 0.0;
        facade.SetCorrection(i, correction);
    }
}
