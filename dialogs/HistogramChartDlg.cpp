/*
 * Runs the histogram dialog for a facade and a set of result headings given at construction.
 * RefreshSettings checks the controls, reads the well table into the facade, settles bounds and
 * bins and calculates; painting, the Excel sheets and the report then work from that facade.
 * RefreshAndAnalyse builds on a successful refresh and empties the result columns, which
 * ShowKeyWellResults can then fill. The grid has one heading row, so well i of the facade is grid
 * row i + 1, and code on either side must keep that shift.
 */
#include "dialogs/HistogramChartDlg.h"

#include <algorithm>
#include <cmath>

#include "charts/HistogramDrawStrategy.h"
#include "charts/ResultHistogramChart.h"
#include "charts/WellColour.h"
#include "standardize/ReportAdvice.h"
#include "standardize/HistogramChart.h"
#include "dialogs/IntervalCount.h"
#include "dialogs/RunPlan.h"
#include "host/draw/PictureMaker.h"
#include "engine/Common.h"
#include "host/TextConvert.h"
#include "host/ui/DataExchange.h"
#include "host/wells/WellData.h"
#include "resources/ResourceIds.h"
#include "standardize/ShownValue.h"

using namespace host;

using namespace ResourceId;
using namespace CurveStandardSpace;

namespace {

constexpr int kDefaultBinCount = 10;
constexpr int kWellNameColumnWidth = 80;
constexpr int kNarrowColumnWidth = 40;


// The numbers are grid columns. Column 1 is left out because it shows the well's colour, which has
// no text to export.
std::vector<ExcelColumn> ExcelColumns(const std::vector<std::string>& resultHeadings)
{
    std::vector<ExcelColumn> columns = {
        {"井名", 0, ExcelValue::Text},
        {"关键井", 2, ExcelValue::Flag},
        {"被校正井", 3, ExcelValue::Flag},
        {"标准层", 4, ExcelValue::Text},
        {"起始深度", 5, ExcelValue::Number},
        {"终止深度", 6, ExcelValue::Number},
    };
    // The result headings take consecutive grid columns from here on, in the order in which
    // InitialGridControl inserts them after the seven fixed columns 0 to 6. A column added there
    // shifts these numbers too.
    int column = CHistogramChartDlg::kResultColumn;
    for (const std::string& heading : resultHeadings)
        columns.push_back({heading, column++, ExcelValue::Number});
    return columns;
}

} // namespace

// The Excel columns are built from the member resultHeadings_, as the parameter has been moved
// from by then. Members are initialized in the order of their declaration, so resultHeadings_ has
// to be declared before excel_.
CHistogramChartDlg::CHistogramChartDlg(int templateId, IWindow* parent, std::vector<std::string> resultHeadings,
                                       std::unique_ptr<CStandardFacade> facade)
    : CKeyWellLayerDlg(templateId, parent, WellTableColumns{}),
      resultHeadings_(std::move(resultHeadings)),
      facade_(std::move(facade)),
      excel_(ExcelColumns(resultHeadings_))
{
    using Self = CHistogramChartDlg;
    Connect<Self>(kButtonRefresh, ControlEvent::Clicked, &Self::OnBnClickedOk);
    Connect<Self>(kCheckMin, ControlEvent::Clicked, &Self::OnBnClickedCheckMin);
    Connect<Self>(kCheckMax, ControlEvent::Clicked, &Self::OnBnClickedCheckMax);
    // Both radio buttons share one handler, which reads the state of the pair and does not need to
    // know which one was clicked.
    Connect<Self>(kRadioIntervalCount, ControlEvent::Clicked, &Self::OnBnClickedRadioInterval);
    Connect<Self>(kRadioIntervalStep, ControlEvent::Clicked, &Self::OnBnClickedRadioInterval);
    Connect<Self>(kComboInterval, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboInterval);
    Connect<Self>(kComboInterval, ControlEvent::EditChanged, &Self::OnCbnEditchangeComboInterval);
    Connect<Self>(kCheckDrawLine, ControlEvent::Clicked, &Self::OnBnClickedCheckDrawLine);
    Connect<Self>(kRadioBeforeCorrection, ControlEvent::Clicked, &Self::OnBnClickedRadioCorrectionView);
    Connect<Self>(kRadioAfterCorrection, ControlEvent::Clicked, &Self::OnBnClickedRadioCorrectionView);
    Connect<Self>(kButtonAnalyse, ControlEvent::Clicked, &Self::OnBnClickedButtonAnalyse);
    Connect<Self>(kButtonRevise, ControlEvent::Clicked, &Self::OnBnClickedButtonRevise);
    Connect<Self>(kButtonSaveToExcel, ControlEvent::Clicked, &Self::OnBnClickedButtonSaveToExcel);
}

