#pragma once
// What the standardization dialogs share: the well table with the key-well and
// corrected-well flags and each well's depth window, the layer grade box, the three ways
// of choosing the standard layer (分层, 界限点, 界限点+厚度), the curve type list, and
// the result name with its checks and registration. Reads the host's well data store;
// a dialog opened without a store shows empty boxes and no table.
#include <string>
#include <vector>

#include "engine/facade/StandardFacade.h"
#include "host/ui/Dialog.h"

struct WELLSTRATUM;
class CWellStratum;
class IComboBox;
class IGridCtrl;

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
};

class CKeyWellLayerDlg : public CDialog {
public:
    CKeyWellLayerDlg(int templateId, IWindow* parent, WellTableColumns columns);

    // Start-up of the selection: grade box, stratum boxes, enabled states, thickness limit.
    void InitialStanardLayerSelStyle();
    void InitalComboLayerGrade();
    // Grade index of the selected grade entry; 0 without one.
    int GetCurGrade();
    // Grade index 0..4 of a grade name, -1 for none.
    int ConvetStringToInt(const std::string& name);
    void InitialStratumCombo();
    void DeleteAllItem(IComboBox* comboBox);
    void GetArrayStratum(int grade, std::vector<std::string>& list);
    void GetComboCurSelContent(IComboBox* comboBox, std::string& text);
    void UpdateControlState();
    void ChangeGridDataType();
    void ClearGridContent();
    void SetGridAllWellDepth();
    void SetGridWellStratumDepth(int row);
    void SetGridWellStratumDepthThickStyle(int row);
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
    void OnCbnSelchangeComboStratumStart();
    void OnCbnSelchangeComboStratumEnd();
    void OnCbnSelchangeComboStratumThickStart();
    void OnBnClickedButtonCalc();
    // Proposes the result name for the chosen curve type and refreshes.
    void OnCbnSelchangeComboCurve();

    // Reads the table and the settings into the facade, recomputes and repaints.
    virtual void Refresh() = 0;
    // Hands the corrections the table shows to the facade, as 标准化 would, without
    // writing anything; the facade's result histograms and statistics then preview what
    // is written.
    virtual void PreviewCorrections() {}

    int GetCurrentGrade() const { return currentGrade_; }
    const std::string& GetResultName() const { return resultName_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

    // The layer chosen in one row of the table goes to every row, with its depths.
    void OnLayerCellEdited(int row);
    bool IsFlagColumn(int column) const;
    // A click on a flag column's header sets the whole column to the opposite of row 1,
    // then refreshes.
    void OnFlagHeaderClicked(int column);

    // Roles, names, grade, curve and depth window of every well go to the facade.
    void ReadWellTable(CurveStandardSpace::CStandardFacade& facade, const std::string& curveName);

    // The checks before anything is written under the result name; false when one of
    // them stopped the standardization. existing: the name is a registered curve type.
    bool CheckResultName(bool& existing);
    // After the writing: the name joins the curve box and, when new, the curve types.
    // Wells whose curve could not be stored and a type list that could not be saved are
    // reported to the user.
    void RegisterResultName(bool existing, const std::vector<CurveStandardSpace::WriteFailure>& failures);

    IGridCtrl* WellGrid();
    const WellTableColumns& Columns() const { return columns_; }
    // The number a cell or edit text stands for; kMissingValue when it is no number.
    static double ReadNumber(const std::string& text);
    std::string SelectedText(int comboId);

    int currentGrade_ = 0;
    int selectionStyle_ = kStyleLayer;
    std::string resultName_;

private:
    // The well's picks in the current grade, or null.
    CWellStratum* WellPicks(const std::string& wellName);
    // The well's pick of the stratum in the current grade, or null.
    WELLSTRATUM* FindWellStratum(const std::string& wellName, const std::string& stratumName);
    void SetDepthCells(int row, const std::string& start, const std::string& end);

    WellTableColumns columns_;
};
