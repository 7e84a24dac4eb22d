/*
 * Drives standardization by trend surface. Refresh reads the well table and the curve into the
 * facade and shows each well's feature value; the analysis fits a surface of the chosen degree to
 * those values and puts the negated residuals in the correction column; standardization then
 * applies what that column holds. The analysis works on the features of the last Refresh, so
 * changed inputs must pass through Refresh first. Two flags steer the map: analysed_ says there is
 * a fit to draw, mapDrawn_ says the offscreen copy already shows it. Screen, report and bitmap
 * export share one painting routine.
 */
#include "dialogs/StandardTrendSurfaceDlg.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "standardize/ReportAdvice.h"
#include "dialogs/IntervalCount.h"
#include "dialogs/RunPlan.h"
#include "host/draw/PictureMaker.h"
#include "engine/Common.h"
#include "host/BmpWriter.h"
#include "host/TextCompare.h"
#include "host/TextConvert.h"
#include "host/ui/DataExchange.h"
#include "host/wells/WellData.h"
#include "resources/ResourceIds.h"
#include "standardize/ShownValue.h"
#include "standardize/TrendMapPicture.h"

using namespace host;

using namespace ResourceId;
using namespace CurveStandardSpace;

namespace {

constexpr int kInitialDegreeRows = 5;
constexpr int kWellNameWidth = 80;
constexpr int kLayerWidth = 60;
constexpr int kValueWidth = 80;
constexpr int kDegreeSelectNarrowing = 30;

const char* const kBitmapTooLargeMessage = "图象太大,无法生成!";
const char* const kNoPictureMessage = "趋势面图还没有显示,无法导出图片!";
const char* const kPictureFailedMessage = "图片未能保存：";
const char* const kPictureFilter = "位图(*.bmp)|*.bmp||";

// Tells the base class which column plays which part; -1 marks a part this table does not have,
// here the key flag and the colour.
WellTableColumns TrendTableColumns()
{
    WellTableColumns columns;
    columns.Layer = CStandardTrendSurfaceDlg::kLayerColumn;
    columns.Start = CStandardTrendSurfaceDlg::kStartColumn;
    columns.End = CStandardTrendSurfaceDlg::kEndColumn;
    columns.KeyFlag = -1; // no key wells: every selected well is fitted and corrected
    columns.CorrectedFlag = CStandardTrendSurfaceDlg::kSelectColumn;
    columns.Colour = -1;
    return columns;
}

// Each entry ties a sheet heading to a table column and a cell type. The headings repeat those
// InitWellInfo gives the grid, so a column renamed or added there has to be changed here too.
std::vector<ExcelColumn> TrendExcelColumns()
{
    using D = CStandardTrendSurfaceDlg;
    return {
        {"井名", 0, ExcelValue::Text},
        {"选择", D::kSelectColumn, ExcelValue::Flag},
        {"标准层", D::kLayerColumn, ExcelValue::Text},
        {"起始深度", D::kStartColumn, ExcelValue::Number},
        {"终止深度", D::kEndColumn, ExcelValue::Number},
        {"特征值", D::kFeatureColumn, ExcelValue::Number},
        {"校正值", D::kCorrectionColumn, ExcelValue::Number},
    };
}

} // namespace

CStandardTrendSurfaceDlg::CStandardTrendSurfaceDlg(IWindow* parent)
    : CKeyWellLayerDlg(kTrendSurfaceDialog, parent, TrendTableColumns()),
      facade_(std::make_unique<CStandardTrendSurface>()),
      excel_(TrendExcelColumns())
{
    using Self = CStandardTrendSurfaceDlg;
    Connect<Self>(kButtonRefresh, ControlEvent::Clicked, &Self::OnBnClickedOk);
    // Both radios of a pair share one handler: it is not told which was clicked and reads the new
    // state from the controls.
    Connect<Self>(kRadioGridCount, ControlEvent::Clicked, &Self::OnBnClickedRadioGridType);
    Connect<Self>(kRadioGridStep, ControlEvent::Clicked, &Self::OnBnClickedRadioGridType);
    Connect<Self>(kRadioTrendSurface, ControlEvent::Clicked, &Self::OnBnClickedRadioTrendSurface);
    Connect<Self>(kRadioResidualSurface, ControlEvent::Clicked, &Self::OnBnClickedRadioTrendSurface);
    Connect<Self>(kRadioBeforeCorrection, ControlEvent::Clicked, &Self::OnBnClickedRadioCorrectionView);
    Connect<Self>(kRadioAfterCorrection, ControlEvent::Clicked, &Self::OnBnClickedRadioCorrectionView);
    Connect<Self>(kRadioValuePeak, ControlEvent::Clicked, &Self::OnBnClickedRadioValueType);
    Connect<Self>(kRadioValueMean, ControlEvent::Clicked, &Self::OnBnClickedRadioValueType);
    Connect<Self>(kComboInterval, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboInterval);
    Connect<Self>(kComboInterval, ControlEvent::EditChanged, &Self::OnCbnEditchangeComboInterval);
    Connect<Self>(kButtonRevise, ControlEvent::Clicked, &Self::OnBnClickedButtonRevise);
    Connect<Self>(kButtonAnalyse, ControlEvent::Clicked, &Self::OnBnClickedButtonAnalyse);
    Connect<Self>(kButtonAdd, ControlEvent::Clicked, &Self::OnBnClickedButtonAdd);
    Connect<Self>(kButtonDelete, ControlEvent::Clicked, &Self::OnBnClickedButtonDelete);
    Connect<Self>(kButtonSaveToExcel, ControlEvent::Clicked, &Self::OnBnClickedButtonSaveToExcel);
    Connect<Self>(kButtonSavePicture, ControlEvent::Clicked, &Self::OnBnClickedButtonSavePicture);
}