void CHistogramChartDlg::DoDataExchange(CDataExchange& dx)
{
    CKeyWellLayerDlg::DoDataExchange(dx);
    // These members follow their check boxes only when UpdateData runs, so a handler that relies
    // on them calls UpdateData(true) first.
    dx.Check(kCheckMin, minimumFixed_);
    dx.Check(kCheckMax, maximumFixed_);
    dx.Check(kCheckDrawLine, polylineChart_);
}

bool CHistogramChartDlg::OnInitDialog()
{
    CKeyWellLayerDlg::OnInitDialog();
    InitialStanardLayerSelStyle();
    SetDlgItemText(kComboInterval, "10");
    SetDlgItemText(kEditStep, "10");
    CheckRadioButton(kRadioBeforeCorrection, kRadioAfterCorrection, kRadioBeforeCorrection);
    // Without a well store there are no strata or wells to list, and the dialog opens with its
    // table unfilled.
    if (CWellDataManager::Instance() == nullptr)
        return true;

    currentGrade_ = GetCurGrade();
    std::vector<std::string> strata;
    GetArrayStratum(currentGrade_, strata);
    InitialGridControl(strata);
    // The count comes from the grid rows, so the grid must be filled before this step, and the
    // refresh in InitCurveList needs the count in place.
    if (facade_)
        facade_->SetWellCount(DataRowCount());
    InitCurveList(); // proposes the result name and refreshes

    // The click handlers are called directly to bring the enabled state of the edits in line with
    // the check boxes at the start.
    OnBnClickedCheckMin();
    OnBnClickedCheckMax();
    CheckRadioButton(kRadioIntervalCount, kRadioIntervalStep, kRadioIntervalCount);
    FillIntervalEntries(ComboBox(kComboInterval));
    OnBnClickedRadioInterval();
    // Remembered choices are put back last so that they win over the defaults set above. The
    // second refresh is needed only if something was restored.
    if (RestoreChoices())
        Refresh();
    return true;
}

void CHistogramChartDlg::RememberChoices()
{
    CKeyWellLayerDlg::RememberChoices();
    // Only one button of the interval pair is stored. RestoreChoices derives the other from it.
    for (int id : {kCheckMin, kCheckMax, kCheckDrawLine, kRadioIntervalCount})
        RememberChoice("check" + AfxIntToString(id), IsDlgButtonChecked(id) ? "1" : "0");
    for (int id : {kEditMin, kEditMax, kComboInterval, kEditStep})
        RememberChoice("text" + AfxIntToString(id), GetDlgItemText(id));
}

bool CHistogramChartDlg::RestoreChoices()
{
    bool any = false;
    // A choice that was not remembered leaves its control as it is, so a partly filled memory is
    // enough.
    for (int id : {kEditMin, kEditMax, kComboInterval, kEditStep})
        if (const std::optional<std::string> text = RememberedChoice("text" + AfxIntToString(id))) {
            SetDlgItemText(id, *text);
            any = true;
        }
    for (int id : {kCheckMin, kCheckMax, kCheckDrawLine, kRadioIntervalCount})
        if (const std::optional<std::string> checked = RememberedChoice("check" + AfxIntToString(id))) {
            CheckDlgButton(id, *checked == "1");
            any = true;
        }
    // Equal states mean that the pair no longer agrees. If the count button is restored as off
    // while the step button is still off from the defaults, the step button is switched on here.
    if (IsDlgButtonChecked(kRadioIntervalCount) == IsDlgButtonChecked(kRadioIntervalStep))
        CheckDlgButton(kRadioIntervalStep, !IsDlgButtonChecked(kRadioIntervalCount));
    // The members are read back and the three handlers called so that the enabled edits match the
    // restored boxes.
    UpdateData(true);
    OnBnClickedCheckMin();
    OnBnClickedCheckMax();
    OnBnClickedRadioInterval();
    // The base call stands on the left because || would skip it when any is already true, and the
    // base class's choices would then be lost.
    return CKeyWellLayerDlg::RestoreChoices() || any;
}

