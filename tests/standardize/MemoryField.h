#pragma once
// Small fields built in memory: wells with a GR curve at depths 1, 2, 3 ... and picks in one grade.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/wells/WellData.h"

namespace fieldfixture {

inline constexpr double M = host::kMissingValue;

struct Pick {
    std::string stratum;
    double top = M;
    double thick = M;
};

struct FieldWell {
    std::string name;
    std::vector<double> values; // GR at depths 1, 2, 3 ...; empty: the well has no log
    std::vector<Pick> picks;    // in the fixture's grade
    double x = 1.0;             // the well's map position
    double y = 2.0;
};

// Adds a curve at depths 1, 2, 3 ... to the well's log.
inline void AddCurve(host::CWellDataManager& store, const std::string& well, const std::string& name,
                     const std::vector<double>& values)
{
    std::vector<double> depths(values.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        depths[i] = static_cast<double>(i + 1);
    auto* column = new host::CWellLogColumn(&store);
    column->SetName(name);
    column->SetType(name);
    column->AddValue(depths.data(), values.data(), static_cast<int>(depths.size()));
    host::CWellLog* log = store.GetWellLog(well);
    if (log == nullptr)
        log = store.AddWellLog(well);
    log->AddColumn(column);
}

// A store with the wells in order, their GR curves and their picks in one grade; the
// strata of that grade are the stratum names given, in order.
inline std::unique_ptr<host::CWellDataManager> MakeField(const std::vector<FieldWell>& wells,
                                                   const std::vector<std::string>& strata, int grade = 0)
{
    auto store = std::make_unique<host::CWellDataManager>();
    for (const std::string& stratum : strata)
        store->AddStratumName(grade, stratum);
    for (const FieldWell& fieldWell : wells) {
        host::WELLPOSITION& well = store->AddWell(fieldWell.name, fieldWell.x, fieldWell.y);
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
inline std::unique_ptr<host::CWellDataManager> KeyWellField(const std::vector<std::pair<std::string, std::vector<double>>>& others)
{
    const std::vector<Pick> layer = {{"L1", 0, 1000}};
    std::vector<FieldWell> wells = {{"K1", {10, 20}, layer}, {"K2", {30}, layer}, {"K3", {40}, layer}};
    for (const auto& [name, values] : others)
        wells.push_back({name, values, layer});
    return MakeField(wells, {"L1"});
}

} // namespace fieldfixture
