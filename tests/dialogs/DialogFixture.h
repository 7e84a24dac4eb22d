#pragma once
// Small fields built in code and the dialogs opened on them in the headless toolkit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/WellData.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"

namespace dialogtest {

using namespace ResourceId;

inline constexpr double M = kMissingValue;

struct Pick {
    std::string stratum;
    double top = M;
    double thick = M;
};

struct FieldWell {
    std::string name;
    std::vector<double> values; // GR at depths 1, 2, 3 ...; empty: the well has no log
    std::vector<Pick> picks;    // in the fixture's grade
};

// Adds a curve at depths 1, 2, 3 ... to the well's log.
inline void AddCurve(CWellDataManager& store, const std::string& well, const std::string& name,
                     const std::vector<double>& values)
{
    std::vector<double> depths(values.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        depths[i] = static_cast<double>(i + 1);
    auto* column = new CWellLogColumn(&store);
    column->SetName(name);
    column->SetType(name);
    column->AddValue(depths.data(), values.data(), static_cast<int>(depths.size()));
    CWellLog* log = store.GetWellLog(well);
    if (log == nullptr)
        log = store.AddWellLog(well);
    log->AddColumn(column);
}

// A store with the wells in order, their GR curves and their picks in one grade; the
// strata of that grade are the stratum names given, in order.
inline std::unique_ptr<CWellDataManager> MakeField(const std::vector<FieldWell>& wells,
                                                   const std::vector<std::string>& strata, int grade = 0)
{
    auto store = std::make_unique<CWellDataManager>();
    for (const std::string& stratum : strata)
        store->AddStratumName(grade, stratum);
    for (const FieldWell& fieldWell : wells) {
        WELLPOSITION& well = store->AddWell(fieldWell.name, 1.0, 2.0);
        for (const Pick& pick : fieldWell.picks)
            well.GetStratumTable(grade)->Add({pick.stratum, pick.top, pick.thick});
        if (!fieldWell.values.empty())
            AddCurve(*store, fieldWell.name, "GR", fieldWell.values);
    }
    store->GetWellLogTypeManager()->AddType("GR", "", "", "", 1);
    return store;
}

// Key wells K1, K2 and K3 whose samples pool to 10, 20, 30, 40, then the other wells given;
// every well has the pick L1 from 0 to 1000 m.
inline std::unique_ptr<CWellDataManager> KeyWellField(const std::vector<std::pair<std::string, std::vector<double>>>& others)
{
    const std::vector<Pick> layer = {{"L1", 0, 1000}};
    std::vector<FieldWell> wells = {{"K1", {10, 20}, layer}, {"K2", {30}, layer}, {"K3", {40}, layer}};
    for (const auto& [name, values] : others)
        wells.push_back({name, values, layer});
    return MakeField(wells, {"L1"});
}

inline void ExpectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected,
                             double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

// The values of a well's curve, empty when the well or the curve is missing.
inline std::vector<double> CurveValues(const std::string& well, const std::string& curve)
{
    CWellLog* log = CWellDataManager::Instance()->GetWellLog(well);
    CWellLogColumn* column = log != nullptr ? log->GetColumn(curve) : nullptr;
    if (column == nullptr || column->GetDataBuf() == nullptr)
        return {};
    return {column->GetDataBuf(), column->GetDataBuf() + column->GetCount()};
}

// The module's templates on a headless toolkit, and a store installed for the test.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() { StartCurveStdModule(chain_); }

    void Install(std::unique_ptr<CWellDataManager> store) { CWellDataManager::Install(std::move(store)); }
    ~DialogTest() override { CWellDataManager::Install(nullptr); }

    // Opens a dialog of the class on the desktop; the script plays the user.
    template <class Dialog>
    std::unique_ptr<Dialog> Open()
    {
        auto dialog = std::make_unique<Dialog>(&toolkit_.Desktop());
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& message : toolkit_.Messages())
            texts.push_back(message.text);
        return texts;
    }

    CResourceChain chain_;
    CHeadlessToolkit toolkit_{chain_};
};

inline std::vector<std::string> Column(CDialogScript& script, int column)
{
    IGridCtrl& grid = script.Grid(kGridWell);
    std::vector<std::string> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        texts.push_back(grid.GetItemText(row, column));
    return texts;
}

inline void Flag(CDialogScript& script, int row, int column)
{
    script.EditCell(kGridWell, row, column, "TRUE");
}

} // namespace dialogtest