CStandardTrendSurfaceDlg::~CStandardTrendSurfaceDlg()
{
    // The context lets go of the bitmap before the members are destroyed, so the bitmap is never
    // freed while still selected, whatever order the two members are declared in.
    if (offscreen_)
        offscreen_->SelectBitmap(nullptr);
}

void CStandardTrendSurfaceDlg::DoDataExchange(CDataExchange& dx)
{
    CKeyWellLayerDlg::DoDataExchange(dx);
    // Each member holds the index of the checked radio in its group: valueType_ 0 is peak and 1
    // mean, gridType_ 0 is counts and 1 steps, surfaceType_ 0 is trend and 1 residual. They are
    // only as fresh as the last UpdateData(true). The before/after pair is not exchanged;
    // ShowsAfterCorrection asks the control itself.
    dx.Radio(kRadioValuePeak, valueType_);
    dx.Radio(kRadioGridCount, gridType_);
    dx.Radio(kRadioTrendSurface, surfaceType_);
}

IGridCtrl* CStandardTrendSurfaceDlg::DegreeGrid()
{
    return Grid(kGridDegree);
}

// The row number is also the degree, since row 0 is the heading and row 1 is degree 1. The first
// ticked row wins; 0 means no row is ticked or there is no grid, and callers must not take it for
// a degree.
int CStandardTrendSurfaceDlg::DegreeRowInTable()
{
    IGridCtrl* grid = DegreeGrid();
    for (int row = 1; grid != nullptr && row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, kDegreeSelectColumn) == kGridTrue)
            return row;
    return 0;
}

// The facade keeps ownership; the pointer is null when there is no facade or it has no method
// manager, so callers test it.
CTrendSurfaceCalculator* CStandardTrendSurfaceDlg::TrendCalculator()
{
    return facade_ ? facade_->MethodManager.get() : nullptr;
}

// ---- start-up ---------------------------------------------------------------------------

bool CStandardTrendSurfaceDlg::OnInitDialog()
{
    CKeyWellLayerDlg::OnInitDialog();
    InitialStanardLayerSelStyle();
    CheckRadioButton(kRadioBeforeCorrection, kRadioAfterCorrection, kRadioBeforeCorrection);
    // The order counts: InitCurveList refreshes, and Refresh needs the interval text set here and
    // the rows InitWellInfo inserts. The degree table is filled only afterwards, so that first
    // refresh finds no ticked degree and leaves the facade's degree alone.
    InitControlValue();
    InitWellInfo();
    InitCurveList(); // proposes the result name and refreshes
    InitIntervalNumList();
    InitTrendSurfaceGrid();
    // Restored choices change inputs the first refresh has already used, so the features are
    // computed once more.
    if (RestoreChoices())
        Refresh();
    return true;
}

void CStandardTrendSurfaceDlg::InitControlValue()
{
    SetDlgItemText(kComboInterval, "10");
    // Counts and steps both get a value, because switching the grid radio only enables the other
    // pair of fields and does not fill it.
    SetDlgItemText(kEditGridCountX, "30");
    SetDlgItemText(kEditGridCountY, "30");
    SetDlgItemText(kEditGridStepX, "10");
    SetDlgItemText(kEditGridStepY, "10");
}

void CStandardTrendSurfaceDlg::InitWellInfo()
{
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    if (store == nullptr || grid == nullptr)
        return;
    currentGrade_ = GetCurGrade();
    std::vector<std::string> strata;
    GetArrayStratum(currentGrade_, strata);
    grid->DeleteAllItems();
    grid->SetFixedRowCount(1);
    grid->SetSingleRowSelection(true);
    grid->SetRowResize(false);
    // Columns are numbered in the order they are inserted, from 0 for the well name, so this order
    // must agree with the column constants used by the table mapping and the export.
    grid->InsertColumn("井名", kGridHeadingCentred, -1, GridCellKind::Fixed);
    grid->InsertColumn("选择", kGridHeadingCentred, -1, GridCellKind::Check);
    grid->InsertColumn("标准层", kGridHeadingCentred, -1, GridCellKind::List, strata);
    grid->InsertColumn("起始深度", kGridHeadingCentred, -1, GridCellKind::Number);
    grid->InsertColumn("终止深度", kGridHeadingCentred, -1, GridCellKind::Number);
    grid->InsertColumn("特征值", kGridHeadingCentred, -1, GridCellKind::Fixed);
    grid->InsertColumn("校正值", kGridHeadingCentred, -1, GridCellKind::Number);
    grid->SetColumnWidth(0, kWellNameWidth);
    grid->SetColumnWidth(kLayerColumn, kLayerWidth);
    grid->SetColumnWidth(kFeatureColumn, kValueWidth);
    grid->SetColumnWidth(kCorrectionColumn, kValueWidth);
    const CWellPosition* wells = store->GetWellPosition();
    // Rows follow the store's order and start out selected. Well i sits in row i + 1; Refresh and
    // the analysis rely on this when they look up a record by row - 1.
    for (int i = 0; i < wells->GetCount(); ++i) {
        const int row = grid->InsertRow(wells->GetName(i));
        grid->SetItemText(row, kSelectColumn, kGridTrue);
    }
    // The heading row is not a well: 13 rows mean 12 wells.
    if (facade_)
        facade_->SetWellCount(grid->GetRowCount() - 1);
}

