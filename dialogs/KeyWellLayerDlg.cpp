/*
 * Lets the user choose the curve, the standard layer and the depth windows of the wells, and turns
 * the well table into the WellSelection the facade works on. A change of grade refills the stratum
 * boxes, then sets up the layer column, then fills the depth cells and refreshes; each step reads
 * what the one before it set. Analysis, 标准化, report and plan read the table and the controls back,
 * so the grid is the main shared state, while selectionStyle_ and currentGrade_ are copies that
 * have to be brought up to date first. The settings remembered with an analysis tell later whether
 * its results still belong to the table.
 */
#include "dialogs/KeyWellLayerDlg.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "standardize/ReportAdvice.h"
#include "dialogs/RunPlan.h"
#include "host/draw/PictureMaker.h"
#include "engine/Common.h"
#include "host/FileIo.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/ui/DataExchange.h"
#include "host/runs/RunLog.h"
#include "host/ui/Controls.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/EntryText.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"
#include "resources/ResourceIds.h"
#include "standardize/ReportSettings.h"
#include "standardize/ResultName.h"

using namespace host;

using namespace ResourceId;
using namespace CurveStandardSpace;

namespace {

// Text length limit handed to the thickness edit: "123.5" has 5 characters, "1234.5" has 6.
constexpr int kThicknessEditLimit = 5;

// A flag as the report prints it: a tick, or nothing.
std::string FlagText(const std::string& text)
{
    return text == kGridTrue ? "√" : std::string();
}

} // namespace

// The columns argument says where the derived dialog's table keeps its layer, depth, colour and
// flag columns. A negative number stands for a column the table does not have, which the flag and
// colour code tests before using it.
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
    // One handler serves the three view radios, because it asks CurrentQcView which one is
    // checked.
    for (int id : {kRadioViewChart, kRadioViewTrack, kRadioViewStatistics})
        Connect<Self>(id, ControlEvent::Clicked, &Self::OnBnClickedQcView);
    Connect<Self>(kButtonReport, ControlEvent::Clicked, &Self::OnBnClickedButtonReport);
    Connect<Self>(kButtonSuggestedCorrected, ControlEvent::Clicked, &Self::OnBnClickedSuggestedCorrected);
}

// UpdateData(true) runs this to fill the fields from the controls, UpdateData(false) to do the
// reverse. Code that sets resultName_ itself must push it out with UpdateData(false), or the next
// read replaces it with the edit's text. selectionStyle_ is the position of the checked radio in
// the group that starts at kRadioLayerStyle.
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

// Text that is no number becomes kMissingValue, so that ColumnNumbers keeps one entry per row.
double CKeyWellLayerDlg::ReadNumber(const std::string& text)
{
    return TryParseDouble(text).value_or(kMissingValue);
}

// Reads the entry selected in the list, not the text shown in the box as GetDlgItemText does;
// empty when nothing is selected or the box does not exist.
std::string CKeyWellLayerDlg::SelectedText(int comboId)
{
    std::string text;
    GetComboCurSelContent(ComboBox(comboId), text);
    return text;
}

// ---- start-up and the grade and stratum boxes ------------------------------------------

void CKeyWellLayerDlg::InitialStanardLayerSelStyle()
{
    // The grade box comes first, because the stratum boxes are filled with the strata of the grade
    // selected in it.
    InitalComboLayerGrade();
    InitialStratumCombo();
    UpdateControlState();
    if (IEdit* thickness = Edit(kEditThick))
        thickness->SetLimitText(kThicknessEditLimit);
}

// Offers just the grades that have strata and selects the last of them. A position in the box is
// therefore no grade number: with strata in grades 0 and 2 the box has two entries, and position 1
// is grade 2. That is why the grade is found again by its name.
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

// Falls back to grade 0 when nothing is selected or the name is no grade, so the result can be
// used as a grade without a check. InitialStratumCombo uses ConvetStringToInt instead, to tell
// that case apart.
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

// Gives -1 for a name that is no grade.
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
    // Without a valid grade the three boxes keep their entries, since there is nothing to replace
    // them with.
    if (grade < 0)
        return;
    const int boxIds[] = {kComboStratumStart, kComboStratumEnd, kComboStratumThickStart};
    // Emptied before filling, or the strata of the former grade would stay in front of the new
    // ones.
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
    // Deletes from the end, so that the positions still to come do not move. With three entries it
    // removes 2, 1, 0; counting upwards would remove the first, then skip its neighbour.
    for (int i = comboBox->GetCount() - 1; i >= 0; --i)
        comboBox->DeleteString(i);
}

// The list is emptied before the checks, so a grade out of range or a project without a store
// leaves an empty list and not the caller's old strata.
void CKeyWellLayerDlg::GetArrayStratum(int grade, std::vector<std::string>& list)
{
    list.clear();
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || grade < 0 || grade >= kStratumGradeCount)
        return;
    for (int i = 0; i < store->GetStratumCount(grade); ++i)
        list.push_back(store->GetStratumName(grade, i));
}

// The text is cleared first, so a null box or one without a selection gives an empty text.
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
    // A click has changed the radio but not yet selectionStyle_; without this read the boxes would
    // be enabled for the former style.
    UpdateData(true);
    const bool range = selectionStyle_ == kStyleStratumRange;
    const bool thickness = selectionStyle_ == kStyleStratumThickness;
    // The range boxes and the thickness controls are switched separately. With the layer or
    // whole-log style both conditions are false, and these four controls are disabled.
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
    // The window computations below use this stored grade and do not ask the box again. A new
    // grade must therefore pass through here before SetGridAllWellDepth runs, or the depths would
    // be looked up in the former grade.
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
        // Here the user picks the stratum in the table itself, so the column offers a list. In the
        // other styles the boxes or the whole log decide, and the column is fixed.
        std::vector<std::string> strata;
        GetArrayStratum(currentGrade_, strata);
        grid->SetColumnDataType(columns_.Layer, GridCellKind::List, strata);
    }
    // The cells still hold the layer and depths of the former style or grade. SetGridAllWellDepth
    // fills the depths again for the other three styles; with the layer style they stay empty
    // until a layer cell is edited.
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

