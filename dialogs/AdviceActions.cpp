// What the dialogs do on the advice's behalf.
#include "standardize/ReportAdvice.h"
#include "dialogs/KeyWellLayerDlg.h"
#include "host/ui/Controls.h"

#include <set>

using namespace host;

using namespace CurveStandardSpace;

void CKeyWellLayerDlg::OnBnClickedSuggestedCorrected()
{
    IGridCtrl* grid = WellGrid();
    CStandardFacade* facade = QcFacade();
    const int column = Columns().CorrectedFlag;
    if (grid == nullptr || facade == nullptr || column < 0)
        return;
    // The advice on the table as it stands, corrections included.
    Refresh();
    PreviewCorrections();
    const FieldAdvice advice = FacadeAdvice(*facade);
    const std::vector<std::string> suggested = advice.SuggestedCorrected();
    const std::set<std::string> correct(suggested.begin(), suggested.end());
    std::set<std::string> advised;
    for (const WellAdvice& well : advice.Wells)
        if (!well.KeyWell)
            advised.insert(well.Name);
    bool changed = false;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        const std::string name = grid->GetItemText(row, 0);
        // Key wells and wells the run does not use have no say in the advice.
        if (advised.count(name) == 0)
            continue;
        const char* flag = correct.count(name) != 0 ? kGridTrue : kGridFalse;
        if (grid->GetItemText(row, column) == flag)
            continue;
        grid->SetItemText(row, column, flag);
        OnFlagCellEdited(row, column);
        changed = true;
    }
    if (!changed)
        return;
    grid->Invalidate();
    Refresh();
}