void CStandardTrendSurfaceDlg::InitIntervalNumList()
{
    FillIntervalEntries(ComboBox(kComboInterval));
}

void CStandardTrendSurfaceDlg::InitTrendSurfaceGrid()
{
    IGridCtrl* grid = DegreeGrid();
    if (CWellDataManager::Instance() == nullptr || grid == nullptr)
        return;
    grid->DeleteAllItems();
    grid->SetFixedRowCount(1);
    grid->SetSingleRowSelection(true);
    grid->SetRowResize(false);
    grid->InsertColumn("趋势面次数", kGridHeadingCentred, -1, GridCellKind::Fixed);
    grid->InsertColumn("拟合度", kGridHeadingCentred, -1, GridCellKind::Fixed);
    grid->InsertColumn("选择", kGridHeadingCentred, -1, GridCellKind::Check);
    // A grid 300 pixels wide gives the three columns 100, 100 and 70 pixels; the advice columns
    // come after them.
    const int third = grid->ClientRect().Width() / 3;
    grid->SetColumnWidth(0, third);
    grid->SetColumnWidth(kDegreeFitColumn, third);
    grid->SetColumnWidth(kDegreeSelectColumn, third - kDegreeSelectNarrowing);
    // The advice columns are appended right after the three fixed ones, and ShowDegreeAdvice
    // addresses them by offset from kDegreeAdviceColumn, so nothing may be inserted in between.
    for (const std::string& heading : DegreeAdviceHeadings()) {
        const int column = grid->InsertColumn(heading, kGridHeadingCentred, -1, GridCellKind::Fixed);
        grid->SetColumnShownDigits(column, kShownDigits);
    }
    // Starting at 1 keeps row number and degree equal, which DegreeRowInTable depends on.
    for (int degree = 1; degree <= kInitialDegreeRows; ++degree)
        grid->InsertRow(AfxIntToString(degree));
    grid->SetItemText(selectedDegreeRow_, kDegreeSelectColumn, kGridTrue);
    ApplySurfaceType();
}

// ---- refresh and analysis -----------------------------------------------------------------

void CStandardTrendSurfaceDlg::Refresh()
{
    // Every early return comes before the facade or the table is touched, so a refused setting
    // leaves the last analysis standing. A refresh that runs through ends without one: corrections
    // and fits are cleared, as they belong to the data read before.
    if (!UpdateData(true) || !facade_)
        return;
    const std::string curve = GetDlgItemText(kComboCurve);
    if (curve.empty())
        return;
    // Checked for the mean as well, though only the peak uses it.
    const int n = AfxStringToInt(GetDlgItemText(kComboInterval));
    if (!IsIntervalCount(n)) {
        MessageBox(kIntervalCountMessage);
        return;
    }
    ReadWellTable(*facade_, curve);
    CTrendSurfaceCalculator* trend = TrendCalculator();
    // Facade and calculator each hold the degree, so both are told. With no row ticked they keep
    // the one they had.
    if (const int row = DegreeRowInTable(); row > 0) {
        facade_->Degree = row;
        if (trend != nullptr)
            trend->SetDegree(row);
    }
    // The samples must be read before their range is taken, and the bounds, value type and
    // interval count must all be set before Calculate turns the samples into one feature per well.
    facade_->ReadData();
    facade_->CalculateRange();
    minBound_ = facade_->GetMinValue();
    maxBound_ = facade_->GetMaxValue();
    facade_->SetMinValue(minBound_);
    facade_->SetMaxValue(maxBound_);
    if (valueType_ == 0) {
        if (trend != nullptr)
            trend->SetValueType(kFeaturePeak);
        facade_->SetCountMode(kCountModeCount);
        facade_->SetBinCount(n); // the peak is the centre of the fullest of n intervals
    } else if (trend != nullptr) {
        trend->SetValueType(kFeatureMean);
    }
    facade_->Calculate();

    if (IGridCtrl* grid = WellGrid()) {
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            const int i = row - 1;
            // Both cells are emptied first, so a well that drops out below shows blanks and not
            // figures of an earlier refresh.
            grid->SetItemText(row, kFeatureColumn, "");
            grid->SetItemText(row, kCorrectionColumn, "");
            // The index is tested against WellCount before Records is indexed; a table with more
            // rows than the facade has wells is thus harmless. A negative role leaves the row
            // blank.
            if (trend == nullptr || i >= facade_->WellCount || facade_->Records[static_cast<std::size_t>(i)]->Role < 0)
                continue;
            const double feature = trend->GetFeatureValue(i);
            if (!IsMissingValue(feature))
                grid->SetItemText(row, kFeatureColumn, FormatValue(feature, kShownDigits));
        }
    }
    // The fit of every degree was measured on the old features, not only that of the selected one.
    if (IGridCtrl* degrees = DegreeGrid())
        for (int row = 1; row < degrees->GetRowCount(); ++row)
            degrees->SetItemText(row, kDegreeFitColumn, "");
    // Has to follow Calculate, as the advice is worked out from the calculator's present features.
    ShowDegreeAdvice();
    analysed_ = false;
    Invalidate();
}

