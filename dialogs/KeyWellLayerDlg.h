#pragma once
// What the standardization dialogs share: the well table with the key-well and
// corrected-well flags and each well's depth window, the layer grade box, the three ways
// of choosing the standard layer (分层, 界限点, 界限点+厚度), the curve type list, and
// the result name with its checks and registration, the views that share the chart's frame
// (the selected well's log track, the statistics table) and the QC report. Reads the
// host's well data store; a dialog opened without a store shows empty boxes and no table.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standardize/QcReport.h"
#include "dialogs/QcViews.h"
#include "engine/facade/StandardFacade.h"
#include "host/ui/Dialog.h"
#include "standardize/Standardization.h"

class CRunPlan;
namespace host {
struct WELLSTRATUM;
class CWellStratum;
class IComboBox;
class IGridCtrl;
class IPictureMaker;
} // namespace host

// Where the well table keeps what the selection reads and writes; -1 for a column the
// table does not have.
struct WellTableColumns {
    int Layer = 4;
    int Start = 5;
    int End = 6;
    int KeyFlag = 2;       // "TRUE": key well
    int CorrectedFlag = 3; // "TRUE": corrected well (the selection flag of a table without key wells)
    int Colour = 1;        // the background colour is the well's colour in the chart
};

enum SelectionStyle : int {
    kStyleLayer = 0,             // 分层: the layer chosen in the table
    kStyleStratumRange = 1,      // 界限点: from one stratum to another
    kStyleStratumThickness = 2,  // 界限点+厚度: one stratum plus a thickness
    kStyleWholeLog = 3,          // 全井段: each well's logged interval, no stratum
};

inline constexpr const char* kUnsavedAnalysisQuestion = "分析结果还没有标准化写入，仍要关闭吗？";

class CKeyWellLayerDlg : public host::CDialog {
public:
    CKeyWellLayerDlg(int templateId, host::IWindow* parent, WellTableColumns columns);

    // Start-up of the selection: grade box, stratum boxes, enabled states, thickness limit.
    void InitialStanardLayerSelStyle();
    void InitalComboLayerGrade();
    // Grade index of the selected grade entry; 0 without one.
    int GetCurGrade();
    // Grade index 0..4 of a grade name, -1 for none.
    int ConvetStringToInt(const std::string& name);
    void InitialStratumCombo();
    void DeleteAllItem(host::IComboBox* comboBox);
    void GetArrayStratum(int grade, std::vector<std::string>& list);
    void GetComboCurSelContent(host::IComboBox* comboBox, std::string& text);
    void UpdateControlState();
    void ChangeGridDataType();
    void ClearGridContent();
    void SetGridAllWellDepth();
    void SetGridWellStratumDepth(int row);
    void SetGridWellStratumDepthThickStyle(int row);
    // The row's window becomes its log's depth range (in the project's unit); empty without a log.
    void SetGridWellLogRange(int row);
    // Top of the stratum in the well, or the nearest usable boundary when its own top is
    // missing; kMissingValue when there is none.
    double GetStratumAjustDepth(const std::string& wellName, const std::string& stratumName);
    void GetSelStratumName(int row, std::string& name);
    // Fills the curve box with the curve types in use and picks the first.
    void InitCurveList();

    void OnCbnSelchangeComboLayerGrade();
    void OnBnClickedLayerStyle();
    void OnBnClickedStratumStyle();
    void OnBnClickedStratumThickStyle();
    void OnBnClickedWholeLogStyle();
    void OnCbnSelchangeComboStratumStart();
    void OnCbnSelchangeComboStratumEnd();
    void OnCbnSelchangeComboStratumThickStart();
    void OnBnClickedButtonCalc();
    // Proposes the result name for the chosen curve type and refreshes.
    void OnCbnSelchangeComboCurve();
    // 保存方案: the settings as a one-run batch plan, in a file the user names.
    void OnBnClickedButtonSavePlan();

    // The view switch of the chart frame: the chart, the log track of the selected row's
    // well, or the statistics table, each drawn from the table's corrections as they stand.
    void OnBnClickedQcView();
    QcView CurrentQcView();
    // The row the track shows: the selected data row, else the first; -1 without rows.
    int TrackRow();
    // Repaints, and fills the statistics table when it is shown.
    void Invalidate() override;
    // 导出报告: the QC report of the dialog as it stands, in a file the user names.
    void OnBnClickedButtonReport();
    // The report written to path; false with the reason when it was not.
    bool WriteReport(const std::string& path, std::string& error);
    // 建议校正井: the used wells that are no key wells become corrected wells exactly
    // when the advice on the table as it stands suggests correcting them (dialogs/AdviceActions.cpp).
    void OnBnClickedSuggestedCorrected();

