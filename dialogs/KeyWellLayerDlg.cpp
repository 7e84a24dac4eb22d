#include "dialogs/KeyWellLayerDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>

#include "dialogs/ResultName.h"
#include "host/draw/PictureMaker.h"
#include "dialogs/RunPlan.h"
#include "engine/Common.h"
#include "host/FileIo.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/ui/DataExchange.h"
#include "host/runs/RunLog.h"
#include "host/ui/EntryText.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"
#include "resources/ResourceIds.h"

using namespace ResourceId;
using namespace CurveStandardSpace;

namespace {

constexpr int kThicknessEditLimit = 5;
constexpr int kDepthDigits = 6;

// As the report shows a colour cell: "#RRGGBB".
std::string ColourText(RgbColour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

// Local time, as a reader of a printed page reads it: "2027-01-04 23:45".
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? text : std::string();
}

// A flag as the report prints it: a tick, or nothing.
std::string FlagText(const std::string& text)
{
    return text == kGridTrue ? "√" : std::string();
}

std::string DepthText(double depth)
{
    return IsMissingDepth(depth) ? std::string() : FormatValue(depth, kDepthDigits);
}

} // namespace

CKeyWellLayerDlg::CKeyWellLayerDlg(int templateId, IWindow* parent, WellTableColumns columns)
    : CDialog(templateId, parent), columns_(columns)
{
    using Self = CKeyWellLayerDlg;
    Connect<Self>(kComboLayerGrade, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboLayerGrade);
    Connect<Self>(kRadioLayerStyle, ControlEvent::Clicked, &Self::OnBnClickedLayerStyle);
    Connect<Self>(kRadioStratumStyle, ControlEvent::Clicked, &Self::OnBnClickedStratumStyle);
    Connect<Self>(kRadioStratumThickStyle, ControlEvent::Clicked, &Self::OnBnClickedStratumThickStyle);
    Connect<Self>(kRadioWholeLogStyle, ControlEvent::Clicked, &Self::OnBnClickedWholeLogStyle);
    Connect<Self>(kComboStratumStart, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboStratumStart);
    Connect<Self>(kComboStratumEnd, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboStratumEnd);
    Connect<Self>(kComboStratumThickStart, ControlEvent::SelectionChanged,
                  &Self::OnCbnSelchangeComboStratumThickStart);
    Connect<Self>(kButtonCalc, ControlEvent::Clicked, &Self::OnBnClickedButtonCalc);
    Connect<Self>(kComboCurve, ControlEvent::SelectionChanged, &Self::OnCbnSelchangeComboCurve);
    Connect<Self>(kButtonSavePlan, ControlEvent::Clicked, &Self::OnBnClickedButtonSavePlan);
    for (int id : {kRadioViewChart, kRadioViewTrack, kRadioViewStatistics})
        Connect<Self>(id, ControlEvent::Clicked, &Self::OnBnClickedQcView);
    Connect<Self>(kButtonReport, ControlEvent::Clicked, &Self::OnBnClickedButtonReport);
}

void CKeyWellLayerDlg::DoDataExchange(CDataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    dx.Text(kEditResultName, resultName_);
    dx.Radio(kRadioLayerStyle, selectionStyle_);
}

IGridCtrl* CKeyWellLayerDlg::WellGrid()
{
    return Grid(kGridWell);
}

double CKeyWellLayerDlg::ReadNumber(const std::string& text)
{
    return TryParseDouble(text).value_or(kMissingValue);
}

std::string CKeyWellLayerDlg::SelectedText(int comboId)
{
    std::string text;
    GetComboCurSelContent(ComboBox(comboId), text);
    return text;
}

// ---- start-up and the grade and stratum boxes ------------------------------------------

void CKeyWellLayerDlg::InitialStanardLayerSelStyle()
{
    InitalComboLayerGrade();
    InitialStratumCombo();
    UpdateControlState();
    if (IEdit* thickness = Edit(kEditThick))
        thickness->SetLimitText(kThicknessEditLimit);
}

void CKeyWellLayerDlg::InitalComboLayerGrade()
{
    CWellDataManager* store = CWellDataManager::Instance();
    IComboBox* box = ComboBox(kComboLayerGrade);
    if (store == nullptr || box == nullptr)
        return;
    for (int grade = 0; grade < kStratumGradeCount; ++grade)
        if (store->GetStratumCount(grade) > 0)
            box->AddString(kStratumGradeNames[static_cast<std::size_t>(grade)]);
    if (box->GetCount() > 0)
        box->SetCurSel(box->GetCount() - 1);
}

int CKeyWellLayerDlg::GetCurGrade()
{
    IComboBox* box = ComboBox(kComboLayerGrade);
    if (box == nullptr)
        return 0;
    std::string text;
    GetComboCurSelContent(box, text);
    const int grade = ConvetStringToInt(text);
    return grade < 0 ? 0 : grade;
}

int CKeyWellLayerDlg::ConvetStringToInt(const std::string& name)
{
    return ParseStratumGrade(name).value_or(-1);
}

void CKeyWellLayerDlg::InitialStratumCombo()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr)
        return;
    const int grade = ConvetStringToInt(SelectedText(kComboLayerGrade));
    if (grade < 0)
        return;
    const int boxIds[] = {kComboStratumStart, kComboStratumEnd, kComboStratumThickStart};
    for (int id : boxIds)
        DeleteAllItem(ComboBox(id));
    for (int i = 0; i < store->GetStratumCount(grade); ++i) {
        const std::string name = store->GetStratumName(grade, i);
        for (int id : boxIds)
            if (IComboBox* box = ComboBox(id))
                box->AddString(name);
    }
    for (int id : boxIds) {
        if (IComboBox* box = ComboBox(id)) {
            box->SetCurSel(0);
            box->Invalidate();
        }
    }
}

void CKeyWellLayerDlg::DeleteAllItem(IComboBox* comboBox)
{
    if (comboBox == nullptr)
        return;
    for (int i = comboBox->GetCount() - 1; i >= 0; --i)
        comboBox->DeleteString(i);
}

void CKeyWellLayerDlg::GetArrayStratum(int grade, std::vector<std::string>& list)
{
    list.clear();
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || grade < 0 || grade >= kStratumGradeCount)
        return;
    for (int i = 0; i < store->GetStratumCount(grade); ++i)
        list.push_back(store->GetStratumName(grade, i));
}

void CKeyWellLayerDlg::GetComboCurSelContent(IComboBox* comboBox, std::string& text)
{
    text.clear();
    if (comboBox == nullptr)
        return;
    const int selection = comboBox->GetCurSel();
    if (selection != kComboNoEntry)
        text = comboBox->GetLBText(selection);
}

