#pragma once
// 曲线标准化-趋势面法: one characteristic value per selected well (its histogram peak or
// its mean over the standard layer) is fitted by a polynomial surface of the degree chosen
// in the degree table; 趋势分析 shows each well's correction (trend value minus its value)
// and the goodness of fit, and draws the trend or residual map; 标准化 writes every
// selected well's curve shifted by the correction the table shows.
#include <memory>
#include <string>

#include "advice/DegreeAdvice.h"
#include "dialogs/ExcelExport.h"
#include "dialogs/KeyWellLayerDlg.h"
#include "engine/facade/StandardTrendSurface.h"

class CStandardTrendSurfaceDlg : public CKeyWellLayerDlg {
public:
    explicit CStandardTrendSurfaceDlg(host::IWindow* parent);
    ~CStandardTrendSurfaceDlg() override;

    // Well table columns.
    static constexpr int kSelectColumn = 1;
    static constexpr int kLayerColumn = 2;
    static constexpr int kStartColumn = 3;
    static constexpr int kEndColumn = 4;
    static constexpr int kFeatureColumn = 5;
    static constexpr int kCorrectionColumn = 6;
    // Degree table columns; data row k stands for degree k.
    static constexpr int kDegreeFitColumn = 1;
    static constexpr int kDegreeSelectColumn = 2;
    static constexpr int kDegreeAdviceColumn = 3; // the first of the decision aid's columns
    static constexpr int kMaxDegree = 10;

    void InitControlValue();
    void InitWellInfo();
    void InitIntervalNumList();
    void InitTrendSurfaceGrid();
    void Refresh() override;
    // Shows the map area from the off-screen copy, drawing the map into it first when it
    // changed.
    void DrawTrendSurface();
    // The size of an exported map picture: the map area's at its template size, so that
    // 导出图片 and the command line write the same picture whatever the screen.
    host::CSize PictureSize() const;
    // The map as the map area shows it, drawn afresh into rect: the frame alone before
    // an analysis.
    void PaintPicture(host::IDeviceContext& target, const host::CRect& rect);
    // after: the wells' residuals after the table's corrections instead of before.
    void PaintPicture(host::IDeviceContext& target, const host::CRect& rect, bool after);
    // Saves the map drawn at the rectangle's size as a 32-bit BMP file and its world file
    // beside it, once the map area has been shown: 1 saved, 0 not.
    int SaveToBMP(const std::string& path, const host::CRect& rectangle);
    // The world file of the last picture drawn, beside it; true without a map to
    // place (nothing written), false with the reason when it cannot be written.
    bool WriteMapWorldFile(const std::string& picture, std::string& error) const;
    void WriteToExcel();
    static void CoverToSqlNum(std::string_view text, host::XlsCell& result);

    void OnBnClickedOk();
    void OnBnClickedRadioGridType();
    void OnBnClickedRadioTrendSurface();
    // 校正前 / 校正后: the map's wells ringed by their residual before correction, or
    // after it as the corrections in the table will leave them, and the cross-plot alike.
    void OnBnClickedRadioCorrectionView();
    bool ShowsAfterCorrection();
    void OnBnClickedRadioValueType();
    void OnCbnSelchangeComboInterval();
    void OnCbnEditchangeComboInterval();
    void OnBnClickedButtonRevise();
    void PreviewCorrections() override;
    void OnBnClickedButtonAnalyse();
    void OnBnClickedButtonAdd();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonSaveToExcel();
    void OnBnClickedButtonSavePicture();

    CurveStandardSpace::CStandardTrendSurface* Facade() { return facade_.get(); }
    // Which of the degree table's degrees the selected wells' features support.
    CurveStandardSpace::DegreeAdvice DegreeAdvice();
    bool IsAnalysed() const { return analysed_; }
    bool IsMapDrawn() const { return mapDrawn_; }
    int SelectedDegreeRow() const { return selectedDegreeRow_; }
    double MinBound() const { return minBound_; }
    double MaxBound() const { return maxBound_; }

protected:
    void DoDataExchange(host::CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnPaint() override;
    bool OnNotify(const host::CGridNotification& notification) override;
    // The degree, the feature and its interval count a correction was computed with.
    std::string MethodSettings() override;
    // Selected wells, feature and its interval count, degree, grid and surface.
    void AddPlanOptions(CRunPlan& plan) override;
    CurveStandardSpace::CStandardFacade* QcFacade() override { return facade_.get(); }
    // Feature, interval count, degree, grid and surface.
    void AddReportSettings(CurveStandardSpace::ReportContent& content) override;
    // The map as the map area shows it.
    bool AddReportCharts(CurveStandardSpace::ReportContent& content, host::IPictureMaker& pictures,
                         std::string& error) override;

private:
    // What 标准化 takes from the table; the preview takes the same.
    RevisionSteps Steps();
    host::IGridCtrl* DegreeGrid();
    // The advice columns of the degree table, from the features as they stand.
    void ShowDegreeAdvice();
    // The first row of the degree table whose 选择 is "TRUE", 0 when none is.
    int DegreeRowInTable();
    CurveStandardSpace::CTrendSurfaceCalculator* TrendCalculator();
    // The degree's row becomes the selected one and the fit is gone.
    void SelectDegree(int row);
    // False, with a message, when fewer wells have a value than the degree has terms.
    bool CheckDegreeAgainstWells(int degree);
    void OnDegreeSelectEdited(int row);
    void OnWellCellEdited(int row, int column);
    // Trend or residual map as the radios say; the map is drawn again at the next paint.
    void ApplySurfaceType();
    // The residuals the map shows, before or after correction as the radios say.
    void ApplyCorrectionView(bool after);
    // The isoline sample spacing from the grid settings for a map of the picture's size.
    void ApplyGridSettings(const host::CRect& picture);
    // The off-screen copy of the map area's size, made from the area's context; false
    // when it cannot be made.
    bool EnsureOffscreenCopy(host::IDeviceContext& area, const host::CRect& rect);

    std::unique_ptr<CurveStandardSpace::CStandardTrendSurface> facade_;
    int valueType_ = 0;   // 0 峰值, 1 均值
    int gridType_ = 0;    // 0 格数, 1 步长
    int surfaceType_ = 0; // 0 趋势面, 1 残差面
    int selectedDegreeRow_ = 1;
    bool analysed_ = false;
    bool mapDrawn_ = false;
    double minBound_ = host::kMissingValue;
    double maxBound_ = host::kMissingValue;
    // The bitmap outlives the context it is selected into.
    std::unique_ptr<host::IBitmap> offscreenBitmap_;
    std::unique_ptr<host::IDeviceContext> offscreen_;
    CWellTableExcelExport excel_;
};
