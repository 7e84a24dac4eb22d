#pragma once
// Small well data stores built in code for the engine and record tests.
#include <memory>
#include <string>
#include <vector>

#include "host/wells/WellData.h"

namespace testfield {

inline constexpr double M = host::kMissingValue;

struct Curve {
    std::string name;
    std::vector<double> depths;
    std::vector<double> values;
};

// Storage that refuses every save with a reason, as a full disk would.
class FailingStorage : public host::ILogStorage {
public:
    explicit FailingStorage(std::vector<Curve> curves) : curves_(std::move(curves)) {}
    bool Load(host::CWellLog& log, std::vector<host::ProjectWarning>&, std::string&) override
    {
        for (const Curve& c : curves_) {
            host::CWellLogColumn& column = log.AddHeaderColumn(c.name, "", "");
            column.AddValue(c.depths.data(), c.values.data(), static_cast<int>(c.values.size()));
        }
        return true;
    }
    bool Save(const host::CWellLog& log, std::string& error) override
    {
        error = "logs/" + log.GetWellName() + ".las: No space left on device";
        return false;
    }
    std::string Describe() const override { return "failing"; }

private:
    std::vector<Curve> curves_;
};

inline void AddCurve(host::CWellDataManager& store, host::CWellLog& log, const Curve& c)
{
    auto* column = new host::CWellLogColumn(&store);
    column->SetName(c.name);
    column->SetType(c.name);
    column->AddValue(c.depths.data(), c.values.data(), static_cast<int>(c.values.size()));
    log.AddColumn(column);
}

// A well with a pick of "L1" in grade 1 and, when curves are given, an in-memory log.
inline host::WELLPOSITION& AddWell(host::CWellDataManager& store, const std::string& name, const std::vector<Curve>& curves,
                             double top = 0.0, double thick = 1000.0, double x = 1.0, double y = 2.0)
{
    host::WELLPOSITION& well = store.AddWell(name, x, y);
    store.AddStratumName(1, "L1");
    well.GetStratumTable(1)->Add({"L1", top, thick});
    if (!curves.empty()) {
        host::CWellLog* log = store.AddWellLog(name);
        for (const Curve& c : curves)
            AddCurve(store, *log, c);
    }
    return well;
}

// Depths 1, 2, ..., n for the given values.
inline Curve GR(std::vector<double> values)
{
    std::vector<double> depths(values.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        depths[i] = static_cast<double>(i + 1);
    return {"GR", std::move(depths), std::move(values)};
}

} // namespace testfield
