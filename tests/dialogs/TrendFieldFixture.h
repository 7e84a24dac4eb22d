#pragma once
// Wells at distinct map positions for the trend surface dialog, and the dialog opened on them.
#include "DialogFixture.h"

#include "dialogs/StandardTrendSurfaceDlg.h"

namespace dialogtest {

struct PlacedWell {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    std::vector<double> values; // GR at depths 1, 2, 3 ...
};

// Every well has the stratum S1 over depths 0..1000 in grade 0.
inline std::unique_ptr<host::CWellDataManager> MakePlacedField(const std::vector<PlacedWell>& wells)
{
    auto store = std::make_unique<host::CWellDataManager>();
    store->AddStratumName(0, "S1");
    for (const PlacedWell& placed : wells) {
        store->AddWell(placed.name, placed.x, placed.y).GetStratumTable(0)->Add({"S1", 0.0, 1000.0});
        AddCurve(*store, placed.name, "GR", placed.values);
    }
    store->GetWellLogTypeManager()->AddType("GR", "", "", "", 1);
    return store;
}

// Six wells whose window means (11, 21, 16, 41, 13, 34) lie on no plane; no conic
// passes through all six positions, so degree 2 fits them exactly.
inline std::vector<PlacedWell> SixWells()
{
    return {
        {"A", 0, 0, {10, 11, 12}},      {"B", 100, 0, {20, 21, 22}},  {"C", 0, 100, {15, 16, 17}},
        {"D", 100, 100, {40, 41, 42}},  {"E", 50, 50, {12, 13, 14}},  {"F", 30, 60, {33, 34, 35}},
    };
}

class TrendDialogTest : public DialogTest {
protected:
    void OpenOn(const std::vector<PlacedWell>& wells)
    {
        Install(MakePlacedField(wells));
        dialog_ = Open<CStandardTrendSurfaceDlg>();
    }

    host::CDialogScript Script() { return host::CDialogScript::Of(*dialog_); }
    CurveStandardSpace::CTrendSurfaceCalculator& Trend() { return *dialog_->Facade()->MethodManager; }

    // Layer S1 for every well, the mean as the characteristic value.
    void SelectLayerAndMean()
    {
        auto script = Script();
        script.EditCell(kGridWell, 1, CStandardTrendSurfaceDlg::kLayerColumn, "S1");
        script.PickRadio(kRadioValueMean);
    }

    std::unique_ptr<CStandardTrendSurfaceDlg> dialog_;
};

} // namespace dialogtest