    // Reads the table and the settings into the facade, recomputes and repaints.
    virtual void Refresh() = 0;
    // Hands the corrections the table shows to the facade, as 标准化 would, without
    // writing anything; the facade's result histograms and statistics then preview what
    // is written.
    virtual void PreviewCorrections() {}

    int GetCurrentGrade() const { return currentGrade_; }
    int SelectionStyle() const { return selectionStyle_; }
    const WellTableColumns& TableColumns() const { return columns_; }
    const std::string& GetResultName() const { return resultName_; }

    // Whether the row's well has a pick of the standard layer its row names.
    bool RowHasStandardLayer(int row);
    // Why the row's window cannot give a correction (no standard layer, no window, a
    // top below the bottom, no curve of the type, no values in the window); empty when it can.
    std::string WindowProblem(int row);
    // Why the row's well gives no samples in its window, in words of its data (the curves
    // it has, the depths its log covers); empty when it gives some or has not been read.
    std::string DataProblem(int row, double top, double bottom);
    // Says which key wells cannot serve, in a warning; false then, and 分析 stops.
    bool KeyWellsCanServe();
    // What the last 标准化 did; empty before one, or when it stopped before the writing rules
    // were applied (a message said why).
    const std::optional<CurveStandardSpace::StandardizationOutcome>& LastOutcome() const { return lastOutcome_; }

protected:
    void DoDataExchange(host::CDataExchange& dx) override;
    // Opens on the chart view.
    bool OnInitDialog() override;

    // The layer chosen in one row of the table goes to every row, with its depths.
    void OnLayerCellEdited(int row);
    bool IsFlagColumn(int column) const;
    // A row is a key well or a corrected well, never both: ticking one flag clears the
    // other. A corrected flag ticked over a selection (one of several cells ticked at
    // once) leaves a key well's row alone.
    void OnFlagCellEdited(int row, int column, bool ofSelection = false);
    // A click on a flag column's header sets the column to the opposite of its first
    // row, then refreshes; the corrected column takes only the rows that are no key wells,
    // and a ticked key column clears the corrected one.
    void OnFlagHeaderClicked(int column);

    // Selecting another row of the well table redraws the track; a finished edit brings
    // the statistics up to date.
    bool OnNotify(const host::CGridNotification& notification) override;
    // The method's facade the views and the report read; null for none.
    virtual CurveStandardSpace::CStandardFacade* QcFacade() { return nullptr; }
    // A dialog's paint handler calls this first: true when the view switch shows no chart
    // (the track was drawn, or the statistics table is shown) and the chart must not be drawn.
    bool PaintQcView();
    // What the report shows of the method: its settings and its chart pictures.
    virtual void AddReportSettings(CurveStandardSpace::ReportContent& content);
    virtual bool AddReportCharts(CurveStandardSpace::ReportContent& content, host::IPictureMaker& pictures,
                                 std::string& error);
    // A picture of the area's size (its template size when it has none on screen yet).
    host::CSize PictureAreaSize();

    // ---- 标准化, the same rules in every method ---------------------------------------
    // What a method tells Standardize.
    struct RevisionSteps {
        int resultColumn = -1;                  // the corrections shown; -1 for none
        std::string method;                     // the run record's name of the method
        std::vector<int> correctionColumns;     // the columns the run record keeps per well
        std::function<void()> reanalyse;        // 分析 again
        // The method's rules over the table as it stands once any 分析 asked for has run.
        std::function<std::unique_ptr<CurveStandardSpace::CorrectionRules>(
            const CurveStandardSpace::WellSelection&, const CurveStandardSpace::WellReasons&)>
            rules;
    };
    // Asks about corrections computed for other settings, then has the table's wells
    // standardized and says what was done. True when a curve was written.
    bool Standardize(CurveStandardSpace::CStandardFacade& facade, const RevisionSteps& steps);
    // Hands the facade what Standardize would, skipping the same wells, and writes
    // nothing: a preview of the result then shows what is written.
    void ApplyUsableCorrections(const RevisionSteps& steps);
    // Why a row's well has no correction: its window's problem, else "没有校正量".
    std::string MissingCorrectionReason(int row);
    // The role the table gives the row: key, corrected or unused.
    int RowRole(int row);
    // The table's wells with their roles, standard layers and windows, for the curve type.
    CurveStandardSpace::WellSelection SelectionFromTable(const std::string& curve);
    // The numbers a result column shows, one per data row (kMissingValue for no number).
    std::vector<double> ColumnNumbers(int column);