// The layer style has no branch here: its windows are filled by OnLayerCellEdited. The selection
// handlers call this last, so the Refresh at its end sees the finished table.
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
    // The qualified name reaches the free function; the bare name would find this member, which
    // takes a single argument.
    return store != nullptr ? CurveStandardSpace::WellPicks(*store, wellName, currentGrade_) : nullptr;
}

WELLSTRATUM* CKeyWellLayerDlg::FindWellStratum(const std::string& wellName, const std::string& stratumName)
{
    CWellDataManager* store = CWellDataManager::Instance();
    return store != nullptr ? CurveStandardSpace::FindWellStratum(*store, wellName, stratumName, currentGrade_)
                            : nullptr;
}

// Without a store the depth is kMissingValue, so a caller has to test for it before calculating.
double CKeyWellLayerDlg::GetStratumAjustDepth(const std::string& wellName, const std::string& stratumName)
{
    CWellDataManager* store = CWellDataManager::Instance();
    return store != nullptr ? AdjustedStratumTop(*store, wellName, stratumName, currentGrade_) : kMissingValue;
}

void CKeyWellLayerDlg::SetGridWellStratumDepth(int row)
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return;
    // The stratum comes from the boxes in this style, and StratumOfRow reads it there, so the
    // layer cell is left empty.
    grid->SetItemText(row, columns_.Layer, "");
    // Column 0 holds the well name, by which the store finds the strata. The window comes back as
    // cell text and is written without being parsed.
    const WindowText window = RangeWindow(*store, grid->GetItemText(row, 0), SelectedText(kComboStratumStart),
                                          SelectedText(kComboStratumEnd), currentGrade_);
    SetDepthCells(row, window.top, window.bottom);
}

// ThicknessWindow may give no window, unlike the range and whole-log lookups. Such a well then has
// empty depths after a change of style, which cleared the table, and its former depths after a
// recalculation, which does not clear it.
void CKeyWellLayerDlg::SetGridWellStratumDepthThickStyle(int row)
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return;
    grid->SetItemText(row, columns_.Layer, "");
    const double thickness = AfxStringToFloat(GetDlgItemText(kEditThick)); // 0 when empty
    if (const auto window = ThicknessWindow(*store, grid->GetItemText(row, 0), SelectedText(kComboStratumThickStart),
                                            thickness, currentGrade_))
        SetDepthCells(row, window->top, window->bottom);
    // else the cells keep what they held
}

void CKeyWellLayerDlg::SetGridWellLogRange(int row)
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return;
    grid->SetItemText(row, columns_.Layer, "");
    const WindowText window = LoggedWindow(*store, grid->GetItemText(row, 0));
    SetDepthCells(row, window.top, window.bottom);
}

// Reads the controls into the fields first, so a style chosen a moment ago counts. StratumOfRow
// leaves that read to its caller, which suits loops that need it just once.
void CKeyWellLayerDlg::GetSelStratumName(int row, std::string& name)
{
    UpdateData(true);
    name = StratumOfRow(row);
}

// With a range, the start stratum stands for the row: a range from A to C gives A. The whole-log
// style falls through to the layer cell, which SetGridWellLogRange has emptied.
std::string CKeyWellLayerDlg::StratumOfRow(int row)
{
    if (selectionStyle_ == kStyleStratumRange)
        return SelectedText(kComboStratumStart);
    if (selectionStyle_ == kStyleStratumThickness)
        return SelectedText(kComboStratumThickStart);
    IGridCtrl* grid = WellGrid();
    return grid != nullptr ? grid->GetItemText(row, columns_.Layer) : std::string();
}

// ---- handlers of the selection controls ------------------------------------------------

void CKeyWellLayerDlg::OnCbnSelchangeComboLayerGrade()
{
    // The order matters: ChangeGridDataType puts the selected stratum into the column and stores
    // the new grade, and the depths are then computed with both.
    InitialStratumCombo();
    ChangeGridDataType();
    SetGridAllWellDepth();
}

// Also serves the other three style radios, since UpdateControlState reads which one is checked.
// It has to run first, because the two calls after it branch on selectionStyle_.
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
    // The test asks whether a value came back, not whether it is zero. An empty edit passes, as
    // ReadNumberEdit gives kMissingValue for it, and the window is then computed with thickness 0;
    // "abc" stops here after the message.
    if (selectionStyle_ == kStyleStratumThickness && !ReadNumberEdit(kEditThick, "厚度"))
        return;
    SetGridAllWellDepth();
}

// ---- the well table's notifications ---------------------------------------------------

void CKeyWellLayerDlg::OnLayerCellEdited(int row)
{
    // One layer serves the whole table: the name in the edited cell is copied to each well row,
    // and each well gets its own window for that layer. Refresh is not called here, so
    // DepthOverrides can use this to fill the cells for a moment.
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    // Taken before the loop, which overwrites the edited cell as well. Trimming lets " A " find
    // the stratum "A".
    const std::string name(TrimWhitespace(grid->GetItemText(row, columns_.Layer)));
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
        grid->SetItemText(r, columns_.Layer, name);
        // Without a store the empty window blanks the depth cells, so no depths of the former
        // layer stay beside the new name.
        const WindowText window = store != nullptr ? LayerWindow(*store, grid->GetItemText(r, 0), name, currentGrade_)
                                                   : WindowText{};
        SetDepthCells(r, window.top, window.bottom);
    }
    grid->Invalidate();
}

// An absent flag column is stored as a negative number. Without the first test a negative column
// would match it and count as a flag.
bool CKeyWellLayerDlg::IsFlagColumn(int column) const
{
    return column >= 0 && (column == columns_.KeyFlag || column == columns_.CorrectedFlag);
}

