#pragma once
// The steps a dialog test takes on the demo field as the command line's options would:
// GR over 标准层 + 18 m of grade 一级, key well W1 and every other well corrected.
#include "host/ui/DialogScript.h"
#include "resources/ResourceIds.h"

namespace dialogtest {

inline void ChooseGrOverTheMarker(host::CDialogScript& script)
{
    using namespace ResourceId;
    script.SelectEntry(kComboCurve, "GR");
    script.SelectEntry(kComboLayerGrade, "一级");
    script.PickRadio(kRadioStratumThickStyle);
    script.SelectEntry(kComboStratumThickStart, "标准层");
    script.TypeText(kEditThick, "18");
    script.Click(kButtonCalc);
}

inline void FlagTheFirstAsKeyAndTheRestCorrected(host::CDialogScript& script)
{
    using namespace ResourceId;
    std::vector<host::CDialogScript::CellEdit> edits = {{1, 2, host::kGridTrue}};
    for (int row = 2; row < script.Grid(kGridWell).GetRowCount(); ++row)
        edits.push_back({row, 3, host::kGridTrue});
    script.EditCells(kGridWell, edits);
}

} // namespace dialogtest
