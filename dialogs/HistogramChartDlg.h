#pragma once
// The histogram, mean-variance and two-point dialogs alike: the well table with its result
// columns, the value bounds and binning settings, the chart of every used well's histogram
// and the buttons 刷新, 分析 and 标准化. What 分析 and 标准化 do is the method's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/ExcelExport.h"
#include "dialogs/KeyWellLayerDlg.h"
#include "standardize/HistogramChart.h"
#include "standardize/SettingRules.h"


class CHistogramChartDlg : public CKeyWellLayerDlg {
public:
    // Result column headings, from column kResultColumn on: "校正量", "均值" or "低值" and
    // "高值". The dialog owns the facade for its life.
    CHistogramChartDlg(int templateId, host::IWindow* parent, std::vector<std::string> resultHeadings,
                       std::unique_ptr<CurveStandardSpace::CStandardFacade> facade);

    // Builds the well table with the strata offered in its layer column.
    void InitialGridControl(const std::vector<std::string>& strata);
    void Refresh() override;
    // The refresh; false, after the dialog's message, when a setting is refused: an
    // interval count outside 2..1000 (typed, or made by the step over the bounds), a step
    // that is no positive number, a bound that is no finite number, or typed bounds that
    // leave no range.
    bool RefreshSettings();

    void OnBnClickedOk();
    void OnBnClickedCheckMin();
    void OnBnClickedCheckMax();
    void OnBnClickedRadioInterval();
    void OnCbnSelchangeComboInterval();
    void OnCbnEditchangeComboInterval();
    void OnBnClickedCheckDrawLine();
    // 校正前 / 校正后: the chart shows the histograms before or after correction.
    void OnBnClickedRadioCorrectionView();
    bool ShowsAfterCorrection();
    // The chart 校正后: each corrected well's result histogram in its colour and the key
    // wells' pooled one.
    std::unique_ptr<CurveStandardSpace::CDrawManager> ResultChart();
    // The chart before or after correction drawn into rect, the selected row's well on top.
    void PaintChart(host::IDeviceContext& dc, const host::CRect& rect, bool after);
    // Well index of the table's selected row; -1 when no row is selected, and while the
    // report's charts are drawn (they show the field, not the row the user stood on).
    int SelectedWell();
    // The axis titles and the legend of either chart; after: the 校正后 one.
    void DecorateChart(CurveStandardSpace::CDrawManager& chart, bool after);
    // The curve, the wells' colours and the selected well, as the charts show them.
    CurveStandardSpace::HistogramChartView ChartView();
    void OnBnClickedButtonSaveToExcel();
    // Saves the well table as shown into a workbook the user names, then opens it.
    void WriteToExcel();
    // The number value a cell text is exported as.
    static void CoverToSqlNum(std::string_view text, host::XlsCell& result);
    virtual void OnBnClickedButtonAnalyse() = 0;
    virtual void OnBnClickedButtonRevise() = 0;

    CurveStandardSpace::CStandardFacade* Facade() { return facade_.get(); }
    const CurveStandardSpace::CStandardFacade* Facade() const { return facade_.get(); }

    static constexpr int kResultColumn = 7;
    // The result columns of the well table, kResultColumn on.
    std::vector<int> ResultColumns();
    // Up to this many wells each have a line in the legend; beyond it only the key wells.
    static constexpr int kLegendAllWells = CurveStandardSpace::kLegendAllWells;

protected:
    void DoDataExchange(host::CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnPaint() override;
    bool OnNotify(const host::CGridNotification& notification) override;
    CurveStandardSpace::CStandardFacade* QcFacade() override { return facade_.get(); }
    // Bounds, binning, the chart's kind, key and corrected wells.
    void AddReportSettings(CurveStandardSpace::ReportContent& content) override;
    // The chart before and after correction.
    bool AddReportCharts(CurveStandardSpace::ReportContent& content, host::IPictureMaker& pictures,
                         std::string& error) override;
    // The bounds and the binning a correction was computed with.
    std::string MethodSettings() override;
    // Key and corrected wells, bounds, binning and the chart's kind.
    void AddPlanOptions(CRunPlan& plan) override;

    // The first steps of 分析: take the values, refresh, analyse, empty the result
    // column. False when the values cannot be taken or there is no facade.
    bool RefreshAndAnalyse();
    // The histogram settings besides the base's choices.
    bool RestoreChoices() override;
    void RememberChoices() override;
    // Result column `result` (0 for the first) of the row; a missing value leaves it as it is.
    void SetResultCell(int row, double value, int result = 0);
    // The results of 分析 of a key-well method: each corrected well's row shows its own
    // values, and the first key-well row that has any shows the key wells' pooled ones;
    // values(i) gives well i's, one per result column.
    void ShowKeyWellResults(const std::function<std::vector<double>(int)>& values);
    int DataRowCount();

    bool minimumFixed_ = false;
    bool maximumFixed_ = false;
    bool polylineChart_ = true;

private:
    // Count mode with the interval count, or step mode with the step given.
    void ApplyBinning(std::optional<double> step);

    std::vector<std::string> resultHeadings_;
    std::unique_ptr<CurveStandardSpace::CStandardFacade> facade_;
    bool drawingReport_ = false;
    CWellTableExcelExport excel_;
};