void CStandardTrendSurfaceDlg::OnBnClickedButtonAnalyse()
{
    if (!UpdateData(true) || !facade_)
        return;
    CTrendSurfaceCalculator* trend = TrendCalculator();
    const int selected = DegreeRowInTable();
    // With no row ticked, degree 1 is fitted; selected stays 0, so the fit is then shown in no
    // row.
    const int degreeRow = selected > 0 ? selected : 1;
    facade_->Degree = degreeRow;
    if (trend != nullptr)
        trend->SetDegree(degreeRow);
    ReportReversedWindows();
    // Runs before the fit, so a degree the wells cannot support never reaches Analyse.
    if (!CheckDegreeAgainstWells(degreeRow))
        return;
    facade_->Analyse();

    if (IGridCtrl* grid = WellGrid()) {
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            const int i = row - 1;
            grid->SetItemText(row, kCorrectionColumn, "");
            if (trend == nullptr || i >= facade_->WellCount || facade_->Records[static_cast<std::size_t>(i)]->Role < 0)
                continue;
            const double residual = trend->GetResidual(i);
            // The correction undoes the residual: a well lying 3.5 above the surface gets -3.5.
            // The value is rounded to what the cell shows because standardization takes its
            // corrections from this column, not from the calculator.
            if (!IsMissingValue(residual))
                grid->SetItemText(row, kCorrectionColumn, FormatValue(RoundAsShownFixed(-residual), kShownDigits));
        }
    }
    // A missing fit, or no calculator, leaves the fit cell as it was.
    const double fit = trend != nullptr ? trend->GetGoodnessOfFit() : kMissingValue;
    if (IGridCtrl* degrees = DegreeGrid(); degrees != nullptr && selected > 0 && !IsMissingValue(fit))
        degrees->SetItemText(selected, kDegreeFitColumn, FormatValue(RoundAsShownFixed(fit), kShownDigits));
    if (IPictureArea* area = PictureArea(kPictureArea))
        ApplyGridSettings(area->ClientRect());
    analysed_ = true;
    NoteAnalysis();
    // Without this the next paint would find the copy marked as drawn and put the previous fit's
    // map back on screen.
    mapDrawn_ = false;
    Invalidate();
    RememberAnalysis(kCorrectionColumn);
}

bool CStandardTrendSurfaceDlg::CheckDegreeAgainstWells(int degree)
{
    // Without a calculator there is no term count to compare with, so the check passes.
    CTrendSurfaceCalculator* trend = TrendCalculator();
    if (trend == nullptr)
        return true;
    // A well counts only when its role is not negative and its position and feature value are all
    // known; a selected well without coordinates cannot support the fit.
    int wells = 0;
    for (int i = 0; i < facade_->WellCount; ++i) {
        const CTrendSurfaceWellCalculator* well = trend->GetWell(i);
        if (well != nullptr && well->GetRole() >= 0 && !IsMissingValue(well->X()) && !IsMissingValue(well->Y()) &&
            !IsMissingValue(well->GetFeatureValue()))
            ++wells;
    }
    // The surface has one coefficient per term, so fewer wells than terms do not determine it. If
    // a degree has 6 terms, 5 usable wells are refused and 6 are enough.
    const int needed = CTrendSurfaceCalculator::GetTermCount(degree);
    if (wells >= needed)
        return true;
    MessageBox("趋势面次数" + std::to_string(degree) + "需要至少" + std::to_string(needed) + "口井，现有" +
                   std::to_string(wells) + "口",
               MessageButtons::Ok, MessageIcon::Warning);
    // Corrections still in the table would come from an earlier fit and could be taken for this
    // degree's, so they go, and the map with them.
    if (IGridCtrl* grid = WellGrid())
        for (int row = 1; row < grid->GetRowCount(); ++row)
            grid->SetItemText(row, kCorrectionColumn, "");
    analysed_ = false;
    return false;
}

std::string CStandardTrendSurfaceDlg::MethodSettings()
{
    // The text changes whenever the degree, the value type or the interval count does. The control
    // character keeps neighbouring parts from running together: without it 1 and 12 would read
    // like 11 and 2. Grid and surface choice are left out, as they shape the map and not the
    // corrections.
    return std::to_string(DegreeRowInTable()) + '\x1f' + std::to_string(valueType_) + '\x1f' +
           GetDlgItemText(kComboInterval);
}

void CStandardTrendSurfaceDlg::ApplyGridSettings(const CRect& rect)
{
    CTrendSurfaceDraw* map = facade_ ? facade_->TrendDraw() : nullptr;
    if (map == nullptr)
        return;
    // gridType_ is the state at the last UpdateData, while the field texts are read as they stand
    // now. Only the pair in force is passed on.
    const bool steps = gridType_ == 1;
    ApplyTrendMapGrid(*map, rect,
                      {steps, GetDlgItemText(steps ? kEditGridStepX : kEditGridCountX),
                       GetDlgItemText(steps ? kEditGridStepY : kEditGridCountY)});
}

void CStandardTrendSurfaceDlg::OnBnClickedButtonRevise()
{
    IGridCtrl* grid = WellGrid();
    if (!facade_ || grid == nullptr)
        return;
    // The analysed curve itself was overwritten: its values and the fit are stale.
    if (Standardize(*facade_, Steps()) && EqualsIgnoreCase(resultName_, GetDlgItemText(kComboCurve))) {
        // Refresh has to come first: it rereads the overwritten curve and empties the correction
        // column, which the analysis then fills from the new features.
        Refresh();
        OnBnClickedButtonAnalyse();
    }
}

