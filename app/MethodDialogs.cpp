#include "app/MethodDialogs.h"

#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTrendSurfaceDlg.h"

const std::array<MethodEntry, 3>& Methods()
{
    static const std::array<MethodEntry, 3> methods = {{
        {Method::Histogram, "直方图法", "histogram"},
        {Method::MeanVariance, "均值方差法", "mean-variance"},
        {Method::TrendSurface, "趋势面法", "trend-surface"},
    }};
    return methods;
}

std::unique_ptr<CDialog> MakeMethodDialog(Method method, IWindow& parent)
{
    switch (method) {
    case Method::Histogram:
        return std::make_unique<CStandardHistogramDlg>(&parent);
    case Method::MeanVariance:
        return std::make_unique<CStandardMeanVarianceDlg>(&parent);
    case Method::TrendSurface:
        return std::make_unique<CStandardTrendSurfaceDlg>(&parent);
    }
    return nullptr;
}
