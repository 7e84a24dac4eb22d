#include "dialogs/StandardMeanVarianceDlg.h"

#include <cmath>

#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

CStandardMeanVarianceDlg::CStandardMeanVarianceDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kMeanVarianceDialog, parent, "均值", std::make_unique<CStandardMeanVariance>())
{
}

CStandardMeanVariance& CStandardMeanVarianceDlg::MeanVariance()
{
    return static_cast<CStandardMeanVariance&>(*Facade());
}

void CStandardMeanVarianceDlg::OnBnClickedButtonAnalyse()
{
    if (!RefreshAndAnalyse())
        return;
    CStandardMeanVariance& facade = MeanVariance();
    // The key wells share one mean, shown once in the first key-well row that has it.
    bool shownKey = false;
    for (int i = 0; i < DataRowCount() && i < facade.WellCount; ++i) {
        const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
        if (role != kRoleCorrected && !(role == kRoleKeyWell && !shownKey))
            continue;
        const double mean = facade.GetMean(i);
        if (IsMissingValue(mean))
            continue;
        SetResultCell(i + 1, mean);
        if (role == kRoleKeyWell)
            shownKey = true;
    }
    Invalidate();
}

void CStandardMeanVarianceDlg::OnBnClickedButtonRevise()
{
    bool existing = false;
    if (Facade() == nullptr || !CheckResultName(existing))
        return;
    CStandardMeanVariance& facade = MeanVariance();
    // The statistics are always taken afresh; the 均值 column is for display only.
    Refresh();
    facade.Analyse();
    facade.SetResultName(resultName_);
    facade.Revise();
    RegisterResultName(existing, facade.GetWriteFailures());
    Refresh();
}