void CHistogramChartDlg::InitialGridControl(const std::vector<std::string>& strata)
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return;
    // The old content goes first, so a repeated call rebuilds the table instead of adding to it.
    grid->DeleteAllItems();
    grid->SetFixedRowCount(1);
    grid->SetSingleRowSelection(true);
    grid->SetRowResize(false);
    grid->InsertColumn("井名", kGridHeadingCentred, -1, GridCellKind::Fixed);
    grid->InsertColumn("井颜色", kGridHeadingCentred, -1, GridCellKind::Colour);
    grid->InsertColumn("关键井", kGridHeadingCentred, -1, GridCellKind::Check);
    grid->InsertColumn("被校正井", kGridHeadingCentred, -1, GridCellKind::Check);
    grid->InsertColumn("标准层", kGridHeadingCentred, -1, GridCellKind::List, strata);
    grid->InsertColumn("起始深度", kGridHeadingCentred, -1, GridCellKind::Number);
    grid->InsertColumn("终止深度", kGridHeadingCentred, -1, GridCellKind::Number);
    for (const std::string& heading : resultHeadings_)
        grid->InsertColumn(heading, kGridHeadingCentred, -1, GridCellKind::Number);
    grid->SetColumnWidth(0, kWellNameColumnWidth);
    // A colour and two ticks need no more than their headings: the result columns keep room.
    for (int column : {Columns().Colour, Columns().KeyFlag, Columns().CorrectedFlag})
        grid->SetColumnWidth(column, kNarrowColumnWidth);
    const CWellPosition* wells = store->GetWellPosition();
    // Rows are added in the store's well order, which is what lets a row number stand for a well
    // index elsewhere. Row 0 is the heading, so well i has row i + 1.
    for (int i = 0; i < wells->GetCount(); ++i) {
        grid->InsertRow(wells->GetName(i));
        grid->SetItemBkColour(i + 1, Columns().Colour, WellColourInView(static_cast<std::size_t>(i), wells->GetName(i)));
    }
}

int CHistogramChartDlg::DataRowCount()
{
    IGridCtrl* grid = WellGrid();
    return grid != nullptr ? grid->GetRowCount() - grid->GetFixedRowCount() : 0;
}

void CHistogramChartDlg::Refresh()
{
    RefreshSettings();
}