// Keeps the two flags of a row exclusive: setting one takes the other away, so a well is not both
// key and corrected. Clearing a flag needs no such step, so a cell that is not true is left alone,
// as is a table without a key column.
void CKeyWellLayerDlg::OnFlagCellEdited(int row, int column, bool ofSelection)
{
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr || columns_.KeyFlag < 0 || !IsFlagColumn(column) || grid->GetItemText(row, column) != kGridTrue)
        return;
    // When corrected is set over a selection of rows, a key well among them stays a key well and
    // loses the new tick. Set in a single row, the tick wins and the key flag goes.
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
    // Acts on the column as a switch. The key column takes in each well row; the corrected column
    // skips the key wells, so one click cannot take away the chosen standards.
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
    // The first row concerned decides for the rest. Flags of false, true, true become true
    // throughout, and the next click clears them.
    const char* flag = grid->GetItemText(rows.front(), column) == kGridTrue ? kGridFalse : kGridTrue;
    for (int row : rows) {
        grid->SetItemText(row, column, flag);
        // Setting the key column this way must also clear the corrected flags, which the writing
        // of the cell alone does not do.
        OnFlagCellEdited(row, column);
    }
    grid->Invalidate();
    Refresh();
}

// ---- the standard layer and the window of a row ------------------------------------------

CurveStandardSpace::WellSelection CKeyWellLayerDlg::SelectionFrame()
{
    // Holds what is the same for the whole table; the wells are added by the caller. The fields
    // are used as they stand, so the caller has to run UpdateData(true) before this.
    WellSelection selection;
    selection.curve = GetDlgItemText(kComboCurve);
    selection.grade = currentGrade_;
    selection.wholeLog = selectionStyle_ == kStyleWholeLog;
    return selection;
}

CurveStandardSpace::WellChoice CKeyWellLayerDlg::ChoiceOfRow(int row)
{
    // The depths stay optional: a cell that holds no number gives no value rather than
    // kMissingValue, so they have to be tested before they are compared. Without a table the
    // choice keeps its defaults.
    IGridCtrl* grid = WellGrid();
    WellChoice choice;
    if (grid == nullptr)
        return choice;
    choice.name = grid->GetItemText(row, 0);
    choice.role = RowRole(row);
    choice.stratum = StratumOfRow(row);
    choice.top = TryParseDouble(grid->GetItemText(row, columns_.Start));
    choice.bottom = TryParseDouble(grid->GetItemText(row, columns_.End));
    return choice;
}

// Entry i of the wells is the well in data row i, counted after the heading rows. ReadWellTable
// and ReportReversedWindows depend on this, so rows must not be left out, not even those of unused
// wells.
CurveStandardSpace::WellSelection CKeyWellLayerDlg::SelectionFromTable(const std::string& curve)
{
    UpdateData(true); // once: the style and the boxes are the same for every row
    WellSelection selection = SelectionFrame();
    // The argument replaces the curve shown in the box, so a caller can read the table for another
    // curve.
    selection.curve = curve;
    IGridCtrl* grid = WellGrid();
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row)
        selection.wells.push_back(ChoiceOfRow(row));
    return selection;
}

// Entry i belongs to data row i; cells without a number count as kMissingValue and are not
// dropped, which would shift the later wells.
std::vector<double> CKeyWellLayerDlg::ColumnNumbers(int column)
{
    std::vector<double> numbers;
    for (const std::string& text : ColumnTexts(column))
        numbers.push_back(ReadNumber(text));
    return numbers;
}

bool CKeyWellLayerDlg::RowHasStandardLayer(int row)
{
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    if (store == nullptr || grid == nullptr)
        return false;
    UpdateData(true);
    WellSelection selection = SelectionFrame();
    // The selection holds just this one row, so the well's index in it is 0, whatever its row in
    // the table.
    selection.wells.push_back(ChoiceOfRow(row));
    return WellReasons(*store, selection, nullptr).HasStandardLayer(0);
}

std::string CKeyWellLayerDlg::WindowProblem(int row)
{
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    // Without a store or table no window can be examined, so the row is treated as having no
    // standard layer.
    if (store == nullptr || grid == nullptr)
        return MessageText(MessageId::ReasonNoStandardLayer);
    UpdateData(true);
    WellSelection selection = SelectionFrame();
    selection.wells.push_back(ChoiceOfRow(row));
    // Two different indexes are passed: 0 is the well's place in this one-well selection, the
    // other its place in the facade. With one heading row, table row 3 is well 2 there.
    return WellReasons(*store, selection, QcFacade()).WindowProblemAt(0, row - grid->GetFixedRowCount());
}

// Examines the data between the depths given, which need not be those in the row's cells. An empty
// text means no problem, and is also the answer without a store or table.
std::string CKeyWellLayerDlg::DataProblem(int row, double top, double bottom)
{
    CWellDataManager* store = CWellDataManager::Instance();
    IGridCtrl* grid = WellGrid();
    if (store == nullptr || grid == nullptr)
        return {};
    UpdateData(true);
    WellSelection selection = SelectionFrame();
    selection.wells.push_back(ChoiceOfRow(row));
    return WellReasons(*store, selection, QcFacade()).DataProblemAt(0, row - grid->GetFixedRowCount(), top, bottom);
}

