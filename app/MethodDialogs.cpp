/*
 * Ties each value of Method to its menu caption, its screenshot name and its dialog class. A
 * caller walks the table, then hands an entry's value to the factory, so a new method needs both a
 * table row and a case in the switch.
 */
#include "app/MethodDialogs.h"

#include "dialogs/StandardHistogramDlg.h"
#include "dialogs/StandardMeanVarianceDlg.h"
#include "dialogs/StandardTrendSurfaceDlg.h"
#include "dialogs/StandardTwoPointDlg.h"

using namespace host;

const std::array<MethodEntry, 4>& Methods()
{
    static const std::array<MethodEntry, 4> methods = {{
        {Method::Histogram, "直方图法", "histogram"},
        {Method::MeanVariance, "均值方差法", "mean-variance"},
        {Method::TrendSurface, "趋势面法", "trend-surface"},
        {Method::TwoPoint, "两点法", "two-point"},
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
    case Method::TwoPoint:
        return std::make_unique<CStandardTwoPointDlg>(&parent);
    }
    // Reached only by a value outside the four enumerators; a listed method never gives null.
    return nullptr;
}
