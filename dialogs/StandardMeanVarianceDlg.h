#pragma once
// 曲线标准化-均值方差法: every corrected well's curve is rescaled so that its mean and
// standard deviation over the standard layer become the key wells'. 均值方差分析 shows
// the means; 标准化 computes the statistics afresh and does not read the table's.
#include "dialogs/HistogramChartDlg.h"
#include "engine/facade/StandardMeanVariance.h"

class CStandardMeanVarianceDlg : public CHistogramChartDlg {
public:
    explicit CStandardMeanVarianceDlg(host::IWindow* parent);

    void OnBnClickedButtonAnalyse() override;
    void OnBnClickedButtonRevise() override;
    // 标准化 takes the statistics afresh: so does the preview.
    void PreviewCorrections() override;

    CurveStandardSpace::CStandardMeanVariance& MeanVariance();

private:
    // 均值方差分析; false when the settings were refused or the pass was stopped.
    bool Analyse();
};