// False, after a warning that names the wells and their gaps, when key wells cannot be used.
// Without a store or table there is nothing to examine, and the answer is true.
bool CKeyWellLayerDlg::KeyWellsCanServe()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || WellGrid() == nullptr)
        return true;
    const WellSelection selection = SelectionFromTable(GetDlgItemText(kComboCurve));
    const std::string wells = WellReasons(*store, selection, QcFacade()).KeyWellProblems();
    if (wells.empty())
        return true;
    MessageBox(wells + MessageText(MessageId::KeyWellsStopAnalysis), MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

std::string CKeyWellLayerDlg::MissingCorrectionReason(int row)
{
    // A problem with the window is the more exact reason and goes first; the general one is given
    // when the window itself has nothing wrong.
    std::string problem = WindowProblem(row);
    return problem.empty() ? MessageText(MessageId::ReasonNoCorrection) : problem;
}

// The key flag is tested first, so a row with both flags counts as a key well. A flag column the
// table does not have counts as not ticked.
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

// True when a warning was shown. A window from 1520 to 1500 is named, one from 1500 to 1500 is
// not, because just a start greater than the end counts as reversed.
bool CKeyWellLayerDlg::ReportReversedWindows()
{
    IGridCtrl* grid = WellGrid();
    CWellDataManager* store = CWellDataManager::Instance();
    if (grid == nullptr || store == nullptr)
        return false;
    std::string wells;
    const int first = grid->GetFixedRowCount();
    const WellSelection selection = SelectionFromTable(GetDlgItemText(kComboCurve));
    const WellReasons reasons(*store, selection, nullptr);
    for (std::size_t i = 0; i < selection.wells.size(); ++i) {
        const WellChoice& choice = selection.wells[i];
        // Only the order matters here: a reversed window of a row with its standard layer.
        if (choice.role == kRoleUnused || !reasons.HasStandardLayer(static_cast<int>(i)) || !choice.top ||
            !choice.bottom || !(*choice.top > *choice.bottom))
            continue;
        // The selection counts from the first well, the table from its headings: with one heading
        // row, well 0 is in row 1.
        const int row = first + static_cast<int>(i);
        wells += "\n" + grid->GetItemText(row, 0) + "：" + grid->GetItemText(row, columns_.Start) + " > " +
                 grid->GetItemText(row, columns_.End);
    }
    if (wells.empty())
        return false;
    MessageBox("以下井的起始深度大于终止深度，这些井没有校正量：" + wells, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

// True, after the message, when the table has a key column but no key well is ticked. A method
// without a key column needs none, so it gets false at once.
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

// Three outcomes: an empty edit gives kMissingValue, a finite number gives itself, and anything
// else gives no value after a message that names the field. A caller tests first for a value and
// then for the missing one.
std::optional<double> CKeyWellLayerDlg::ReadNumberEdit(int id, const char* field)
{
    const std::string text = GetDlgItemText(id);
    if (TrimWhitespace(text).empty())
        return kMissingValue;
    const auto value = TryParseDouble(TrimWhitespace(text));
    // A typed number equal to the missing marker is refused too, since the caller could not tell
    // it from an empty edit.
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
    // The grid is tested in the condition as well as in the start value, so without a table the
    // loop ends before it touches the pointer and the list stays empty.
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row)
        texts.push_back(grid->GetItemText(row, column));
    return texts;
}

std::string CKeyWellLayerDlg::AnalysisSettings()
{
    // The radios as shown, without an exchange that would also take back the result name.
    const int style = GetCheckedRadioButton(kRadioLayerStyle, kRadioWholeLogStyle);
    // Builds one text out of the settings that bear on a correction, so that two states can be
    // compared as strings. The control characters mark the fields and rows: without them "1" and
    // "23" would read the same as "12" and "3". The result name is not part of it, so renaming the
    // result does not make an analysis stale.
    std::string key = SelectedText(kComboCurve) + '\x1f' + SelectedText(kComboLayerGrade) + '\x1f' +
                      std::to_string(style) + '\x1f' + MethodSettings();
    IGridCtrl* grid = WellGrid();
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row) {
        std::string stratum;
        GetSelStratumName(row, stratum);
        // Each row adds its role, stratum and window. Rows are told apart by their order, not by
        // the well name.
        key += '\x1e' + std::to_string(RowRole(row)) + '\x1f' + stratum + '\x1f' +
               grid->GetItemText(row, columns_.Start) + '\x1f' + grid->GetItemText(row, columns_.End);
    }
    return key;
}

// To be called once the results are in the table, as the result column is stored together with the
// settings it was computed for.
void CKeyWellLayerDlg::RememberAnalysis(int resultColumn)
{
    analysis_.Remember(AnalysisSettings(), ColumnTexts(resultColumn));
}

bool CKeyWellLayerDlg::HasStaleCorrections(int resultColumn)
{
    // Compares both the settings and the column's texts as they are now with those stored by
    // RememberAnalysis.
    return analysis_.IsStale(AnalysisSettings(), ColumnTexts(resultColumn));
}

// ---- 标准化 ------------------------------------------------------------------------------

bool CKeyWellLayerDlg::Standardize(CStandardFacade& facade, const RevisionSteps& steps)
{
    // The former outcome is dropped first, so a run that stops early does not leave an older one
    // to be taken for its own.
    lastOutcome_.reset();
    CWellDataManager* store = CWellDataManager::Instance();
    if (WellGrid() == nullptr || store == nullptr || !steps.rules || !UpdateData(true))
        return false;
    // The trimmed name is the one checked and written: " GR_1 " becomes "GR_1".
    resultName_ = std::string(TrimWhitespace(resultName_));
    if (const std::string problem = ResultNameProblem(*store, resultName_); !problem.empty()) {
        MessageBox(problem);
        return false;
    }
    // Reading the table exchanges the dialog's data again; the checked name is kept.
    const std::string name = resultName_;
    // A negative result column skips the question, for a method that has no corrections in the
    // table to go stale.
    if (steps.resultColumn >= 0 && HasStaleCorrections(steps.resultColumn)) {
        const MessageResult answer =
            MessageBox(kStaleCorrectionQuestion, MessageButtons::YesNoCancel, MessageIcon::Question);
        if (answer == MessageResult::Cancel)
            return false;
        // Yes computes the corrections again, No goes on with those shown, and Cancel has already
        // ended the run above.
        if (answer == MessageResult::Yes && steps.reanalyse)
            steps.reanalyse();
    }

    StandardizationRequest request;
    request.store = store;
    request.method = steps.method;
    // Read after a possible new analysis, so the request describes the table as it stands then.
    request.selection = SelectionFromTable(GetDlgItemText(kComboCurve));
    resultName_ = name;
    request.resultName = name;
    request.confirmOverwrite = [this] {
        return MessageBox(kResultNameExistsQuestion, MessageButtons::YesNo, MessageIcon::Question) == MessageResult::Yes;
    };
    // Also taken after a possible new analysis, because it copies the correction texts out of the
    // table.
    request.description = DescribeRun(steps);
    const WellReasons reasons(*store, request.selection, &facade);
    const std::unique_ptr<CorrectionRules> rules = steps.rules(request.selection, reasons);
    // The outcome lives in lastOutcome_ and can be read after the return. The reference stays
    // valid until the next run resets it, so nothing below may start another one.
    const StandardizationOutcome& outcome = lastOutcome_.emplace(CurveStandardSpace::Standardize(request, facade, *rules));

    switch (outcome.status) {
    case OutcomeStatus::NameRejected:
        MessageBox(outcome.message);
        return false;
    case OutcomeStatus::NothingUsable:
        // Kept although nothing was written, so that AddReportOutcome can tell in a report what
        // this run came to.
        lastRevision_ = outcome.report;
        MessageBox(RevisionSummary(outcome.report), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    // The user has just given this answer, so no message follows.
    case OutcomeStatus::OverwriteDeclined:
        return false;
    case OutcomeStatus::RecordNotStarted:
    case OutcomeStatus::NotAnalysed:
        MessageBox(outcome.message, MessageButtons::Ok, MessageIcon::Error);
        return false;
    // These three statuses need the further steps below; the cases above have each returned.
    case OutcomeStatus::Written:
    case OutcomeStatus::NothingWritten:
    case OutcomeStatus::RecordNotClosed:
        break;
    }
    if (!outcome.report.NothingWritten())
        NoteWrittenName();
    if (!outcome.typeListError.empty())
        MessageBox(outcome.typeListError, MessageButtons::Ok, MessageIcon::Error);
    if (outcome.status == OutcomeStatus::RecordNotClosed) {
        MessageBox(outcome.message, MessageButtons::Ok, MessageIcon::Error);
        return false; // its files are back as they were: the summary would tell otherwise
    }
    // A notice when it went as planned; a file that could not be saved is an error.
    MessageIcon icon = MessageIcon::Information;
    // A failed save outranks the warning that nothing was written, since both can be true of one
    // run.
    if (outcome.saveFailed)
        icon = MessageIcon::Error;
    else if (outcome.report.NothingWritten())
        icon = MessageIcon::Warning;
    lastRevision_ = outcome.report;
    MessageBox(RevisionSummary(outcome.report), MessageButtons::Ok, icon);
    // True as soon as something was written, even if another file could not be saved; the icon and
    // the summary tell that part.
    return !outcome.report.NothingWritten();
}

// Builds the selection, reasons and rules in the same way as Standardize, so both judge the wells
// alike, but checks no name, asks nothing and leaves lastOutcome_ as it is.
void CKeyWellLayerDlg::ApplyUsableCorrections(const RevisionSteps& steps)
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (WellGrid() == nullptr || store == nullptr || !steps.rules)
        return;
    const WellSelection selection = SelectionFromTable(GetDlgItemText(kComboCurve));
    const WellReasons reasons(*store, selection, QcFacade());
    const std::unique_ptr<CorrectionRules> rules = steps.rules(selection, reasons);
    CurveStandardSpace::ApplyUsableCorrections(selection, *rules);
}

namespace {

// Indexed by selectionStyle_, so the order has to be that of the style radios.
constexpr const char* kSelectionNames[] = {"layer", "range", "thickness", "whole_log"};

} // namespace

nlohmann::ordered_json CKeyWellLayerDlg::SettingsAsShown()
{
    // Starts as an object, so a dialog without a template gives {} and not null.
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    const DialogTemplate* form = Template();
    if (form == nullptr)
        return settings;
    std::string label;
    // Walks the controls in template order and names a field by the last caption before it: a
    // label "厚度" followed by an edit holding "5" gives "厚度": "5". Reordering the template
    // therefore changes the names in the run's description.
    for (const ControlTemplate& control : form->controls) {
        if (control.kind == ControlKind::Label || control.kind == ControlKind::Frame) {
            label = std::string(TrimWhitespace(control.caption));
            continue;
        }
        // Controls with the static id share it, so a lookup by that id could not tell them apart.
        IControl* item = control.id == kStaticControlId ? nullptr : GetDlgItem(control.id);
        // Which view shares the chart's frame changes nothing a run computes.
        const bool view = control.id >= kRadioViewChart && control.id <= kRadioViewStatistics;
        if (item == nullptr || view)
            continue;
        nlohmann::ordered_json value;
        std::string key;
        switch (control.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            key = control.caption;
            value = IsDlgButtonChecked(control.id);
            label = key; // an edit after a check box holds the check box's value
            break;
        case ControlKind::Edit:
        case ControlKind::DropDownList:
        case ControlKind::DropDownEdit:
            key = label;
            value = item->GetText();
            break;
        default:
            continue;
        }
        // A field without a caption, or with one already used, gets its control id added.
        // Otherwise the later field would overwrite the earlier one and a setting would be lost
        // from the description.
        if (key.empty() || settings.contains(key))
            key += "#" + std::to_string(control.id);
        settings[key] = value;
    }
    return settings;
}

CurveStandardSpace::RunDescription CKeyWellLayerDlg::DescribeRun(const RevisionSteps& steps)
{
    RunDescription run;
    IGridCtrl* grid = WellGrid();
    run.curve = GetDlgItemText(kComboCurve);
    run.grade = GetDlgItemText(kComboLayerGrade);
    // A style outside the table of names, such as -1 for no radio checked, gives an empty text
    // instead of a read past the array.
    run.selection = selectionStyle_ >= 0 && selectionStyle_ < static_cast<int>(std::size(kSelectionNames))
                        ? kSelectionNames[selectionStyle_]
                        : "";
    // Row 0 holds the headings, so row 1 is the first well. With the layer style OnLayerCellEdited
    // has put the same name into the other rows too; in the other styles the cell is empty.
    if (grid != nullptr && grid->GetRowCount() > 1 && columns_.Layer >= 0)
        run.layer = grid->GetItemText(1, columns_.Layer);
    run.settings = SettingsAsShown();
    for (int column : steps.correctionColumns)
        run.correctionColumns.push_back(grid != nullptr ? grid->GetItemText(0, column) : std::string());
    for (int row = grid != nullptr ? grid->GetFixedRowCount() : 0; grid != nullptr && row < grid->GetRowCount(); ++row) {
        std::vector<std::string> texts;
        for (int column : steps.correctionColumns)
            texts.push_back(column >= 0 ? grid->GetItemText(row, column) : std::string());
        // One list per well row, in the order of correctionColumns, so text k of a row belongs to
        // heading k. An absent column gives an empty text and keeps that order.
        run.corrections.push_back(std::move(texts));
    }
    return run;
}

// ---- the table read into the facade -------------------------------------------------------

void CKeyWellLayerDlg::ReadWellTable(CStandardFacade& facade, const std::string& curveName)
{
    // Copies the table into the facade: the cell colours first, then the selection. Wells are
    // matched by position, so the data rows must be in the order of the facade's records.
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return;
    if (columns_.Colour >= 0)
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
            const int i = row - grid->GetFixedRowCount();
            // The table may have more rows than the facade has records; the colours of the rest
            // have nowhere to go.
            if (i >= static_cast<int>(facade.Records.size()))
                break;
            facade.SetWellColor(i, grid->GetItemBkColour(row, columns_.Colour));
        }
    ApplySelection(SelectionFromTable(curveName), facade);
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
        // Called by hand, so that the first curve also gets its proposed result name and the
        // refresh that a user's choice brings.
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
    // SelectionFrame reads the box's text, not its selection. Setting the text here makes the two
    // agree before Refresh runs.
    box->SetText(text);
    // Replaces the name in use, even one the user typed, and sends it to the edit at once; an
    // UpdateData(true) in between would bring the old name back.
    resultName_ = ProposeResultName(text);
    UpdateData(false);
    Refresh();
}