// Returns true only after a full calculation. The typed values are checked before the table is
// read; the order of the bounds and the number of intervals need the range of the data, so they
// are checked after it.
bool CHistogramChartDlg::RefreshSettings()
{
    if (!UpdateData(true) || !facade_)
        return false;
    const std::string curve = GetDlgItemText(kComboCurve);
    if (curve.empty())
        return false;
    const bool countMode = IsDlgButtonChecked(kRadioIntervalCount);
    if (countMode) {
        const int n = AfxStringToInt(GetDlgItemText(kComboInterval));
        if (!IsIntervalCount(n)) {
            MessageBox(kIntervalCountMessage);
            return false;
        }
    }
    // A fixed bound or a step must be a number; the message says which.
    if ((minimumFixed_ && !ReadNumberEdit(kEditMin, "最小值")) || (maximumFixed_ && !ReadNumberEdit(kEditMax, "最大值")))
        return false;
    // The step stays empty in count mode, and this alone tells the code below and ApplyBinning
    // which mode is on.
    std::optional<double> step;
    if (!countMode) {
        step = ReadNumberEdit(kEditStep, "步长");
        if (!step)
            return false;
        // The negated comparison also turns away NaN, which a test for <= 0 would let through.
        if (IsMissingValue(*step) || !(*step > 0.0)) {
            MessageBox(kStepMessage);
            return false;
        }
    }
    // The table and the curve go into the facade first, so that ReadData, which takes no
    // arguments, works on the present choice.
    ReadWellTable(*facade_, curve);
    facade_->ReadData();
    // The range is calculated when at least one bound is automatic, and only the edits of
    // automatic bounds are overwritten. A typed bound stays as the user wrote it.
    if (!(minimumFixed_ && maximumFixed_)) {
        facade_->CalculateRange();
        // No data gives no bound: an empty edit, not the missing-value marker.
        const auto boundText = [](double bound) {
            return IsMissingValue(bound) ? std::string() : FormatValue(bound, kShownDigits);
        };
        if (!minimumFixed_)
            SetDlgItemText(kEditMin, boundText(facade_->GetMinValue()));
        if (!maximumFixed_)
            SetDlgItemText(kEditMax, boundText(facade_->GetMaxValue()));
    }
    // An automatic bound is the data's own extreme, not the rounded text the edit shows:
    // read back, that text could leave the extreme samples out.
    const auto automatic = [](double bound) { return IsMissingValue(bound) ? kMissingValue : bound; };
    // A fixed bound comes from its edit and an automatic one from the facade at full precision, so
    // the two bounds can have different sources.
    const double minimum = minimumFixed_ ? ReadNumber(GetDlgItemText(kEditMin)) : automatic(facade_->GetMinValue());
    const double maximum = maximumFixed_ ? ReadNumber(GetDlgItemText(kEditMax)) : automatic(facade_->GetMaxValue());
    // Two automatic bounds may coincide, as with a constant curve, and pass without a message; the
    // order is checked only if at least one of them is fixed.
    const bool bounded = !IsMissingValue(minimum) && !IsMissingValue(maximum);
    // A typed bound beyond the other one leaves no sample between them.
    if ((minimumFixed_ || maximumFixed_) && bounded && !(minimum < maximum)) {
        MessageBox(kBoundsOrderMessage);
        return false;
    }
    // Compared as a double: the interval count of a tiny step need not fit an int.
    if (step && bounded) {
        // Bounds of 0 and 150 with a step of 4 give 37.5, cut to 37 intervals. The negated range
        // test also turns away a result that is not a number.
        const double intervals = std::trunc((maximum - minimum) / *step);
        if (!(intervals >= kMinIntervalCount && intervals <= kMaxIntervalCount)) {
            MessageBox(kIntervalCountMessage);
            return false;
        }
    }
    // Bounds and binning must be in the facade before Calculate, which takes no arguments and
    // would otherwise work with the previous ones.
    facade_->SetMinValue(minimum);
    facade_->SetMaxValue(maximum);
    ApplyBinning(step);
    facade_->Calculate();
    facade_->SetDrawStrategy(polylineChart_ ? static_cast<CHistogramDrawStrategy*>(CHistogramDrawLine::Instance())
                                            : CHistogramDrawDefault::Instance());
    Invalidate();
    return true;
}

void CHistogramChartDlg::ApplyBinning(std::optional<double> step)
{
    const int n = AfxStringToInt(GetDlgItemText(kComboInterval));
    // No step means count mode. A text that gives no positive number falls back to
    // kDefaultBinCount.
    if (!step) {
        facade_->SetCountMode(kCountModeCount);
        facade_->SetBinCount(n <= 0 ? kDefaultBinCount : n);
        return;
    }
    facade_->SetCountMode(kCountModeWidth);
    facade_->SetBinStep(*step);
}

// When PaintQcView returns true it has dealt with the picture, and the chart is not drawn over it.
void CHistogramChartDlg::OnPaint()
{
    if (!facade_ || PaintQcView())
        return;
    IPictureArea* area = PictureArea(kPictureArea);
    if (area == nullptr)
        return;
    area->Show(true);
    if (IDeviceContext* dc = area->GetDC())
        PaintChart(*dc, area->ClientRect(), ShowsAfterCorrection());
}

// The screen and the report both draw through here, so a change to the chart shows in both.
void CHistogramChartDlg::PaintChart(IDeviceContext& dc, const CRect& rect, bool after)
{
    if (!facade_)
        return;
    if (after) {
        ResultChart()->Draw(dc, rect);
        return;
    }
    // Colours and highlight are set again before each drawing, so they follow the grid even if the
    // facade has not been recalculated since.
    if (facade_->DrawManager) {
        DecorateChart(*facade_->DrawManager, false);
        facade_->DrawManager->HighlightWell(SelectedWell());
    }
    facade_->Draw(&dc, &rect);
}

