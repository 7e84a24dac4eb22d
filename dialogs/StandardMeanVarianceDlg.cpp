#include "dialogs/StandardMeanVarianceDlg.h"

#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

CStandardMeanVarianceDlg::CStandardMeanVarianceDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kMeanVarianceDialog, parent, {"均值"}, std::make_unique<CStandardMeanVariance>())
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
    // The key wells share one mean, shown once.
    const CStandardMeanVariance& facade = MeanVariance();
    ShowKeyWellResults([&facade](int i) { return std::vector<double>{facade.GetMean(i)}; });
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

void CStandardMeanVarianceDlg::PreviewCorrections()
{
    if (Facade() != nullptr)
        MeanVariance().Analyse();
}