void CKeyWellLayerDlg::OnCancel()
{
    // The question is asked just when an analysis has not been written. Any answer but Yes keeps
    // the dialog open, and the choices are then not remembered.
    if (unsavedAnalysis_ &&
        MessageBox(kUnsavedAnalysisQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageResult::Yes)
        return;
    RememberChoices();
    CDialog::OnCancel();
}

namespace {

// Position i is the radio of style i. RestoreChoices uses the remembered style number as an index
// here.
constexpr int kStyleRadios[] = {kRadioLayerStyle, kRadioStratumStyle, kRadioStratumThickStyle, kRadioWholeLogStyle};

} // namespace

void CKeyWellLayerDlg::RememberChoices()
{
    // The fields must match the controls before they are stored. The keys are those RestoreChoices
    // asks for, so the two have to be changed together.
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
    // The first well row stands for the table, as a layer edit writes the same name to each row.
    // Without rows an empty text is stored, which RestoreChoices passes over.
    RememberChoice("layer", rows ? grid->GetItemText(grid->GetFixedRowCount(), columns_.Layer) : std::string());
}

bool CKeyWellLayerDlg::RestoreChoices()
{
    // The order follows what the handlers overwrite: the curve proposes a result name, the grade
    // refills the stratum boxes, and the style clears the table. The layer and the result name
    // therefore come at the end. The result tells whether a curve, grade, style or stratum choice
    // was remembered.
    bool any = false;
    const auto pick = [this, &any](int id, const char* key) {
        const std::optional<std::string> value = RememberedChoice(key);
        IComboBox* box = ComboBox(id);
        if (!value || box == nullptr)
            return;
        any = true;
        const int index = box->FindStringExact(*value);
        // An entry no longer offered leaves the box as it is, and one already selected needs no
        // event.
        if (index == kComboNoEntry || index == box->GetCurSel())
            return;
        box->SetCurSel(index);
        // Selecting by code is followed by the event, so the same handler runs as after a user's
        // choice and the dependent controls follow.
        RaiseControlEvent(id, ControlEvent::SelectionChanged);
    };
    pick(kComboCurve, "curve");
    pick(kComboLayerGrade, "grade");
    if (const std::optional<std::string> style = RememberedChoice("style")) {
        any = true;
        const std::optional<int> index = TryParseInt(*style);
        // The stored number is checked before it is used as an index; a text that is no number or
        // lies outside 0 to 3 leaves the style alone.
        if (index && *index >= 0 && *index < static_cast<int>(std::size(kStyleRadios))) {
            for (int i = 0; i < static_cast<int>(std::size(kStyleRadios)); ++i)
                CheckDlgButton(kStyleRadios[i], i == *index);
            RaiseControlEvent(kStyleRadios[*index], ControlEvent::Clicked);
        }
    }
    // Set before the stratum boxes, whose handlers compute the windows with this thickness.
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
        // The remembered layer may belong to another project or grade, so it is taken just when
        // the column offers it.
        if (std::find(strata.begin(), strata.end(), *layer) != strata.end()) {
            const int first = grid->GetFixedRowCount();
            grid->SetItemText(first, columns_.Layer, *layer);
            // Reported as the end of an edit of that cell, so that the dialog treats it like a
            // layer chosen by the user.
            RaiseGridNotification(CGridNotification{kGridWell, kGridNotifyEndEdit, first, columns_.Layer});
        }
    }
    // Comes last, because restoring the curve proposed a name of its own. The read after it brings
    // the edit's text into resultName_.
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
    // The method is the part of the title after the last dash: "标准化-直方图" gives "直方图", and a title
    // without a dash is used whole. With result name "GR_1" the file stem is built from
    // "GR_1_直方图".
    if (const auto dash = method.rfind('-'); dash != std::string::npos)
        method.erase(0, dash + 1);
    const std::string name = SafeLogFileStem(resultName_ + "_" + method) + "." + extension;
    CWellDataManager* store = CWellDataManager::Instance();
    const std::string folder = store != nullptr ? store->GetProjectFolder() : std::string();
    // Without a project folder the bare file name is proposed.
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

void CKeyWellLayerDlg::NoteWrittenName()
{
    // Clearing this lets OnCancel close without its question; standardized_ is what the report
    // later states.
    unsavedAnalysis_ = false;
    standardized_ = true;
    // The written result is now a curve that can be chosen itself, so it joins the list unless it
    // is found there.
    if (IComboBox* box = ComboBox(kComboCurve); box != nullptr && box->FindString(resultName_) == kComboNoEntry)
        box->AddString(resultName_);
}

// ---- 保存方案 ----------------------------------------------------------------------------

namespace {

constexpr const char* kPlanFileFilter = "方案文件 (*.json)|*.json||";

// Names the method in a saved plan after the dialog's template. An id not listed counts as the
// histogram, so a new method's dialog needs its own case here.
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

// The names come in table order, and just the exact text kGridTrue counts as flagged.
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
    // Finds the rows whose depths differ from what the chosen style gives, each written as
    // "well=start:end". The table is overwritten on the way and restored below, so an early return
    // must not be put between the two loops.
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return {};
    const int first = grid->GetFixedRowCount();
    // Copied before the filling below, which writes over these same cells.
    const std::vector<std::string> layers = ColumnTexts(columns_.Layer);
    const std::vector<std::string> starts = ColumnTexts(columns_.Start);
    const std::vector<std::string> ends = ColumnTexts(columns_.End);
    // What the style fills in is found by letting it fill; the cells are put back after.
    if (selectionStyle_ == kStyleLayer) {
        // The first row's layer is enough, since OnLayerCellEdited carries it to the other rows.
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
        // Compares the texts, not the numbers. If the style fills 1500 and 1520 and well A held
        // 1500 and 1525, the result is "A=1500:1525"; "1500.0" against "1500" counts as typed too.
        const bool typed = grid->GetItemText(row, columns_.Start) != starts[i] || grid->GetItemText(row, columns_.End) != ends[i];
        // A window the command line cannot type (an empty or no-number cell) stays as filled.
        if (typed && TryParseDouble(starts[i]) && TryParseDouble(ends[i]))
            overrides.push_back(grid->GetItemText(row, 0) + "=" + starts[i] + ":" + ends[i]);
        // Each row is put back, typed or not, because the filling touched them too. This has to
        // follow the comparison, which reads the filled cells.
        grid->SetItemText(row, columns_.Layer, layers[i]);
        SetDepthCells(row, starts[i], ends[i]);
    }
    grid->Invalidate();
    return overrides;
}

// The style decides which single window option is written, as each option states the whole choice.
// Curve, grade, layer and depths are left out when empty; the result name is written even then.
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
        // The first row speaks for the table, as one layer is shared by its rows.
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
    // A virtual call: a derived dialog adds its own settings to the plan here.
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
    // The user may have typed a name without the extension, so the path written and shown is the
    // completed one.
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
    // The chart is the first view, and the statistics table is hidden to match it;
    // OnBnClickedQcView later keeps the two in step.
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
    // The chart is also the answer when no view radio is checked.
    return QcView::Chart;
}