void CKeyWellLayerDlg::UpdateControlState()
{
    UpdateData(true);
    const bool range = selectionStyle_ == kStyleStratumRange;
    const bool thickness = selectionStyle_ == kStyleStratumThickness;
    for (int id : {kComboStratumStart, kComboStratumEnd})
        if (IControl* control = GetDlgItem(id))
            control->Enable(range);
    for (int id : {kComboStratumThickStart, kEditThick})
        if (IControl* control = GetDlgItem(id))
            control->Enable(thickness);
}

// ---- the layer, start and end columns ------------------------------------------------

void CKeyWellLayerDlg::ChangeGridDataType()
{
    currentGrade_ = GetCurGrade();
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    if (selectionStyle_ == kStyleWholeLog) {
        grid->SetColumnDataType(columns_.Layer, GridCellKind::Fixed, {});
    } else if (selectionStyle_ == kStyleStratumRange) {
        grid->SetColumnDataType(columns_.Layer, GridCellKind::Fixed, {SelectedText(kComboStratumStart)});
    } else if (selectionStyle_ == kStyleStratumThickness) {
        grid->SetColumnDataType(columns_.Layer, GridCellKind::Fixed, {SelectedText(kComboStratumThickStart)});
    } else {
        std::vector<std::string> strata;
        GetArrayStratum(currentGrade_, strata);
        grid->SetColumnDataType(columns_.Layer, GridCellKind::List, strata);
    }
    ClearGridContent();
    grid->Invalidate();
}

void CKeyWellLayerDlg::ClearGridContent()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        grid->SetItemText(row, columns_.Layer, "");
        SetDepthCells(row, "", "");
    }
}

void CKeyWellLayerDlg::SetDepthCells(int row, const std::string& start, const std::string& end)
{
    if (IGridCtrl* grid = WellGrid()) {
        grid->SetItemText(row, columns_.Start, start);
        grid->SetItemText(row, columns_.End, end);
    }
}

void CKeyWellLayerDlg::SetGridAllWellDepth()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        if (selectionStyle_ == kStyleStratumRange)
            SetGridWellStratumDepth(row);
        else if (selectionStyle_ == kStyleStratumThickness)
            SetGridWellStratumDepthThickStyle(row);
        else if (selectionStyle_ == kStyleWholeLog)
            SetGridWellLogRange(row);
    }
    grid->Invalidate();
    Refresh();
}

CWellStratum* CKeyWellLayerDlg::WellPicks(const std::string& wellName)
{
    CWellDataManager* store = CWellDataManager::Instance();
    WELLPOSITION* well = store != nullptr ? store->GetWellPosition()->GetData(wellName) : nullptr;
    return well != nullptr ? well->GetStratumTable(currentGrade_) : nullptr;
}

WELLSTRATUM* CKeyWellLayerDlg::FindWellStratum(const std::string& wellName, const std::string& stratumName)
{
    CWellStratum* picks = WellPicks(wellName);
    return picks != nullptr ? picks->GetDataByName(stratumName) : nullptr;
}

double CKeyWellLayerDlg::GetStratumAjustDepth(const std::string& wellName, const std::string& stratumName)
{
    CWellStratum* picks = WellPicks(wellName);
    const WELLSTRATUM* pick = picks != nullptr ? picks->GetDataByName(stratumName) : nullptr;
    if (pick == nullptr)
        return kMissingValue;
    if (!IsMissingDepth(pick->Depth))
        return pick->Depth;
    const int k = picks->FindData(stratumName);
    if (k < 0)
        return kMissingValue;
    // The top of the first later pick that has one, else the base of the nearest earlier
    // pick that has both top and thickness.
    for (int j = k; j < picks->GetCount(); ++j) {
        const WELLSTRATUM* later = picks->GetDataByIndex(j);
        if (later != nullptr && !IsMissingDepth(later->Depth))
            return later->Depth;
    }
    for (int j = k; j >= 0; --j) {
        const WELLSTRATUM* earlier = picks->GetDataByIndex(j);
        if (earlier != nullptr && !IsMissingDepth(earlier->Depth) && !IsMissingDepth(earlier->Thick))
            return earlier->Depth + earlier->Thick;
    }
    return kMissingValue;
}

void CKeyWellLayerDlg::SetGridWellStratumDepth(int row)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    const std::string from = SelectedText(kComboStratumStart);
    const std::string to = SelectedText(kComboStratumEnd);
    grid->SetItemText(row, columns_.Layer, "");
    const std::string well = grid->GetItemText(row, 0);
    const std::string start = DepthText(GetStratumAjustDepth(well, from));

    std::string end;
    const WELLSTRATUM* last = FindWellStratum(well, to);
    if (last != nullptr && !IsMissingDepth(last->Depth)) {
        // A pick without thickness has no base: the end stays empty.
        if (!IsMissingDepth(last->Thick))
            end = DepthText(last->Depth + last->Thick);
    } else {
        end = DepthText(GetStratumAjustDepth(well, to));
    }
    SetDepthCells(row, start, end);
}

void CKeyWellLayerDlg::SetGridWellStratumDepthThickStyle(int row)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    const std::string base = SelectedText(kComboStratumThickStart);
    grid->SetItemText(row, columns_.Layer, "");
    const WELLSTRATUM* pick = FindWellStratum(grid->GetItemText(row, 0), base);
    if (pick == nullptr)
        return; // the cells keep what they held
    const std::string topText = DepthText(pick->Depth);
    const double thickness = AfxStringToFloat(GetDlgItemText(kEditThick)); // 0 when empty
    const std::string sumText =
        !IsMissingDepth(pick->Depth) && !IsMissingDepth(thickness) ? DepthText(pick->Depth + thickness) : "";
    // A negative thickness reaches upward from the top of the base stratum.
    if (thickness >= 0.0)
        SetDepthCells(row, topText, sumText);
    else
        SetDepthCells(row, sumText, topText);
}

void CKeyWellLayerDlg::SetGridWellLogRange(int row)
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return;
    grid->SetItemText(row, columns_.Layer, "");
    std::string top, bottom;
    CWellLog* log = store->GetWellLog(grid->GetItemText(row, 0));
    const bool wasLoaded = log != nullptr && log->IsLoaded();
    CWellLogColumn* column = log != nullptr && log->GetColumnCount() > 0
                                 ? log->GetColumn(log->GetColumnByIndex(0)->GetName())
                                 : nullptr;
    const double* depths = column != nullptr ? column->GetDepthBuf() : nullptr;
    if (depths != nullptr && column->GetCount() > 0) {
        const auto [shallowest, deepest] = std::minmax_element(depths, depths + column->GetCount());
        top = DepthText(*shallowest * log->GetDepthToProject());
        bottom = DepthText(*deepest * log->GetDepthToProject());
    }
    if (log != nullptr && !wasLoaded)
        log->ReleaseData(); // only the range was wanted
    SetDepthCells(row, top, bottom);
}