CKeyWellLayerDlg::RevisionSteps CStandardTrendSurfaceDlg::Steps()
{
    RevisionSteps steps;
    steps.resultColumn = kCorrectionColumn;
    steps.method = "trend";
    steps.correctionColumns = {kCorrectionColumn};
    // Reading anew and fitting belong together here, since the analysis alone would fit the
    // features already in the facade.
    steps.reanalyse = [this] {
        Refresh();
        OnBnClickedButtonAnalyse();
    };
    // The rules are made when this is called, so they take the correction column as it is then,
    // typed values included. Facade and dialog are held by reference: callers check facade_ first,
    // and the steps must not outlive the dialog.
    steps.rules = [this](const WellSelection&, const WellReasons& reasons) {
        return std::make_unique<TrendCorrections>(*facade_, reasons, ColumnNumbers(kCorrectionColumn), kShownZero);
    };
    return steps;
}

void CStandardTrendSurfaceDlg::PreviewCorrections()
{
    // Using the same Steps() as standardization keeps the two in agreement: the map after
    // correction and the exported statistics rest on the same column and the same rules.
    if (facade_ && WellGrid() != nullptr)
        ApplyUsableCorrections(Steps());
}

// ---- the degree table -------------------------------------------------------------------------

void CStandardTrendSurfaceDlg::OnBnClickedButtonAdd()
{
    IGridCtrl* grid = DegreeGrid();
    // The row count includes the heading, so a table holding kMaxDegree degrees has kMaxDegree + 1
    // rows and takes no more.
    if (grid == nullptr || grid->GetRowCount() > kMaxDegree)
        return;
    // The count before the insertion is the new row's number and so its degree: heading plus 5
    // degrees makes 6 rows, and the new row is degree 6.
    grid->InsertRow(AfxIntToString(grid->GetRowCount()));
    ShowDegreeAdvice(); // the recommendation is among the degrees the table holds
    grid->Invalidate();
}

void CStandardTrendSurfaceDlg::OnBnClickedButtonDelete()
{
    IGridCtrl* grid = DegreeGrid();
    if (grid == nullptr || grid->GetRowCount() <= 2)
        return; // degree 1 always stays
    // Only the last row is ever removed, which keeps the degrees without gaps and each row equal
    // to its degree.
    const int last = grid->GetRowCount() - 1;
    // The tick moves up one row before the deletion, so a degree stays selected: deleting a ticked
    // row 5 selects degree 4. If another row is ticked, the analysis stays valid and is kept.
    if (EqualsIgnoreCase(grid->GetItemText(last, kDegreeSelectColumn), kGridTrue)) {
        grid->SetItemText(last - 1, kDegreeSelectColumn, kGridTrue);
        SelectDegree(last - 1);
    }
    grid->DeleteRow(last);
    ShowDegreeAdvice();
    grid->Invalidate();
}

void CStandardTrendSurfaceDlg::SelectDegree(int row)
{
    // The map gives way to an empty frame until the next analysis. The features do not depend on
    // the degree, so no refresh is needed.
    analysed_ = false;
    selectedDegreeRow_ = row;
    if (facade_)
        facade_->Degree = row;
    if (CTrendSurfaceCalculator* trend = TrendCalculator())
        trend->SetDegree(row);
    Invalidate();
}

void CStandardTrendSurfaceDlg::OnDegreeSelectEdited(int row)
{
    IGridCtrl* grid = DegreeGrid();
    if (grid == nullptr)
        return;
    // One selected degree, like a radio group.
    for (int r = 1; r < grid->GetRowCount(); ++r)
        grid->SetItemText(r, kDegreeSelectColumn, r == row ? kGridTrue : kGridFalse);
    // Clicking the row already selected ticks it again in the loop above and keeps the analysis;
    // only a real change of degree discards it.
    if (facade_ && row != selectedDegreeRow_)
        SelectDegree(row);
}

// ---- notifications, radios and the interval box ---------------------------------------------

bool CStandardTrendSurfaceDlg::OnNotify(const CGridNotification& notification)
{
    if (notification.controlId == kGridDegree) {
        if (notification.code == kGridNotifyEndEdit && notification.column == kDegreeSelectColumn)
            OnDegreeSelectEdited(notification.row);
    } else if (notification.controlId == kGridWell) {
        if (notification.code == kGridNotifyEndEdit)
            OnWellCellEdited(notification.row, notification.column);
        else if (notification.code == kGridNotifyHeaderClick && notification.row == 0 &&
                 IsFlagColumn(notification.column))
            OnFlagHeaderClicked(notification.column);
    }
    // The base class gets every notification as well, after the handling here.
    return CKeyWellLayerDlg::OnNotify(notification);
}

void CStandardTrendSurfaceDlg::OnWellCellEdited(int row, int column)
{
    // A typed correction must survive until 标准化: a refresh would clear it. The view
    // after correction previews it.
    if (column == kCorrectionColumn) {
        // The view before correction does not use this column, so its drawn map is kept.
        if (ShowsAfterCorrection()) {
            mapDrawn_ = false;
            Invalidate();
        }
        return;
    }
    // The layer change is dealt with before the refresh, which reads the row's cells.
    if (column == kLayerColumn)
        OnLayerCellEdited(row);
    if (IGridCtrl* grid = WellGrid())
        grid->Invalidate();
    Refresh();
}

void CStandardTrendSurfaceDlg::OnBnClickedOk()
{
    Refresh();
}

void CStandardTrendSurfaceDlg::OnBnClickedRadioValueType()
{
    if (!UpdateData(true))
        return;
    const bool peak = valueType_ == 0;
    // The interval count only shapes the peak, so its box is disabled for the mean; its text stays
    // and is still read.
    if (IControl* interval = GetDlgItem(kComboInterval))
        interval->Enable(peak);
    if (CTrendSurfaceCalculator* trend = TrendCalculator()) {
        trend->SetValueType(peak ? kFeaturePeak : kFeatureMean);
        Refresh();
    }
}