// Converts the selected grid row to a well index: with one fixed row, row 3 is well 2 and the
// heading row gives -1. No selection also gives -1, as does drawing the report, whose pictures
// then highlight no well.
int CHistogramChartDlg::SelectedWell()
{
    IGridCtrl* grid = WellGrid();
    const int row = grid != nullptr && !drawingReport_ ? grid->GetSelectedRow() : -1;
    return row >= 0 ? row - grid->GetFixedRowCount() : -1;
}

bool CHistogramChartDlg::ShowsAfterCorrection()
{
    return IsDlgButtonChecked(kRadioAfterCorrection);
}

void CHistogramChartDlg::OnBnClickedRadioCorrectionView()
{
    Invalidate();
}

CurveStandardSpace::HistogramChartView CHistogramChartDlg::ChartView()
{
    HistogramChartView view;
    view.curve = GetDlgItemText(kComboCurve);
    view.selected = SelectedWell();
    IGridCtrl* grid = WellGrid();
    // Colours are taken from the grid in row order, so entry i belongs to well i of the facade.
    for (int i = 0; grid != nullptr && i < DataRowCount(); ++i)
        view.colours.push_back(grid->GetItemBkColour(i + 1, Columns().Colour));
    return view;
}

std::unique_ptr<CDrawManager> CHistogramChartDlg::ResultChart()
{
    // Without a facade or a grid the caller still gets a chart object, empty and with whatever
    // bounds are known, so PaintChart can draw it without a null test.
    if (!facade_ || WellGrid() == nullptr)
        return std::make_unique<CResultHistogramChart>(facade_ ? facade_->GetMinValue() : kMissingValue,
                                                       facade_ ? facade_->GetMaxValue() : kMissingValue);
    // The corrections are previewed before the chart is built, because it shows the wells after
    // correction and an analysis need not have been run.
    PreviewCorrections();
    return ResultHistogramChart(*facade_, ChartView());
}

void CHistogramChartDlg::DecorateChart(CDrawManager& chart, bool after)
{
    if (facade_)
        DecorateHistogramChart(chart, *facade_, ChartView(), after);
}

// A layer edit is handled before the flags and the refresh, so the refresh sees what it changed.
// The base class gets each notification as well, handled here or not.
bool CHistogramChartDlg::OnNotify(const CGridNotification& notification)
{
    if (notification.controlId == kGridWell) {
        if (notification.code == kGridNotifyEndEdit) {
            if (notification.column == Columns().Layer)
                OnLayerCellEdited(notification.row);
            OnFlagCellEdited(notification.row, notification.column, notification.ofSelection);
            Refresh();
        } else if (notification.code == kGridNotifyHeaderClick && notification.row == 0 &&
                   IsFlagColumn(notification.column)) {
            OnFlagHeaderClicked(notification.column);
        }
    }
    return CKeyWellLayerDlg::OnNotify(notification);
}

// Joins the bounds and the binning into one text. An automatic bound is written as "-", so new
// data that moves it does not change the text. The letters keep 10 intervals, "n10", apart from a
// step of 10, "s10", and the separator is a control character that is unlikely in typed text.
std::string CHistogramChartDlg::MethodSettings()
{
    const auto bound = [this](bool fixed, int id) { return fixed ? GetDlgItemText(id) : std::string("-"); };
    return bound(minimumFixed_, kEditMin) + '\x1f' + bound(maximumFixed_, kEditMax) + '\x1f' +
           (IsDlgButtonChecked(kRadioIntervalCount) ? "n" + GetDlgItemText(kComboInterval) : "s" + GetDlgItemText(kEditStep));
}

// Reports what is wrong and returns false before Analyse if the run cannot go ahead. On true the
// result columns are empty and ready for the new values.
bool CHistogramChartDlg::RefreshAndAnalyse()
{
    if (!UpdateData(true) || !facade_)
        return false;
    if (ReportWhatAnalysisLacks())
        return false;
    // Reversed windows are reported but do not stop the run.
    ReportReversedWindows();
    // The refresh comes before KeyWellsCanServe and the advice below, so both judge the table and
    // the settings as they now stand.
    if (!RefreshSettings() || !KeyWellsCanServe())
        return false;
    // Said, not asked: the user may mean to pool them.
    if (const std::string warning = KeyWellDisagreementWarning(FacadeAdvice(*facade_)); !warning.empty())
        MessageBox(warning, MessageButtons::Ok, MessageIcon::Information);
    facade_->Analyse();
    // Old results are cleared in each row, as a missing value is not written later and the number
    // of an earlier run would stay beside the new ones.
    if (IGridCtrl* grid = WellGrid())
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
            for (std::size_t k = 0; k < resultHeadings_.size(); ++k)
                grid->SetItemText(row, kResultColumn + static_cast<int>(k), "");
    NoteAnalysis();
    return true;
}