void CKeyWellLayerDlg::GetSelStratumName(int row, std::string& name)
{
    UpdateData(true);
    if (selectionStyle_ == kStyleStratumRange) {
        name = SelectedText(kComboStratumStart);
    } else if (selectionStyle_ == kStyleStratumThickness) {
        name = SelectedText(kComboStratumThickStart);
    } else {
        IGridCtrl* grid = WellGrid();
        name = grid != nullptr ? grid->GetItemText(row, columns_.Layer) : std::string();
    }
}

// ---- handlers of the selection controls ------------------------------------------------

void CKeyWellLayerDlg::OnCbnSelchangeComboLayerGrade()
{
    InitialStratumCombo();
    ChangeGridDataType();
    SetGridAllWellDepth();
}

void CKeyWellLayerDlg::OnBnClickedLayerStyle()
{
    UpdateControlState();
    ChangeGridDataType();
    SetGridAllWellDepth();
}

void CKeyWellLayerDlg::OnBnClickedStratumStyle()
{
    OnBnClickedLayerStyle();
}

void CKeyWellLayerDlg::OnBnClickedStratumThickStyle()
{
    OnBnClickedLayerStyle();
}

void CKeyWellLayerDlg::OnBnClickedWholeLogStyle()
{
    OnBnClickedLayerStyle();
}

void CKeyWellLayerDlg::OnCbnSelchangeComboStratumStart()
{
    SetGridAllWellDepth();
}

void CKeyWellLayerDlg::OnCbnSelchangeComboStratumEnd()
{
    SetGridAllWellDepth();
}

void CKeyWellLayerDlg::OnCbnSelchangeComboStratumThickStart()
{
    SetGridAllWellDepth();
}

void CKeyWellLayerDlg::OnBnClickedButtonCalc()
{
    UpdateData(true);
    if (selectionStyle_ == kStyleStratumThickness && !ReadNumberEdit(kEditThick, "厚度"))
        return;
    SetGridAllWellDepth();
}

// ---- the well table's notifications ---------------------------------------------------

void CKeyWellLayerDlg::OnLayerCellEdited(int row)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    const std::string name(TrimWhitespace(grid->GetItemText(row, columns_.Layer)));
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
        grid->SetItemText(r, columns_.Layer, name);
        std::string start, end;
        const WELLSTRATUM* pick = FindWellStratum(grid->GetItemText(r, 0), name);
        if (pick != nullptr && !IsMissingValue(pick->Depth) && !IsMissingValue(pick->Thick)) {
            start = FormatValue(pick->Depth, kDepthDigits);
            end = FormatValue(pick->Depth + pick->Thick, kDepthDigits);
        }
        SetDepthCells(r, start, end);
    }
    grid->Invalidate();
}

bool CKeyWellLayerDlg::IsFlagColumn(int column) const
{
    return column >= 0 && (column == columns_.KeyFlag || column == columns_.CorrectedFlag);
}

void CKeyWellLayerDlg::OnFlagCellEdited(int row, int column, bool ofSelection)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || columns_.KeyFlag < 0 || !IsFlagColumn(column) || grid->GetItemText(row, column) != kGridTrue)
        return;
    if (ofSelection && column == columns_.CorrectedFlag && grid->GetItemText(row, columns_.KeyFlag) == kGridTrue) {
        grid->SetItemText(row, column, kGridFalse);
        return;
    }
    const int other = column == columns_.KeyFlag ? columns_.CorrectedFlag : columns_.KeyFlag;
    if (grid->GetItemText(row, other) == kGridTrue)
        grid->SetItemText(row, other, kGridFalse);
}

void CKeyWellLayerDlg::OnFlagHeaderClicked(int column)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || !IsFlagColumn(column))
        return;
    const bool keyWells = columns_.KeyFlag >= 0;
    const auto isKey = [&](int row) { return keyWells && grid->GetItemText(row, columns_.KeyFlag) == kGridTrue; };
    // The corrected column leaves the key wells alone.
    std::vector<int> rows;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (column != columns_.CorrectedFlag || !isKey(row))
            rows.push_back(row);
    if (rows.empty())
        return;
    const char* flag = grid->GetItemText(rows.front(), column) == kGridTrue ? kGridFalse : kGridTrue;
    for (int row : rows) {
        grid->SetItemText(row, column, flag);
        OnFlagCellEdited(row, column);
    }
    grid->Invalidate();
    Refresh();
}

// ---- the standard layer and the window of a row ------------------------------------------

bool CKeyWellLayerDlg::RowHasStandardLayer(int row)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return false;
    if (selectionStyle_ == kStyleWholeLog)
        return true; // the window needs no stratum
    std::string stratum;
    GetSelStratumName(row, stratum);
    return !stratum.empty() && FindWellStratum(grid->GetItemText(row, 0), stratum) != nullptr;
}

std::string CKeyWellLayerDlg::WindowProblem(int row)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || !RowHasStandardLayer(row))
        return MessageText(MessageId::ReasonNoStandardLayer);
    const auto top = TryParseDouble(grid->GetItemText(row, columns_.Start));
    const auto bottom = TryParseDouble(grid->GetItemText(row, columns_.End));
    if (!top || !bottom)
        return MessageText(MessageId::ReasonNoWindow);
    if (*top > *bottom)
        return MessageText(MessageId::ReasonReversedWindow);
    return DataProblem(row, *top, *bottom);
}

std::string CKeyWellLayerDlg::DataProblem(int row, double top, double bottom)
{
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    if (store == nullptr || grid == nullptr)
        return {};
    const std::string well = grid->GetItemText(row, 0);
    const std::string curve = GetDlgItemText(kComboCurve);
    CWellLog* log = store->GetWellLog(well);
    if (log == nullptr)
        return MessageText(MessageId::ReasonNoLog);
    if (log->GetColumnCount() == 0)
        return MessageText(MessageId::ReasonNoCurveAtAll, {curve});
    if (TypeCurveCandidates(*log, curve, store->GetCurveAliases()).empty()) {
        constexpr int kNamesShown = 12;
        std::string names;
        for (int c = 0; c < log->GetColumnCount() && c < kNamesShown; ++c)
            names += (c == 0 ? "" : ", ") + log->GetColumnByIndex(c)->GetName();
        if (log->GetColumnCount() > kNamesShown)
            names += ", …";
        return MessageText(MessageId::ReasonNoCurve, {curve, names});
    }
    CStandardFacade* facade = QcFacade();
    const int i = row - grid->GetFixedRowCount();
    if (facade == nullptr || i < 0 || i >= facade->WellCount)
        return {};
    const CWellCurveData& record = *facade->Records[static_cast<std::size_t>(i)];
    if (record.WellName != well || record.Role < 0 || record.SourceNames.empty())
        return {}; // not read for this row
    if (!record.UnitProblem.empty())
        return record.UnitProblem;
    if (record.CurveSampleCount == 0)
        return MessageText(MessageId::ReasonNoCurveData);
    const double* shallowest = &record.ShallowestDepth;
    const double* deepest = &record.DeepestDepth;
    const std::string unit = store->GetDepthUnitName();
    const auto converted = [&](std::string reason) {
        if (record.DepthScale != 1.0 && !log->GetDepthUnit().empty())
            reason += "（" + MessageText(MessageId::ReasonDepthConverted, {log->GetDepthUnit()}) + "）";
        return reason;
    };
    if (bottom < *shallowest || top > *deepest)
        return converted(MessageText(MessageId::ReasonWindowOutsideLog,
                                     {DepthText(top), DepthText(bottom), unit, FormatValue(*shallowest, 2),
                                      FormatValue(*deepest, 2)}));
    const bool any = std::any_of(record.Depths.begin(), record.Depths.end(),
                                 [&](double d) { return top <= d && d <= bottom; });
    if (!any)
        return converted(MessageText(MessageId::ReasonNoValuesInWindow,
                                     {DepthText(top), DepthText(bottom), unit, record.SourceNames}));
    return {};
}