void CStandardTrendSurfaceDlg::OnBnClickedRadioGridType()
{
    if (!UpdateData(true))
        return;
    // The new cells apply at the next analysis.
    const bool counts = gridType_ == 0;
    // Just the pair in force can be edited; the other keeps its values for when the radio is
    // switched back.
    for (int id : {kEditGridCountX, kEditGridCountY})
        if (IControl* edit = GetDlgItem(id))
            edit->Enable(counts);
    for (int id : {kEditGridStepX, kEditGridStepY})
        if (IControl* edit = GetDlgItem(id))
            edit->Enable(!counts);
}

void CStandardTrendSurfaceDlg::OnBnClickedRadioTrendSurface()
{
    ApplySurfaceType();
}

void CStandardTrendSurfaceDlg::ApplySurfaceType()
{
    if (!UpdateData(true))
        return;
    // Trend and residual surface come from the same fit, so changing over redraws the map and
    // leaves analysed_ alone. InitTrendSurfaceGrid also calls this to bring the map in line with
    // the radios at start-up.
    if (CTrendSurfaceDraw* map = facade_ ? facade_->TrendDraw() : nullptr)
        map->ResidualMode = surfaceType_ != 0;
    mapDrawn_ = false;
    Invalidate();
}

void CStandardTrendSurfaceDlg::OnBnClickedRadioCorrectionView()
{
    // No new fit is needed: the next paint asks the radios which view to draw.
    mapDrawn_ = false;
    Invalidate();
}

bool CStandardTrendSurfaceDlg::ShowsAfterCorrection()
{
    return IsDlgButtonChecked(kRadioAfterCorrection);
}

void CStandardTrendSurfaceDlg::ApplyCorrectionView(bool after)
{
    CTrendSurfaceDraw* map = facade_ ? facade_->TrendDraw() : nullptr;
    if (map == nullptr)
        return;
    // The view is built afresh and assigned in both cases, so a map drawn before correction never
    // keeps result features from an earlier picture after correction.
    ResidualView view;
    view.After = after;
    if (view.After) {
        // Must precede ResultFeatures, so that the features follow the corrections now in the
        // table.
        PreviewCorrections();
        view.ResultFeatures = facade_->ResultFeatures();
    }
    map->Residuals = std::move(view);
}

void CStandardTrendSurfaceDlg::OnCbnSelchangeComboInterval()
{
    IComboBox* box = ComboBox(kComboInterval);
    if (box == nullptr || box->GetCurSel() == kComboNoEntry)
        return;
    // Refresh reads the box's text and not its selection, so the chosen entry is put there first.
    box->SetText(box->GetLBText(box->GetCurSel()));
    Refresh();
}

// Typing alone computes nothing; the typed count is read at the next refresh, so a half-typed 1 of
// 15 is not tried on the way.
void CStandardTrendSurfaceDlg::OnCbnEditchangeComboInterval() {}

// ---- the map and its picture ----------------------------------------------------------------

void CStandardTrendSurfaceDlg::OnPaint()
{
    if (!PaintQcView())
        DrawTrendSurface();
}

CurveStandardSpace::DegreeAdvice CStandardTrendSurfaceDlg::DegreeAdvice()
{
    IGridCtrl* grid = DegreeGrid();
    const CTrendSurfaceCalculator* trend = TrendCalculator();
    if (grid == nullptr || trend == nullptr)
        return {};
    // The heading row is taken off, so with 6 rows degrees up to 5 are considered.
    return TrendDegreeAdvice(*trend, grid->GetRowCount() - grid->GetFixedRowCount());
}

void CStandardTrendSurfaceDlg::ShowDegreeAdvice()
{
    IGridCtrl* grid = DegreeGrid();
    if (grid == nullptr)
        return;
    const CurveStandardSpace::DegreeAdvice advice = DegreeAdvice();
    const std::size_t columns = DegreeAdviceHeadings().size();
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        // The cells start blank, so a degree without figures loses what an earlier advice wrote
        // there. Figures find their row by degree, not by their place in the list.
        std::vector<std::string> cells(columns);
        for (const DegreeFigures& figures : advice.Degrees)
            if (figures.Degree == row)
                cells = DegreeAdviceCells(figures, figures.Degree == advice.Recommended);
        for (std::size_t c = 0; c < columns; ++c)
            grid->SetItemText(row, kDegreeAdviceColumn + static_cast<int>(c), cells[c]);
    }
}