// The row is a grid row, while result counts from 0 at the first result column. A missing value
// leaves the cell as it is, which is empty after RefreshAndAnalyse.
void CHistogramChartDlg::SetResultCell(int row, double value, int result)
{
    if (IGridCtrl* grid = WellGrid(); grid != nullptr && !IsMissingValue(value))
        grid->SetItemText(row, kResultColumn + result, FormatValue(value, kShownDigits));
}

// Fills the result columns for the corrected wells and for one key well, the first with at least
// one value. The callback gets a well index and returns the values in heading order.
void CHistogramChartDlg::ShowKeyWellResults(const std::function<std::vector<double>(int)>& values)
{
    if (!facade_)
        return;
    bool shownKey = false;
    // Both limits are needed: the grid and the facade each have their own count, and the index is
    // used in both.
    for (int i = 0; i < DataRowCount() && i < facade_->WellCount; ++i) {
        const int role = facade_->Records[static_cast<std::size_t>(i)]->Role;
        if (role != kRoleCorrected && !(role == kRoleKeyWell && !shownKey))
            continue;
        const std::vector<double> shown = values(i);
        const bool any = std::any_of(shown.begin(), shown.end(),
                                     [](double v) { return !IsMissingValue(v); });
        if (!any)
            continue;
        for (std::size_t k = 0; k < shown.size(); ++k)
            SetResultCell(i + 1, shown[k], static_cast<int>(k));
        // The mark is set only after values were written, so if key well 0 has none, key well 4
        // still gets its turn.
        if (role == kRoleKeyWell)
            shownKey = true;
    }
    Invalidate();
}

// ---- settings ---------------------------------------------------------------------------

void CHistogramChartDlg::OnBnClickedOk()
{
    Refresh();
}

void CHistogramChartDlg::OnBnClickedCheckMin()
{
    // The member must be read from the check box first; otherwise the edit would follow the state
    // before the click.
    UpdateData(true);
    if (IControl* edit = GetDlgItem(kEditMin))
        edit->Enable(minimumFixed_);
}

void CHistogramChartDlg::OnBnClickedCheckMax()
{
    UpdateData(true);
    if (IControl* edit = GetDlgItem(kEditMax))
        edit->Enable(maximumFixed_);
}

// Just one of the two inputs is enabled, the one whose value RefreshSettings will use.
void CHistogramChartDlg::OnBnClickedRadioInterval()
{
    UpdateData(true);
    const bool countMode = IsDlgButtonChecked(kRadioIntervalCount);
    if (IControl* intervals = GetDlgItem(kComboInterval))
        intervals->Enable(countMode);
    if (IControl* step = GetDlgItem(kEditStep))
        step->Enable(!countMode);
}

void CHistogramChartDlg::OnCbnSelchangeComboInterval()
{
    IComboBox* box = ComboBox(kComboInterval);
    if (box == nullptr || box->GetCurSel() == kComboNoEntry)
        return;
    // RefreshSettings reads the text of the box and not its selection, so the chosen entry is put
    // into the text before the refresh.
    box->SetText(box->GetLBText(box->GetCurSel()));
    Refresh();
}

// Typing does not refresh, as a half-typed count such as the 1 of 15 would be taken for the final
// one. The refresh button applies it.
void CHistogramChartDlg::OnCbnEditchangeComboInterval() {}

void CHistogramChartDlg::OnBnClickedButtonSaveToExcel()
{
    WriteToExcel();
}

void CHistogramChartDlg::WriteToExcel()
{
    std::vector<XlsTable> sheets;
    if (facade_) {
        // The statistics sheet has columns for the values after correction, so the corrections are
        // previewed before Statistics is called. Without a facade the workbook holds the well
        // table alone.
        PreviewCorrections();
        sheets.push_back(QcSheet(facade_->Statistics()));
    }
    excel_.WriteToExcel(*this, WellGrid(), SuggestedFilePath("xls"), sheets);
}

