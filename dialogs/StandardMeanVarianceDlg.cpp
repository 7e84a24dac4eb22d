#include "dialogs/StandardMeanVarianceDlg.h"

#include "host/text/Messages.h"
#include "resources/ResourceIds.h"
#include "standardize/FieldStandardization.h"

using namespace host;

using namespace CurveStandardSpace;

CStandardMeanVarianceDlg::CStandardMeanVarianceDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kMeanVarianceDialog, parent, AnalysisValueHeadings("meanvar"), std::make_unique<CStandardMeanVariance>())
{
}

CStandardMeanVariance& CStandardMeanVarianceDlg::MeanVariance()
{
    return static_cast<CStandardMeanVariance&>(*Facade());
}

void CStandardMeanVarianceDlg::OnBnClickedButtonAnalyse()
{
    Analyse();
}

bool CStandardMeanVarianceDlg::Analyse()
{
    if (!RefreshAndAnalyse() || Facade()->WasCancelled())
        return false;
    // The key wells share one mean, shown once.
    const CStandardMeanVariance& facade = MeanVariance();
    ShowKeyWellResults([&facade](int i) { return std::vector<double>{facade.GetMean(i)}; });
    return true;
}

void CStandardMeanVarianceDlg::OnBnClickedButtonRevise()
{
    if (Facade() == nullptr)
        return;
    CStandardMeanVariance& facade = MeanVariance();
    // The statistics are always taken afresh, and shown: what is written is what the
    // 均值 column shows, so no correction is ever stale here.
    if (!Analyse())
        return;
    RevisionSteps steps;
    steps.method = "meanvar";
    steps.correctionColumns = ResultColumns();
    steps.rules = [&facade](const WellSelection&, const WellReasons& reasons) {
        return std::make_unique<MeanVarianceCorrections>(facade, reasons);
    };
    Standardize(facade, steps);
    Refresh();
}

void CStandardMeanVarianceDlg::PreviewCorrections()
{
    if (Facade() != nullptr)
        MeanVariance().Analyse();
}