void CStandardTrendSurfaceDlg::AddReportSettings(ReportContent& content)
{
    content.degrees = DegreeAdviceTable(DegreeAdvice());
    CKeyWellLayerDlg::AddReportSettings(content);
    content.settings.push_back({"数据提取方法", IsDlgButtonChecked(kRadioValuePeak) ? "峰值" : "均值"});
    content.settings.push_back({"统计间隔", GetDlgItemText(kComboInterval)});
    // Only the ticked degree is reported. Its fit comes from the table cell, which a refresh
    // empties, and an empty cell is reported as not analysed.
    if (IGridCtrl* degrees = DegreeGrid())
        for (int row = degrees->GetFixedRowCount(); row < degrees->GetRowCount(); ++row)
            if (degrees->GetItemText(row, kDegreeSelectColumn) == kGridTrue) {
                content.settings.push_back({"趋势面次数", degrees->GetItemText(row, 0)});
                const std::string fit = degrees->GetItemText(row, kDegreeFitColumn);
                content.settings.push_back({"拟合度", fit.empty() ? std::string("（未分析）") : ReportCellText(fit)});
            }
    // Just the pair of fields in force goes into the report: 30 and 30 cells become 格数 30 × 30.
    content.settings.push_back({"网格设置", IsDlgButtonChecked(kRadioGridCount)
                                              ? "格数 " + GetDlgItemText(kEditGridCountX) + " × " + GetDlgItemText(kEditGridCountY)
                                              : "步长 " + GetDlgItemText(kEditGridStepX) + " × " + GetDlgItemText(kEditGridStepY)});
    content.settings.push_back({"残差面", IsDlgButtonChecked(kRadioResidualSurface) ? "是" : "否"});
}

bool CStandardTrendSurfaceDlg::AddReportCharts(ReportContent& content, IPictureMaker& pictures, std::string& error)
{
    content.picturesTitle = kTrendPicturesTitle;
    const CSize size = PictureAreaSize();
    // Both views are painted for the report, before and after in that order, whichever the radios
    // show; the flag is passed in instead of being read from them. A picture that fails ends the
    // report charts at once.
    for (const bool after : {false, true}) {
        std::string png;
        if (!pictures.Png(size.cx, size.cy,
                          [&](IDeviceContext& dc) { PaintPicture(dc, {0, 0, size.cx, size.cy}, after); }, png, error))
            return false;
        content.pictures.push_back({after ? kTrendAfterCaption : kTrendBeforeCaption, std::move(png)});
    }
    // The dialog keeps showing the view its radios choose.
    mapDrawn_ = false;
    return true;
}

bool CStandardTrendSurfaceDlg::EnsureOffscreenCopy(IDeviceContext& area, const CRect& rect)
{
    // True means a copy of exactly the area's size is ready; false tells the caller to paint
    // straight into the area.
    if (offscreen_ && offscreenBitmap_ && offscreenBitmap_->Width() == rect.Width() &&
        offscreenBitmap_->Height() == rect.Height())
        return true;
    // None yet, or the area changed its size: a copy of the old size would cut the map.
    if (offscreen_)
        offscreen_->SelectBitmap(nullptr);
    // Context and bitmap go together, and mapDrawn_ with them, before the new pair is made. If
    // that fails, neither is left over and the next paint tries again.
    offscreen_.reset();
    offscreenBitmap_.reset();
    mapDrawn_ = false;
    std::unique_ptr<IDeviceContext> context = area.CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = area.CreateCompatibleBitmap(rect.Width(), rect.Height());
    if (!context || !bitmap)
        return false;
    // Moving the unique_ptr afterwards does not move the bitmap itself, so the one selected here
    // stays valid.
    context->SelectBitmap(bitmap.get());
    offscreenBitmap_ = std::move(bitmap);
    offscreen_ = std::move(context);
    return true;
}

void CStandardTrendSurfaceDlg::DrawTrendSurface()
{
    if (!facade_)
        return;
    IPictureArea* area = PictureArea(kPictureArea);
    IDeviceContext* dc = area != nullptr ? area->GetDC() : nullptr;
    if (dc == nullptr)
        return;
    area->Show(true);
    const CRect rect = area->ClientRect();
    const bool copy = EnsureOffscreenCopy(*dc, rect);
    // Puts up what the copy holds before a new map is drawn into it; the finished map follows at
    // the end.
    if (copy)
        dc->BitBlt(0, 0, rect.Width(), rect.Height(), *offscreen_, 0, 0);
    IDeviceContext& target = copy ? *offscreen_ : *dc;
    // Three cases: without an analysis just the frame is drawn; with a map already in the copy
    // nothing is drawn and the copy is simply shown again; otherwise the map is painted.
    if (!analysed_) {
        target.Rectangle(rect);
    } else if (!mapDrawn_ || !copy) {
        // Straight into the area nothing keeps the map: it is drawn at every paint.
        PaintPicture(target, rect);
        // Set only when the map went into the copy, as nothing else keeps it for the next paint.
        mapDrawn_ = copy;
    }
    if (copy)
        dc->BitBlt(0, 0, rect.Width(), rect.Height(), *offscreen_, 0, 0);
}

CSize CStandardTrendSurfaceDlg::PictureSize() const
{
    // The size comes from the dialog template and not from the area on screen, so saved pictures
    // do not depend on the dialog's current size. A missing control gives an empty size.
    const DialogTemplate* dialog = Template();
    const ControlTemplate* area = dialog != nullptr ? FindControlTemplate(*dialog, kPictureArea) : nullptr;
    if (area == nullptr)
        return {};
    return DialogUnitsToPixels(area->rect.width, area->rect.height, DialogBaseUnits{});
}

void CStandardTrendSurfaceDlg::PaintPicture(IDeviceContext& target, const CRect& rect)
{
    PaintPicture(target, rect, ShowsAfterCorrection());
}

// Screen, report and bitmap all end here, each with its own target and rectangle. The caller
// chooses the view; without an analysis the picture is an empty frame.
void CStandardTrendSurfaceDlg::PaintPicture(IDeviceContext& target, const CRect& rect, bool after)
{
    if (!analysed_ || !facade_) {
        target.Rectangle(rect);
        return;
    }
    // The sample cells are counted in the picture's own pixels.
    ApplyGridSettings(rect);
    // Grid and view are state of the shared map object and must be set before each Draw, since the
    // last picture may have had another size or view. They stay set afterwards.
    ApplyCorrectionView(after);
    facade_->Draw(&target, &rect);
}