void CKeyWellLayerDlg::OnBnClickedQcView()
{
    // The track is drawn in the chart's picture area, so just the statistics view swaps that area
    // for the table.
    const bool statistics = CurrentQcView() == QcView::Statistics;
    if (IControl* area = GetDlgItem(kPictureArea))
        area->Show(!statistics);
    if (IControl* table = GetDlgItem(kGridStatistics))
        table->Show(statistics);
    Invalidate();
}

// The selected row, or the first well while nothing is selected, so the track view has a well to
// show; -1 when the table has no wells. The result is a table row, not a well index.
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
    // The statistics are brought up to date with each repaint request. UpdateStatisticsView must
    // invalidate just its table: calling this method from there would recurse without end.
    UpdateStatisticsView();
    CDialog::Invalidate();
}

void CKeyWellLayerDlg::UpdateStatisticsView()
{
    IGridCtrl* table = Grid(kGridStatistics);
    CStandardFacade* facade = QcFacade();
    // Outside the statistics view nothing is computed, which keeps the many calls through
    // Invalidate cheap.
    if (table == nullptr || facade == nullptr || CurrentQcView() != QcView::Statistics)
        return;
    // The corrections go into the facade first, because the statistics and the advice are then
    // read from it.
    PreviewCorrections();
    const FieldAdvice advice = FacadeAdvice(*facade);
    ShowStatistics(*table, facade->Statistics(), &advice);
    table->Invalidate();
}