    // After 分析: the result column shows corrections computed for the current settings.
    void RememberAnalysis(int resultColumn);
    // Whether a correction shown was computed for other settings; typed ones count as
    // shown.
    bool HasStaleCorrections(int resultColumn);
    // The settings a correction depends on besides the table and the standard layer.
    virtual std::string MethodSettings() { return {}; }
    // Names the used wells whose window has its top below its bottom; false without one.
    bool ReportReversedWindows();
    // Before 分析: says so when no well is flagged as a key well (KeyWellsCanServe names
    // each key well that cannot serve). True when it said so: the analysis cannot run.
    bool ReportWhatAnalysisLacks();
    // A number edit's value: nullopt and a message naming the field when the text is no
    // finite number ("nan", "inf" included); missing when it is empty.
    std::optional<double> ReadNumberEdit(int id, const char* field);

    // Roles, names, grade, curve and depth window of every well go to the facade.
    void ReadWellTable(CurveStandardSpace::CStandardFacade& facade, const std::string& curveName);

    // An analysis was shown that no 标准化 has written yet: closing asks first.
    void NoteAnalysis() { unsavedAnalysis_ = true; }
    // Closing remembers the choices.
    void OnCancel() override;
    // The choices of the last close, applied over the defaults as a user would pick them:
    // curve, grade, selection style, strata, thickness, the table's layer, result name.
    // True when any was remembered.
    virtual bool RestoreChoices();
    virtual void RememberChoices();
    // A file name in the project folder for a saved table or picture: the result name
    // and the method, made safe ("GR_标准化_直方图法.xls").
    std::string SuggestedFilePath(const std::string& extension);

    // The plan's options: curve, grade, standard layer, the depth cells that differ from
    // what the style fills, result name; a method adds its own wells and settings.
    virtual void AddPlanOptions(CRunPlan& plan);
    // The names of the wells whose row has the column's flag set.
    std::vector<std::string> FlaggedWells(int column);

    host::IGridCtrl* WellGrid();
    const WellTableColumns& Columns() const { return columns_; }
    // The number a cell or edit text stands for; kMissingValue when it is no number.
    static double ReadNumber(const std::string& text);
    std::string SelectedText(int comboId);

    int currentGrade_ = 0;
    int selectionStyle_ = kStyleLayer;
    std::string resultName_;

private:
    // The standard layer the row names under the current selection style, without an exchange.
    std::string StratumOfRow(int row);
    // The row's well as the selection takes it: name, role, standard layer and window (the
    // dialog's data exchanged by the caller).
    CurveStandardSpace::WellChoice ChoiceOfRow(int row);
    // The selection's settings without its wells: enough to judge one row.
    CurveStandardSpace::WellSelection SelectionFrame();
    // What the run record keeps of the dialog: the settings as shown and the corrections.
    CurveStandardSpace::RunDescription DescribeRun(const RevisionSteps& steps);
    // Every value control under the caption a user reads beside it.
    nlohmann::ordered_json SettingsAsShown();
    // The well's picks in the current grade, or null.
    host::CWellStratum* WellPicks(const std::string& wellName);
    // The well's pick of the stratum in the current grade, or null.
    host::WELLSTRATUM* FindWellStratum(const std::string& wellName, const std::string& stratumName);
    void SetDepthCells(int row, const std::string& start, const std::string& end);
    std::string AnalysisSettings();
    std::vector<std::string> ColumnTexts(int column);
    // The "WELL=TOP:BOTTOM" of every row whose depth cells differ from what the selection
    // style fills in.
    std::vector<std::string> DepthOverrides();
    // A 标准化 wrote curves under the result name: the curve box offers it.
    void NoteWrittenName();

    // The report's settings of the standard layer and the wells' windows.
    void AddLayerSettings(CurveStandardSpace::ReportContent& content);
    // What 标准化 wrote and did not, or, before one, the wells the table gives no curve.
    void AddReportOutcome(CurveStandardSpace::ReportContent& content, const CurveStandardSpace::CStandardFacade& facade);
    void UpdateStatisticsView();

    WellTableColumns columns_;
    bool unsavedAnalysis_ = false;
    bool standardized_ = false; // a 标准化 of this dialog wrote curves
    std::optional<RevisionReport> lastRevision_; // what the last 标准化 said
    std::optional<CurveStandardSpace::StandardizationOutcome> lastOutcome_;
    CurveStandardSpace::AnalysisMemory analysis_;
};