bool CKeyWellLayerDlg::KeyWellsCanServe()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return true;
    std::string wells;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        if (RowRole(row) != kRoleKeyWell)
            continue;
        if (const std::string problem = WindowProblem(row); !problem.empty())
            wells += MessageText(MessageId::KeyWellCannotServe, {grid->GetItemText(row, 0), problem}) + "\n";
    }
    if (wells.empty())
        return true;
    MessageBox(wells + MessageText(MessageId::KeyWellsStopAnalysis), MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

std::string CKeyWellLayerDlg::MissingCorrectionReason(int row)
{
    std::string problem = WindowProblem(row);
    return problem.empty() ? MessageText(MessageId::ReasonNoCorrection) : problem;
}

int CKeyWellLayerDlg::RowRole(int row)
{
    IGridCtrl* grid = WellGrid();
    const auto isTrue = [&](int column) {
        return grid != nullptr && column >= 0 && grid->GetItemText(row, column) == kGridTrue;
    };
    if (isTrue(columns_.KeyFlag))
        return kRoleKeyWell;
    return isTrue(columns_.CorrectedFlag) ? kRoleCorrected : kRoleUnused;
}

bool CKeyWellLayerDlg::ReportReversedWindows()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return false;
    std::string wells;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        if (RowRole(row) == kRoleUnused || WindowProblem(row) != MessageText(MessageId::ReasonReversedWindow))
            continue;
        wells += "\n" + grid->GetItemText(row, 0) + "：" + grid->GetItemText(row, columns_.Start) + " > " +
                 grid->GetItemText(row, columns_.End);
    }
    if (wells.empty())
        return false;
    MessageBox("以下井的起始深度大于终止深度，这些井没有校正量：" + wells, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

bool CKeyWellLayerDlg::ReportWhatAnalysisLacks()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || columns_.KeyFlag < 0)
        return false;
    // Key wells that cannot serve are named by KeyWellsCanServe, each with its gap.
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (RowRole(row) == kRoleKeyWell)
            return false;
    MessageBox(kNoKeyWellMessage, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

std::optional<double> CKeyWellLayerDlg::ReadNumberEdit(int id, const char* field)
{
    const std::string text = GetDlgItemText(id);
    if (TrimWhitespace(text).empty())
        return kMissingValue;
    const auto value = TryParseDouble(TrimWhitespace(text));
    if (value && std::isfinite(*value) && !IsMissingValue(*value))
        return *value;
    // "nan" and "inf" read as numbers but bound nothing.
    MessageBox(std::string(field) + "“" + text + (value ? "”不是有限的数。" : "”不是数字。"), MessageButtons::Ok,
               MessageIcon::Warning);
    return std::nullopt;
}

// ---- corrections computed for other settings ---------------------------------------------

std::vector<std::string> CKeyWellLayerDlg::ColumnTexts(int column)
{
    std::vector<std::string> texts;
    IGridCtrl* grid = WellGrid();
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row)
        texts.push_back(grid->GetItemText(row, column));
    return texts;
}

std::string CKeyWellLayerDlg::AnalysisSettings()
{
    // The radios as shown, without an exchange that would also take back the result name.
    const int style = GetCheckedRadioButton(kRadioLayerStyle, kRadioWholeLogStyle);
    std::string key = SelectedText(kComboCurve) + '\x1f' + SelectedText(kComboLayerGrade) + '\x1f' +
                      std::to_string(style) + '\x1f' + MethodSettings();
    IGridCtrl* grid = WellGrid();
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row) {
        std::string stratum;
        GetSelStratumName(row, stratum);
        key += '\x1e' + std::to_string(RowRole(row)) + '\x1f' + stratum + '\x1f' +
               grid->GetItemText(row, columns_.Start) + '\x1f' + grid->GetItemText(row, columns_.End);
    }
    return key;
}

void CKeyWellLayerDlg::RememberAnalysis(int resultColumn)
{
    analysedSettings_ = AnalysisSettings();
    analysedTexts_ = ColumnTexts(resultColumn);
}

bool CKeyWellLayerDlg::HasStaleCorrections(int resultColumn)
{
    if (!analysedSettings_ || *analysedSettings_ == AnalysisSettings())
        return false;
    const std::vector<std::string> shown = ColumnTexts(resultColumn);
    for (std::size_t i = 0; i < shown.size() && i < analysedTexts_.size(); ++i)
        if (!shown[i].empty() && shown[i] == analysedTexts_[i])
            return true; // computed, not typed
    return false;
}

// ---- 标准化 ------------------------------------------------------------------------------