bool CKeyWellLayerDlg::OnNotify(const CGridNotification& notification)
{
    // A new selection changes which well's track is shown, and a finished edit may change the
    // figures, so both ask for a repaint.
    if (notification.controlId == kGridWell &&
        (notification.code == kGridNotifySelectionChanged || notification.code == kGridNotifyEndEdit))
        Invalidate();
    return CDialog::OnNotify(notification);
}

// False leaves the painting to the caller's chart. True means another view is chosen, even when
// nothing could be drawn, so the caller must not paint the chart over it.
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
            // A row of 0 or more implies that the table exists, since TrackRow gives -1 without
            // one; this is what allows the pointer to be used here.
            const std::string name = row >= 0 ? WellGrid()->GetItemText(row, 0) : std::string();
            LogTrack track = WellLogTrack(*facade, row >= 0 ? well : -1, WellPicks(name));
            track.Legend = true;
            DrawLogTrack(*dc, area->ClientRect(), track);
        }
    return true;
}

CSize CKeyWellLayerDlg::PictureAreaSize()
{
    // The area's size on screen is preferred. Without one, the template's size is converted from
    // dialog units to pixels, and 0 by 0 is left when the template has no such control either.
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
    ReportLayerChoice choice;
    // The cast below turns a style number straight into the report's enumeration. The build stops
    // here if the two listings come apart at the places compared.
    static_assert(static_cast<int>(ReportLayerStyle::StratumRange) == kStyleStratumRange &&
                  static_cast<int>(ReportLayerStyle::WholeLog) == kStyleWholeLog);
    // A style outside the known range, such as no radio checked, keeps the default and is not cast
    // to a value the enumeration lacks.
    if (selectionStyle_ >= kStyleLayer && selectionStyle_ <= kStyleWholeLog)
        choice.style = static_cast<ReportLayerStyle>(selectionStyle_);
    if (selectionStyle_ == kStyleStratumRange) {
        choice.rangeFrom = SelectedText(kComboStratumStart);
        choice.rangeTo = SelectedText(kComboStratumEnd);
    } else if (selectionStyle_ == kStyleStratumThickness) {
        choice.thickBase = SelectedText(kComboStratumThickStart);
        choice.thickness = GetDlgItemText(kEditThick);
    }
    if (grid != nullptr && grid->GetRowCount() > grid->GetFixedRowCount())
        choice.layer = grid->GetItemText(grid->GetFixedRowCount(), columns_.Layer);
    choice.depths = DepthOverrides();
    CurveStandardSpace::AddLayerSettings(content, choice);
}