int CStandardTrendSurfaceDlg::SaveToBMP(const std::string& path, const CRect& rectangle)
{
    const std::string file = CCommon::GetFileNameInsureExt(path, ".bmp");
    // The offscreen context serves as the model for the export's own context and bitmap, and
    // exists only once the area has been painted. Its pixels are not copied: the map is drawn anew
    // at the requested size.
    if (!offscreen_) {
        MessageBox(kNoPictureMessage, MessageButtons::Ok, MessageIcon::Error);
        return 0;
    }
    const int width = rectangle.Width();
    const int height = rectangle.Height();
    std::unique_ptr<IDeviceContext> context = offscreen_->CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = offscreen_->CreateCompatibleBitmap(width, height);
    if (!context || !bitmap) {
        MessageBox(kBitmapTooLargeMessage);
        return 0;
    }
    // The former bitmap is selected back before the pixels are read and before the local bitmap is
    // freed, so the context never holds a bitmap that is gone.
    IBitmap* previous = context->SelectBitmap(bitmap.get());
    PaintPicture(*context, CRect{0, 0, width, height});
    context->SelectBitmap(previous);

    // Each factor is widened before multiplying: 50000 by 50000 pixels is 2.5 billion, more than a
    // 32-bit int holds. Pixels lie row by row from the top, so at width 100 the pixel x = 3, y = 2
    // is number 203.
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                bitmap->GetPixel(x, y);
    std::string error;
    if (!WriteBmpFile(file, BmpPixels{width, height, colours}, error)) {
        MessageBox(std::string(kPictureFailedMessage) + "\n" + error, MessageButtons::Ok, MessageIcon::Error);
        return 0;
    }
    // Written from the map object that has just drawn this picture, so it must follow PaintPicture
    // with no other drawing in between. If it fails, 0 is returned although the bitmap is already
    // on disk.
    if (!WriteMapWorldFile(file, error)) {
        MessageBox(std::string(kPictureFailedMessage) + "\n" + error, MessageButtons::Ok, MessageIcon::Error);
        return 0;
    }
    return 1;
}

bool CStandardTrendSurfaceDlg::WriteMapWorldFile(const std::string& picture, std::string& error) const
{
    const CTrendSurfaceDraw* map = facade_ ? facade_->TrendDraw() : nullptr;
    // With no map there is nothing to place, which counts as success.
    return map == nullptr || WriteTrendMapWorldFile(*map, picture, error);
}

void CStandardTrendSurfaceDlg::OnBnClickedButtonSavePicture()
{
    SaveFileOptions options;
    options.filter = kPictureFilter;
    options.defaultExtension = "bmp";
    options.promptOverwrite = true;
    options.hideReadOnly = true;
    options.proposedName = SuggestedFilePath("bmp");
    const std::optional<std::string> chosen = SaveFileDialog(options);
    if (!chosen)
        return;
    const CSize size = PictureSize();
    SaveToBMP(*chosen, CRect{0, 0, size.cx, size.cy});
}

// ---- the spreadsheet ----------------------------------------------------------------------------

void CStandardTrendSurfaceDlg::WriteToExcel()
{
    std::vector<XlsTable> sheets;
    if (facade_) {
        // Applied first so that the statistics sheet follows the corrections the table holds now,
        // typed ones included. Without a facade the well table is still exported, with no extra
        // sheet.
        PreviewCorrections();
        sheets.push_back(QcSheet(facade_->Statistics()));
    }
    excel_.WriteToExcel(*this, WellGrid(), SuggestedFilePath("xls"), sheets);
}

void CStandardTrendSurfaceDlg::CoverToSqlNum(std::string_view text, XlsCell& result)
{
    CWellTableExcelExport::CoverToSqlNum(text, result);
}

void CStandardTrendSurfaceDlg::OnBnClickedButtonSaveToExcel()
{
    WriteToExcel();
}

void CStandardTrendSurfaceDlg::AddPlanOptions(CRunPlan& plan)
{
    CKeyWellLayerDlg::AddPlanOptions(plan);
    const std::vector<std::string> selected = FlaggedWells(kSelectColumn);
    IGridCtrl* grid = WellGrid();
    const int wells = grid != nullptr ? grid->GetRowCount() - grid->GetFixedRowCount() : 0;
    // Compares counts: 12 selected of 12 wells gives "all", 11 of 12 gives the list of names. An
    // empty table also gives "all".
    if (static_cast<int>(selected.size()) == wells)
        plan.Text("wells", "all");
    else
        plan.List("wells", selected);
    plan.Text("feature", valueType_ == 1 ? "mean" : "peak");
    plan.Text("bins", GetDlgItemText(kComboInterval));
    // With no degree ticked the option is left out, as 0 is not a degree.
    if (const int degree = DegreeRowInTable(); degree > 0)
        plan.Text("degree", std::to_string(degree));
    // Only the grid option in force is written, steps or cells; the values of the disabled pair do
    // not reach the plan.
    if (gridType_ == 1)
        plan.List("grid-step", {GetDlgItemText(kEditGridStepX), GetDlgItemText(kEditGridStepY)});
    else
        plan.List("grid-cells", {GetDlgItemText(kEditGridCountX), GetDlgItemText(kEditGridCountY)});
    if (surfaceType_ == 1)
        plan.Flag("residual");
}