bool CKeyWellLayerDlg::Standardize(CStandardFacade& facade, const RevisionSteps& steps)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return false;
    if (!CheckResultNameRules())
        return false;
    // Reading the table exchanges the dialog's data again; the checked name is kept.
    const std::string name = resultName_;
    if (steps.resultColumn >= 0 && HasStaleCorrections(steps.resultColumn)) {
        const MessageResult answer =
            MessageBox(kStaleCorrectionQuestion, MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer == MessageResult::Cancel)
            return false;
        if (answer == MessageResult::Yes && steps.reanalyse)
            steps.reanalyse();
    }

    const int first = grid->GetFixedRowCount();
    const int wells = std::min(grid->GetRowCount() - first, facade.WellCount);
    std::vector<std::string> reasons(static_cast<std::size_t>(std::max(wells, 0)));
    std::vector<bool> skipped(reasons.size(), false);
    RevisionReport report;
    report.resultName = name;
    bool anyCorrected = false;
    for (int i = 0; i < wells; ++i) {
        const int role = RowRole(first + i);
        if (role == kRoleUnused)
            continue;
        std::string& reason = reasons[static_cast<std::size_t>(i)] = steps.usable(first + i);
        skipped[static_cast<std::size_t>(i)] = !reason.empty();
        if (reason.empty() && role == kRoleCorrected)
            anyCorrected = true;
        if (!reason.empty())
            report.skipped.push_back({grid->GetItemText(first + i, 0), reason});
    }
    if (!anyCorrected) {
        lastRevision_ = report;
        MessageBox(RevisionSummary(report), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    resultName_ = name;
    bool existing = false;
    if (!ConfirmResultNameOverwrite(existing))
        return false;
    facade.SetResultName(resultName_);
    steps.apply(skipped);
    CRunRecording recording(steps.method);
    if (std::string error; !recording.Begin(*this, facade, error)) {
        MessageBox(std::string(kRunRecordNotStartedMessage) + error, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    facade.Revise();

    report.skipped.clear();
    report.attempted = true;
    CRunRecording::Outcome recorded;
    recorded.correctionColumns = steps.correctionColumns;
    bool saveFailed = false;
    report.cancelled = facade.WasCancelled();
    for (int i = 0; i < wells; ++i) {
        if (RowRole(first + i) == kRoleUnused)
            continue;
        const std::string well = grid->GetItemText(first + i, 0);
        const WriteOutcome outcome = facade.GetWriteOutcome(i);
        const std::string& planned = reasons[static_cast<std::size_t>(i)];
        if (outcome.Status == WriteStatus::Written) {
            report.written.push_back(well);
            if (!outcome.Notice.empty())
                report.notices.push_back({well, outcome.Notice});
        }
        else if (outcome.Status == WriteStatus::SaveFailed) {
            report.skipped.push_back({well, MessageText(MessageId::ReasonSaveFailed, {outcome.Error})});
            saveFailed = true;
        }
        else {
            const std::string why = !planned.empty()     ? planned
                                    : report.cancelled   ? MessageText(MessageId::ReasonCancelled)
                                                         : MissingCorrectionReason(first + i);
            report.skipped.push_back({well, why});
            recorded.notWrittenWhy[i] = why;
        }
    }
    if (!report.NothingWritten())
        RegisterWrittenName(existing);
    recorded.newType = !existing && !report.NothingWritten();
    if (!FinishRunRecord(recording, facade, recorded)) {
        if (recorded.newType)
            ForgetWrittenName();
        return false; // its files are back as they were: the summary would tell otherwise
    }
    // A notice when it went as planned; a file that could not be saved is an error.
    MessageIcon icon = MessageIcon::Information;
    if (saveFailed)
        icon = MessageIcon::Error;
    else if (report.NothingWritten())
        icon = MessageIcon::Warning;
    lastRevision_ = report;
    MessageBox(RevisionSummary(report), MessageButtons::Ok, icon);
    return !report.NothingWritten();
}

void CKeyWellLayerDlg::ApplyUsableCorrections(CStandardFacade& facade, const RevisionSteps& steps)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || !steps.apply)
        return;
    const int first = grid->GetFixedRowCount();
    const int wells = std::min(grid->GetRowCount() - first, facade.WellCount);
    std::vector<bool> skipped(static_cast<std::size_t>(std::max(wells, 0)), false);
    for (int i = 0; i < wells; ++i)
        if (RowRole(first + i) != kRoleUnused && steps.usable)
            skipped[static_cast<std::size_t>(i)] = !steps.usable(first + i).empty();
    steps.apply(skipped);
}

// ---- the table read into the facade -------------------------------------------------------

void CKeyWellLayerDlg::ReadWellTable(CStandardFacade& facade, const std::string& curveName)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    const auto isTrue = [&](int row, int column) {
        return column >= 0 && grid->GetItemText(row, column) == kGridTrue;
    };
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        const int i = row - grid->GetFixedRowCount();
        if (i >= static_cast<int>(facade.Records.size()))
            break;
        if (columns_.Colour >= 0)
            facade.SetWellColor(i, grid->GetItemBkColour(row, columns_.Colour));
        CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
        record.WellName = grid->GetItemText(row, 0);
        facade.SetWellRole(i, kRoleUnused);
        // A well flagged both ways is a key well.
        int role = kRoleUnused;
        if (isTrue(row, columns_.KeyFlag))
            role = kRoleKeyWell;
        else if (isTrue(row, columns_.CorrectedFlag))
            role = kRoleCorrected;
        else
            continue;
        facade.SetWellRole(i, role);
        record.StratumGrade = currentGrade_;
        GetSelStratumName(row, record.StratumName);
        record.WholeLog = selectionStyle_ == kStyleWholeLog;
        record.CurveName = curveName;
        facade.SetTopDepth(i, ReadNumber(grid->GetItemText(row, columns_.Start)));
        facade.SetBottomDepth(i, ReadNumber(grid->GetItemText(row, columns_.End)));
    }
}

// ---- curve types and the result name ----------------------------------------------------

void CKeyWellLayerDlg::InitCurveList()
{
    CWellDataManager* store = CWellDataManager::Instance();
    IComboBox* box = ComboBox(kComboCurve);
    if (store == nullptr || box == nullptr)
        return;
    std::vector<std::string> types;
    store->GetWellLogTypeManager()->GetUsedTypeList(types);
    for (const std::string& type : types)
        box->AddString(type);
    if (!types.empty()) {
        box->SetCurSel(0);
        OnCbnSelchangeComboCurve();
    }
}

void CKeyWellLayerDlg::OnCbnSelchangeComboCurve()
{
    IComboBox* box = ComboBox(kComboCurve);
    if (box == nullptr)
        return;
    const int selection = box->GetCurSel();
    if (selection == kComboNoEntry)
        return;
    const std::string text = box->GetLBText(selection);
    box->SetText(text);
    resultName_ = ProposeResultName(text);
    UpdateData(false);
    Refresh();
}

bool CKeyWellLayerDlg::CheckResultNameRules()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || !UpdateData(true))
        return false;
    resultName_ = std::string(TrimWhitespace(resultName_));
    switch (CheckResultNameText(resultName_)) {
    case ResultNameFault::Length:
        MessageBox(kResultNameLengthMessage);
        return false;
    case ResultNameFault::Characters:
        MessageBox(kResultNameCharacterMessage);
        return false;
    case ResultNameFault::None:
        break;
    }
    // A curve named as the depth index would read back as a second index column.
    for (int i = 0; i < store->GetWellLogCount(); ++i) {
        const CWellLog* log = store->GetWellLogByIndex(i);
        if (EqualsIgnoreCase(log->GetIndexName(), resultName_)) {
            MessageBox(std::string(kResultNameIndexMessage) + "（井 " + log->GetWellName() + " 的 " + log->GetIndexName() +
                       "）。");
            return false;
        }
    }
    return true;
}