void CKeyWellLayerDlg::AddReportSettings(ReportContent& content)
{
    AddRunSettings(content, GetDlgItemText(kComboCurve), GetDlgItemText(kEditResultName), GetDlgItemText(kComboLayerGrade));
    AddLayerSettings(content);
}

// A dialog without charts of its own adds none; true means success, as false would stop the
// report.
bool CKeyWellLayerDlg::AddReportCharts(ReportContent&, IPictureMaker&, std::string&)
{
    return true;
}

// Gathers the whole report in memory and writes the file as the last step, so a failure on the way
// leaves no partial report. False comes with the reason in error.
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
    if (store != nullptr && !store->GetProjectFolder().empty())
        content.project = ReportProjectPath(store->GetProjectFolder());
    content.created = LocalTimeText();
    content.version = ProgramVersion();
    std::string method = Template() != nullptr ? Template()->title : std::string();
    if (const auto dash = method.rfind('-'); dash != std::string::npos)
        method.erase(0, dash + 1);
    content.method = method;
    // Virtual, as is AddReportCharts below: the derived dialog adds its settings and pictures to
    // the common ones.
    AddReportSettings(content);
    AddStandardizedSetting(content, standardized_);

    for (int row = 0; row < grid->GetRowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < grid->GetColumnCount(); ++column) {
            const bool data = row >= grid->GetFixedRowCount();
            // A colour cell's content is its background and a check cell's a flag text, so both
            // are turned into something readable. The heading rows go in as they are.
            if (data && column == columns_.Colour)
                cells.push_back(ColourText(grid->GetItemBkColour(row, column)));
            else if (data && grid->GetColumnDataType(column) == GridCellKind::Check)
                cells.push_back(FlagText(grid->GetItemText(row, column)));
            else
                cells.push_back(grid->GetItemText(row, column));
        }
        content.table.push_back(std::move(cells));
    }
    // Has to come before the statistics, the outcome and the tracks, which read the corrections
    // from the facade.
    PreviewCorrections();
    content.qc = facade->Statistics();
    AddAdviceToReport(content, FacadeAdvice(*facade));
    AddReportOutcome(content, *facade);
    if (!AddReportCharts(content, *pictures, error))
        return false;

    const int first = grid->GetFixedRowCount();
    for (int i = 0; i < facade->WellCount && first + i < grid->GetRowCount(); ++i) {
        // One track per well that gets a curve.
        if (RowRole(first + i) == kRoleUnused || RowRole(first + i) == kRoleKeyWell || !facade->ResultMap(i))
            continue;
        const std::string name = grid->GetItemText(first + i, 0);
        const LogTrack track = WellLogTrack(*facade, i, WellPicks(name));
        std::string png;
        // A track that cannot be drawn ends the report here with the reason, instead of leaving a
        // gap among the wells.
        if (!pictures->Png(kReportTrackWidth, kReportTrackHeight,
                           [&](IDeviceContext& dc) { DrawLogTrack(dc, {0, 0, kReportTrackWidth, kReportTrackHeight}, track); },
                           png, error))
            return false;
        content.tracks.push_back({name, std::move(png)});
    }
    return WriteOutputFile(path, ReportHtml(content), error);
}

void CKeyWellLayerDlg::AddReportOutcome(ReportContent& content, const CStandardFacade& facade)
{
    // After a run the report tells what that run did. Before one it names the wells in use that
    // would get no result, each with its reason.
    if (lastRevision_) {
        SetWrittenOutcome(content, *lastRevision_);
        return;
    }
    // Used without a test, because WriteReport has already made sure that the table exists;
    // another caller would have to do the same.
    IGridCtrl* grid = WellGrid();
    const int first = grid->GetFixedRowCount();
    std::vector<ReportSkippedWell> wouldNotGet;
    for (int i = 0; i < facade.WellCount && first + i < grid->GetRowCount(); ++i)
        if (RowRole(first + i) != kRoleUnused && !facade.ResultMap(i))
            wouldNotGet.push_back({grid->GetItemText(first + i, 0), MissingCorrectionReason(first + i)});
    SetUnwrittenOutcome(content, std::move(wouldNotGet));
}

void CKeyWellLayerDlg::OnBnClickedButtonReport()
{
    SaveFileOptions options;
    options.filter = "HTML 文件 (*.html)|*.html||";
    options.defaultExtension = "html";
    options.proposedName = SuggestedFilePath("html");
    const std::optional<std::string> chosen = SaveFileDialog(options);
    // A cancelled file dialog ends here without a message, before anything is computed.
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
