#pragma once
// Filling a facade's table and refreshing it the way the dialogs do.
#include <initializer_list>

#include "engine/facade/StandardFacade.h"

namespace testfield {

struct TableRow {
    const char* well;
    int role;
};

// SetWellCount and one row per well: stratum L1, curve GR, the same window for all.
inline void FillTable(CurveStandardSpace::CStandardFacade& facade, std::initializer_list<TableRow> rows, double top,
                      double bottom)
{
    facade.SetWellCount(static_cast<int>(rows.size()));
    int i = 0;
    for (const TableRow& row : rows) {
        CurveStandardSpace::CWellCurveData& r = *facade.Records[static_cast<std::size_t>(i)];
        r.WellName = row.well;
        r.StratumName = "L1";
        r.CurveName = "GR";
        facade.SetWellRole(i, row.role);
        facade.SetTopDepth(i, top);
        facade.SetBottomDepth(i, bottom);
        ++i;
    }
}

// Read, take the computed range as the bounds, bin in count mode.
inline void Refresh(CurveStandardSpace::CStandardFacade& facade, int bins)
{
    facade.ReadData();
    facade.CalculateRange();
    facade.SetMinValue(facade.GetMinValue());
    facade.SetMaxValue(facade.GetMaxValue());
    facade.SetCountMode(1);
    facade.SetBinCount(bins);
    facade.Calculate();
}

} // namespace testfield