bool CKeyWellLayerDlg::ConfirmResultNameOverwrite(bool& existing)
{
    existing = false;
    CWellDataManager* store = CWellDataManager::Instance();
    CWellLogTypeManager* types = store != nullptr ? store->GetWellLogTypeManager() : nullptr;
    if (types == nullptr)
        return false;
    std::vector<std::string> registered;
    types->GetTypeList(registered);
    for (const std::string& type : registered) {
        if (!EqualsIgnoreCase(type, resultName_))
            continue;
        existing = true;
        if (MessageBox(kResultNameExistsQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageResult::Yes)
            return false;
        break;
    }
    return true;
}

bool CKeyWellLayerDlg::FinishRunRecord(CRunRecording& recording, const CStandardFacade& facade,
                                       const CRunRecording::Outcome& outcome)
{
    std::string error;
    if (recording.Finish(*this, facade, outcome, error))
        return true;
    MessageBox("运行记录未能保存：\n" + error, MessageButtons::Ok, MessageIcon::Error);
    return false;
}

void CKeyWellLayerDlg::OnCancel()
{
    if (unsavedAnalysis_ &&
        MessageBox(kUnsavedAnalysisQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageResult::Yes)
        return;
    RememberChoices();
    CDialog::OnCancel();
}

namespace {

constexpr int kStyleRadios[] = {kRadioLayerStyle, kRadioStratumStyle, kRadioStratumThickStyle, kRadioWholeLogStyle};

} // namespace

void CKeyWellLayerDlg::RememberChoices()
{
    UpdateData(true);
    RememberChoice("curve", SelectedText(kComboCurve));
    RememberChoice("result", resultName_);
    RememberChoice("grade", SelectedText(kComboLayerGrade));
    RememberChoice("style", AfxIntToString(selectionStyle_));
    RememberChoice("from", SelectedText(kComboStratumStart));
    RememberChoice("to", SelectedText(kComboStratumEnd));
    RememberChoice("thickBase", SelectedText(kComboStratumThickStart));
    RememberChoice("thick", GetDlgItemText(kEditThick));
    IGridCtrl* grid = WellGrid();
    const bool rows = grid != nullptr && grid->GetRowCount() > grid->GetFixedRowCount();
    RememberChoice("layer", rows ? grid->GetItemText(grid->GetFixedRowCount(), columns_.Layer) : std::string());
}

bool CKeyWellLayerDlg::RestoreChoices()
{
    bool any = false;
    const auto pick = [this, &any](int id, const char* key) {
        const std::optional<std::string> value = RememberedChoice(key);
        IComboBox* box = ComboBox(id);
        if (!value || box == nullptr)
            return;
        any = true;
        const int index = box->FindStringExact(*value);
        if (index == kComboNoEntry || index == box->GetCurSel())
            return;
        box->SetCurSel(index);
        RaiseControlEvent(id, ControlEvent::SelectionChanged);
    };
    pick(kComboCurve, "curve");
    pick(kComboLayerGrade, "grade");
    if (const std::optional<std::string> style = RememberedChoice("style")) {
        any = true;
        const std::optional<int> index = TryParseInt(*style);
        if (index && *index >= 0 && *index < static_cast<int>(std::size(kStyleRadios))) {
            for (int i = 0; i < static_cast<int>(std::size(kStyleRadios)); ++i)
                CheckDlgButton(kStyleRadios[i], i == *index);
            RaiseControlEvent(kStyleRadios[*index], ControlEvent::Clicked);
        }
    }
    if (const std::optional<std::string> thick = RememberedChoice("thick"))
        SetDlgItemText(kEditThick, *thick);
    pick(kComboStratumStart, "from");
    pick(kComboStratumEnd, "to");
    pick(kComboStratumThickStart, "thickBase");
    IGridCtrl* grid = WellGrid();
    const std::optional<std::string> layer = RememberedChoice("layer");
    if (layer && !layer->empty() && selectionStyle_ == kStyleLayer && grid != nullptr &&
        grid->GetRowCount() > grid->GetFixedRowCount()) {
        const std::vector<std::string> strata = grid->GetColumnList(columns_.Layer);
        if (std::find(strata.begin(), strata.end(), *layer) != strata.end()) {
            const int first = grid->GetFixedRowCount();
            grid->SetItemText(first, columns_.Layer, *layer);
            RaiseGridNotification(CGridNotification{kGridWell, kGridNotifyEndEdit, first, columns_.Layer});
        }
    }
    if (const std::optional<std::string> result = RememberedChoice("result"); result && !result->empty()) {
        SetDlgItemText(kEditResultName, *result);
        UpdateData(true);
    }
    return any;
}

std::string CKeyWellLayerDlg::SuggestedFilePath(const std::string& extension)
{
    UpdateData(true);
    const DialogTemplate* dialog = Template();
    std::string method = dialog != nullptr ? dialog->title : std::string();
    if (const auto dash = method.rfind('-'); dash != std::string::npos)
        method.erase(0, dash + 1);
    const std::string name = SafeLogFileStem(resultName_ + "_" + method) + "." + extension;
    CWellDataManager* store = CWellDataManager::Instance();
    const std::string folder = store != nullptr ? store->GetProjectFolder() : std::string();
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

void CKeyWellLayerDlg::RegisterWrittenName(bool existing)
{
    unsavedAnalysis_ = false;
    standardized_ = true;
    if (IComboBox* box = ComboBox(kComboCurve); box != nullptr && box->FindString(resultName_) == kComboNoEntry)
        box->AddString(resultName_);
    CWellDataManager* store = CWellDataManager::Instance();
    if (existing || store == nullptr)
        return;
    CWellLogTypeManager* types = store->GetWellLogTypeManager();
    types->AddType(resultName_, "", "", "", 1);
    if (!types->SaveWellLogTypeList())
        MessageBox("曲线类型列表未能保存：\n" + types->GetLastError(), MessageButtons::Ok, MessageIcon::Error);
}

void CKeyWellLayerDlg::ForgetWrittenName()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr)
        return;
    CWellLogTypeManager* types = store->GetWellLogTypeManager();
    if (types->RemoveType(resultName_) && !types->SaveWellLogTypeList())
        MessageBox("曲线类型列表未能保存：\n" + types->GetLastError(), MessageButtons::Ok, MessageIcon::Error);
}

// ---- 保存方案 ----------------------------------------------------------------------------

namespace {

constexpr const char* kPlanFileFilter = "方案文件 (*.json)|*.json||";

std::string PlanMethodOf(int templateId)
{
    switch (templateId) {
    case kMeanVarianceDialog:
        return "meanvar";
    case kTwoPointDialog:
        return "twopoint";
    case kTrendSurfaceDialog:
        return "trend";
    default:
        return "histogram";
    }
}

} // namespace

std::vector<std::string> CKeyWellLayerDlg::FlaggedWells(int column)
{
    std::vector<std::string> wells;
    IGridCtrl* grid = WellGrid();
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, column) == kGridTrue)
            wells.push_back(grid->GetItemText(row, 0));
    return wells;
}

