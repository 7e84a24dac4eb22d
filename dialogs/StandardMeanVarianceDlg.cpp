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
    if (!RefreshAndAnalyse() || Facade()->WasCancelled())
        return;
    CStandardMeanVariance& facade = MeanVariance();
    // The key wells share one mean, shown once in the first key-well row that has it.
    bool shownKey = false;
    for (int i = 0; i < DataRowCount() && i < facade.WellCount; ++i) {
        const int role = facade.Records[static_cast<std::size_t>(i)]->Role;
        if (role != kRoleCorrected && !(role == kRoleKeyWell && !shownKey))
            continue;
        const double mean = facade.GetMean(i);
        if (std::fabs(mean) > kMissingThreshold)
            continue;
        SetResultCell(i + 1, mean);
        if (role == kRoleKeyWell)
            shownKey = true;
    }
    Invalidate();
}

void CStandardMeanVarianceDlg::OnBnClickedButtonRevise()
{
    if (Facade() == nullptr)
        return;
    CStandardMeanVariance& facade = MeanVariance();
    // The statistics are always taken afresh, and shown: what is written is what the
    // 均值 column shows, so no correction is ever stale here.
    OnBnClickedButtonAnalyse();
    if (facade.WasCancelled())
        return;
    RevisionSteps steps;
    steps.usable = [&](int row) -> std::string {
        const CMeanVarianceWellCalculator* well = facade.GetWell(row - 1);
        if (well == nullptr || well->CanRevise())
            return {};
        if (well->IsLaterKeyWell())
            return "关键井，样点已并入第一口关键井";
        if (!IsMissingValue(well->StdDev) && !(well->StdDev > 0.0))
            return "窗口内曲线没有变化";
        return MissingCorrectionReason(row);
    };
    steps.apply = [](const std::vector<bool>&) {}; // a well that cannot be rescaled writes nothing
    Standardize(facade, steps);
    Refresh();
}
