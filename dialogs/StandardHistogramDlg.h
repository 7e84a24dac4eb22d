#pragma once
// 曲线标准化-直方图法: the peak of every corrected well's histogram over its standard
// layer is shifted onto the key wells' pooled peak. 分析 shows each well's correction in
// the 校正量 column, where the user may change it; 标准化 writes every used well's curve
// shifted by the correction the table shows.
#include "dialogs/HistogramChartDlg.h"
#include "engine/facade/StandardHistogram.h"

class CStandardHistogramDlg : public CHistogramChartDlg {
public:
    explicit CStandardHistogramDlg(host::IWindow* parent);

    void OnBnClickedButtonAnalyse() override;
    void OnBnClickedButtonRevise() override;
    void PreviewCorrections() override;

    CurveStandardSpace::CStandardHistogram& Histogram();

private:
    // What 标准化 takes from the table; the preview takes the same.
    RevisionSteps Steps();
};