std::vector<std::string> CKeyWellLayerDlg::DepthOverrides()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return {};
    const int first = grid->GetFixedRowCount();
    const std::vector<std::string> layers = ColumnTexts(columns_.Layer);
    const std::vector<std::string> starts = ColumnTexts(columns_.Start);
    const std::vector<std::string> ends = ColumnTexts(columns_.End);
    // What the style fills in is found by letting it fill; the cells are put back after.
    if (selectionStyle_ == kStyleLayer) {
        if (!layers.empty())
            OnLayerCellEdited(first);
    } else {
        for (int row = first; row < grid->GetRowCount(); ++row) {
            if (selectionStyle_ == kStyleStratumRange)
                SetGridWellStratumDepth(row);
            else if (selectionStyle_ == kStyleWholeLog)
                SetGridWellLogRange(row);
            else
                SetGridWellStratumDepthThickStyle(row);
        }
    }
    std::vector<std::string> overrides;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int row = first + static_cast<int>(i);
        const bool typed = grid->GetItemText(row, columns_.Start) != starts[i] || grid->GetItemText(row, columns_.End) != ends[i];
        // A window the command line cannot type (an empty or no-number cell) stays as filled.
        if (typed && TryParseDouble(starts[i]) && TryParseDouble(ends[i]))
            overrides.push_back(grid->GetItemText(row, 0) + "=" + starts[i] + ":" + ends[i]);
        grid->SetItemText(row, columns_.Layer, layers[i]);
        SetDepthCells(row, starts[i], ends[i]);
    }
    grid->Invalidate();
    return overrides;
}

void CKeyWellLayerDlg::AddPlanOptions(CRunPlan& plan)
{
    if (const std::string curve = SelectedText(kComboCurve); !curve.empty())
        plan.Text("curve", curve);
    if (const std::string grade = SelectedText(kComboLayerGrade); !grade.empty())
        plan.Text("grade", grade);
    IGridCtrl* grid = WellGrid();
    if (selectionStyle_ == kStyleWholeLog) {
        plan.Text("window", "all");
    } else if (selectionStyle_ == kStyleStratumRange) {
        plan.List("range", {SelectedText(kComboStratumStart), SelectedText(kComboStratumEnd)});
    } else if (selectionStyle_ == kStyleStratumThickness) {
        plan.List("thick", {SelectedText(kComboStratumThickStart), GetDlgItemText(kEditThick)});
    } else if (grid != nullptr && grid->GetRowCount() > grid->GetFixedRowCount()) {
        const std::string layer(TrimWhitespace(grid->GetItemText(grid->GetFixedRowCount(), columns_.Layer)));
        if (!layer.empty())
            plan.Text("layer", layer);
    }
    if (const std::vector<std::string> depths = DepthOverrides(); !depths.empty())
        plan.List("depth", depths);
    plan.Text("result", GetDlgItemText(kEditResultName));
}

void CKeyWellLayerDlg::OnBnClickedButtonSavePlan()
{
    UpdateData(true);
    CRunPlan plan(PlanMethodOf(TemplateId()));
    AddPlanOptions(plan);
    SaveFileOptions options;
    options.filter = kPlanFileFilter;
    options.defaultExtension = "json";
    options.promptOverwrite = true;
    options.hideReadOnly = true;
    options.proposedName = SuggestedFilePath("json");
    const std::optional<std::string> chosen = SaveFileDialog(options);
    if (!chosen)
        return;
    const std::string path = CCommon::GetFileNameInsureExt(*chosen, ".json");
    std::string error;
    if (!WriteOutputFile(path, plan.Json(), error)) {
        MessageBox("方案未能保存：" + path + "\n" + error, MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    MessageBox("方案已保存到 " + path, MessageButtons::Ok, MessageIcon::Information);
}

// ---- the views beside the chart and the report ------------------------------------------

bool CKeyWellLayerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(kRadioViewChart, kRadioViewStatistics, kRadioViewChart);
    if (IControl* table = GetDlgItem(kGridStatistics))
        table->Show(false);
    return true;
}

QcView CKeyWellLayerDlg::CurrentQcView()
{
    if (IsDlgButtonChecked(kRadioViewTrack))
        return QcView::Track;
    if (IsDlgButtonChecked(kRadioViewStatistics))
        return QcView::Statistics;
    return QcView::Chart;
}

void CKeyWellLayerDlg::OnBnClickedQcView()
{
    const bool statistics = CurrentQcView() == QcView::Statistics;
    if (IControl* area = GetDlgItem(kPictureArea))
        area->Show(!statistics);
    if (IControl* table = GetDlgItem(kGridStatistics))
        table->Show(statistics);
    Invalidate();
}

int CKeyWellLayerDlg::TrackRow()
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || grid->GetRowCount() <= grid->GetFixedRowCount())
        return -1;
    const int selected = grid->GetSelectedRow();
    return selected >= 0 ? selected : grid->GetFixedRowCount();
}

void CKeyWellLayerDlg::Invalidate()
{
    UpdateStatisticsView();
    CDialog::Invalidate();
}

void CKeyWellLayerDlg::UpdateStatisticsView()
{
    IGridCtrl* table = Grid(kGridStatistics);
    CStandardFacade* facade = QcFacade();
    if (table == nullptr || facade == nullptr || CurrentQcView() != QcView::Statistics)
        return;
    PreviewCorrections();
    ShowStatistics(*table, facade->Statistics());
    table->Invalidate();
}

bool CKeyWellLayerDlg::OnNotify(const CGridNotification& notification)
{
    if (notification.controlId == kGridWell &&
        (notification.code == kGridNotifySelectionChanged || notification.code == kGridNotifyEndEdit))
        Invalidate();
    return CDialog::OnNotify(notification);
}

bool CKeyWellLayerDlg::PaintQcView()
{
    const QcView view = CurrentQcView();
    if (view == QcView::Chart)
        return false;
    IPictureArea* area = PictureArea(kPictureArea);
    CStandardFacade* facade = QcFacade();
    if (view == QcView::Track && area != nullptr && facade != nullptr)
        if (IDeviceContext* dc = area->GetDC()) {
            PreviewCorrections();
            const int row = TrackRow();
            const int well = row - (WellGrid() != nullptr ? WellGrid()->GetFixedRowCount() : 0);
            const std::string name = row >= 0 ? WellGrid()->GetItemText(row, 0) : std::string();
            LogTrack track = WellLogTrack(*facade, row >= 0 ? well : -1, WellPicks(name));
            track.Legend = true;
            DrawLogTrack(*dc, area->ClientRect(), track);
        }
    return true;
}