void CHistogramChartDlg::CoverToSqlNum(std::string_view text, XlsCell& result)
{
    CWellTableExcelExport::CoverToSqlNum(text, result);
}

void CHistogramChartDlg::OnBnClickedCheckDrawLine()
{
    UpdateData(true);
    Refresh();
}

// Every column from kResultColumn to the end counts as a result, so a column of another kind must
// be inserted before it.
std::vector<int> CHistogramChartDlg::ResultColumns()
{
    std::vector<int> columns;
    IGridCtrl* grid = WellGrid();
    for (int column = kResultColumn; grid != nullptr && column < grid->GetColumnCount(); ++column)
        columns.push_back(column);
    return columns;
}

void CHistogramChartDlg::AddPlanOptions(CRunPlan& plan)
{
    CKeyWellLayerDlg::AddPlanOptions(plan);
    plan.List("key", FlaggedWells(Columns().KeyFlag));
    plan.List("correct", FlaggedWells(Columns().CorrectedFlag));
    // An automatic bound is left out of the plan, since its edit only shows a rounded value found
    // in the data.
    if (IsDlgButtonChecked(kCheckMin))
        plan.Text("min", GetDlgItemText(kEditMin));
    if (IsDlgButtonChecked(kCheckMax))
        plan.Text("max", GetDlgItemText(kEditMax));
    if (IsDlgButtonChecked(kRadioIntervalCount))
        plan.Text("bins", GetDlgItemText(kComboInterval));
    else
        plan.Text("step", GetDlgItemText(kEditStep));
    // The plan names the bar chart only; leaving the flag out stands for the line chart.
    if (!IsDlgButtonChecked(kCheckDrawLine))
        plan.Flag("bars");
}

// ---- the report ---------------------------------------------------------------------------

void CHistogramChartDlg::AddReportSettings(ReportContent& content)
{
    CKeyWellLayerDlg::AddReportSettings(content);
    // The mark tells a typed bound from one found in the data, as the edit shows both alike, for
    // example "20（自动）".
    const auto fixed = [this](int check) {
        return IsDlgButtonChecked(check) ? std::string("（固定）") : std::string("（自动）");
    };
    content.settings.push_back({"最小值", GetDlgItemText(kEditMin) + fixed(kCheckMin)});
    content.settings.push_back({"最大值", GetDlgItemText(kEditMax) + fixed(kCheckMax)});
    if (IsDlgButtonChecked(kRadioIntervalCount))
        content.settings.push_back({"间隔数", GetDlgItemText(kComboInterval)});
    else
        content.settings.push_back({"步长", GetDlgItemText(kEditStep)});
    // The percentile edits are not part of each dialog that uses this code, so a row is added only
    // where the control exists.
    for (const auto& [label, id] : {std::pair{"低百分位", kEditLowPercent}, std::pair{"高百分位", kEditHighPercent}})
        if (GetDlgItem(id) != nullptr)
            content.settings.push_back({label, GetDlgItemText(id)});
    content.settings.push_back({"折线图", IsDlgButtonChecked(kCheckDrawLine) ? "是" : "否"});
    const auto joined = [](const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ",") + name;
        return list;
    };
    content.settings.push_back({"关键井", joined(FlaggedWells(Columns().KeyFlag))});
    content.settings.push_back({"被校正井", joined(FlaggedWells(Columns().CorrectedFlag))});
}

// Makes the picture before correction and then the one after it, both in the size of the picture
// area. If one fails the method returns at once, and a picture made before it stays in the
// content.
bool CHistogramChartDlg::AddReportCharts(ReportContent& content, IPictureMaker& pictures, std::string& error)
{
    const CSize size = PictureAreaSize();
    drawingReport_ = true;
    for (const bool after : {false, true}) {
        std::string png;
        if (!pictures.Png(size.cx, size.cy, [&](IDeviceContext& dc) { PaintChart(dc, {0, 0, size.cx, size.cy}, after); },
                          png, error)) {
            // The flag must be cleared on this way out as well, or the selected well would lose
            // its highlight on the screen from then on.
            drawingReport_ = false;
            return false;
        }
        content.pictures.push_back({after ? kHistogramAfterCaption : kHistogramBeforeCaption, std::move(png)});
    }
    drawingReport_ = false;
    return true;
}