CSize CKeyWellLayerDlg::PictureAreaSize()
{
    if (IControl* area = GetDlgItem(kPictureArea)) {
        const CRect rect = area->ClientRect();
        if (rect.Width() > 0 && rect.Height() > 0)
            return {rect.Width(), rect.Height()};
    }
    const DialogTemplate* dialog = Template();
    const ControlTemplate* control = dialog != nullptr ? FindControlTemplate(*dialog, kPictureArea) : nullptr;
    return control != nullptr ? DialogUnitsToPixels(control->rect.width, control->rect.height, DialogBaseUnits{})
                              : CSize{0, 0};
}

void CKeyWellLayerDlg::AddLayerSettings(ReportContent& content)
{
    IGridCtrl* grid = WellGrid();
    const char* styles[] = {"分层", "界限点", "界限点+厚度", "全井段"};
    if (selectionStyle_ >= kStyleLayer && selectionStyle_ <= kStyleWholeLog)
        content.settings.push_back({"标准层选择方式", styles[selectionStyle_]});
    if (selectionStyle_ == kStyleStratumRange)
        content.settings.push_back({"界限点", SelectedText(kComboStratumStart) + " 到 " + SelectedText(kComboStratumEnd)});
    else if (selectionStyle_ == kStyleStratumThickness)
        content.settings.push_back(
            {"界限点+厚度", SelectedText(kComboStratumThickStart) + " + " + GetDlgItemText(kEditThick) + " m"});
    else if (selectionStyle_ != kStyleWholeLog && grid != nullptr && grid->GetRowCount() > grid->GetFixedRowCount())
        content.settings.push_back({"分层", grid->GetItemText(grid->GetFixedRowCount(), columns_.Layer)});
    for (const std::string& depth : DepthOverrides())
        content.settings.push_back({"深度", depth});
}

void CKeyWellLayerDlg::AddReportSettings(ReportContent& content)
{
    content.settings.push_back({"曲线类型", GetDlgItemText(kComboCurve)});
    content.settings.push_back({"结果名称", GetDlgItemText(kEditResultName)});
    content.settings.push_back({"分层级别", GetDlgItemText(kComboLayerGrade)});
    AddLayerSettings(content);
}

bool CKeyWellLayerDlg::AddReportCharts(ReportContent&, IPictureMaker&, std::string&)
{
    return true;
}

bool CKeyWellLayerDlg::WriteReport(const std::string& path, std::string& error)
{
    CStandardFacade* facade = QcFacade();
    IGridCtrl* grid = WellGrid();
    IPictureMaker* pictures = Toolkit() != nullptr ? Toolkit()->PictureMaker() : nullptr;
    if (facade == nullptr || grid == nullptr) {
        error = "没有井表";
        return false;
    }
    if (pictures == nullptr) {
        error = "此程序不能绘图";
        return false;
    }
    UpdateData(true);
    ReportContent content;
    CWellDataManager* store = CWellDataManager::Instance();
    if (store != nullptr && !store->GetProjectFolder().empty()) {
        std::error_code failed;
        const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(store->GetProjectFolder()), failed);
        content.project = failed ? store->GetProjectFolder() : folder.lexically_normal().string();
    }
    content.created = LocalTimeText();
    content.version = ProgramVersion();
    std::string method = Template() != nullptr ? Template()->title : std::string();
    if (const auto dash = method.rfind('-'); dash != std::string::npos)
        method.erase(0, dash + 1);
    content.method = method;
    AddReportSettings(content);
    content.settings.push_back({"标准化", standardized_ ? "已执行" : "未执行（只分析）"});

    for (int row = 0; row < grid->GetRowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < grid->GetColumnCount(); ++column) {
            const bool data = row >= grid->GetFixedRowCount();
            if (data && column == columns_.Colour)
                cells.push_back(ColourText(grid->GetItemBkColour(row, column)));
            else if (data && grid->GetColumnDataType(column) == GridCellKind::Check)
                cells.push_back(FlagText(grid->GetItemText(row, column)));
            else
                cells.push_back(grid->GetItemText(row, column));
        }
        content.table.push_back(std::move(cells));
    }
    PreviewCorrections();
    content.qc = facade->Statistics();
    AddReportOutcome(content, *facade);
    if (!AddReportCharts(content, *pictures, error))
        return false;

    constexpr int kTrackWidth = 160;
    constexpr int kTrackHeight = 320;
    const int first = grid->GetFixedRowCount();
    for (int i = 0; i < facade->WellCount && first + i < grid->GetRowCount(); ++i) {
        // One track per well that gets a curve.
        if (RowRole(first + i) == kRoleUnused || RowRole(first + i) == kRoleKeyWell || !facade->ResultMap(i))
            continue;
        const std::string name = grid->GetItemText(first + i, 0);
        const LogTrack track = WellLogTrack(*facade, i, WellPicks(name));
        std::string png;
        if (!pictures->Png(kTrackWidth, kTrackHeight,
                           [&](IDeviceContext& dc) { DrawLogTrack(dc, {0, 0, kTrackWidth, kTrackHeight}, track); }, png,
                           error))
            return false;
        content.tracks.push_back({name, std::move(png)});
    }
    return WriteOutputFile(path, ReportHtml(content), error);
}

void CKeyWellLayerDlg::AddReportOutcome(ReportContent& content, const CStandardFacade& facade)
{
    if (lastRevision_) {
        const std::string summary = RevisionSummary(*lastRevision_);
        content.outcome = summary.substr(0, summary.find('\n'));
        for (const SkippedWell& well : lastRevision_->skipped)
            content.notWritten.push_back({well.well, well.reason});
        return;
    }
    IGridCtrl* grid = WellGrid();
    const int first = grid->GetFixedRowCount();
    for (int i = 0; i < facade.WellCount && first + i < grid->GetRowCount(); ++i)
        if (RowRole(first + i) != kRoleUnused && !facade.ResultMap(i))
            content.notWritten.push_back({grid->GetItemText(first + i, 0), MissingCorrectionReason(first + i)});
    content.outcome = content.notWritten.empty() ? "标准化未执行；按当前井表，每口所用的井都会得到结果曲线。"
                                                 : "标准化未执行；按当前井表，下列井不会得到结果曲线。";
}

void CKeyWellLayerDlg::OnBnClickedButtonReport()
{
    SaveFileOptions options;
    options.filter = "HTML 文件 (*.html)|*.html||";
    options.defaultExtension = "html";
    options.proposedName = SuggestedFilePath("html");
    const std::optional<std::string> chosen = SaveFileDialog(options);
    if (!chosen)
        return;
    const std::string path = CCommon::GetFileNameInsureExt(*chosen, ".html");
    std::string error;
    if (!WriteReport(path, error)) {
        MessageBox("报告未能保存：" + path + "\n" + error, MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    MessageBox("报告已保存到 " + path, MessageButtons::Ok, MessageIcon::Information);
}
