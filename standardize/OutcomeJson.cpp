#include "standardize/OutcomeJson.h"

#include <nlohmann/json.hpp>

#include "standardize/FieldStandardization.h"

namespace CurveStandardSpace {

namespace {

using json = nlohmann::ordered_json;

json Number(const std::optional<double>& value)
{
    return value ? json(*value) : json(nullptr);
}

json Number(double value)
{
    return IsMissingValue(value) ? json(nullptr) : json(value);
}

json StatisticsJson(const SampleStatistics& s)
{
    return json{{"n", s.N},          {"mean", Number(s.Mean)}, {"std", Number(s.Std)},
                {"p10", Number(s.P10)}, {"p50", Number(s.P50)},  {"p90", Number(s.P90)}};
}

// Every used well's statistics before and after, and the spread of their medians.
json QcJson(const FieldQc& qc)
{
    json wells = json::array();
    for (const WellQc& well : qc.Wells)
        wells.push_back({{"name", well.Name}, {"before", StatisticsJson(well.Before)}, {"after", StatisticsJson(well.After)}});
    return {{"wells", wells}, {"spread", {{"before", Number(qc.SpreadBefore)}, {"after", Number(qc.SpreadAfter)}}}};
}

} // namespace

std::string OutcomeRoleName(const std::string& method, int role)
{
    if (method == "trend")
        return role >= 0 ? "selected" : "";
    if (role == kRoleKeyWell)
        return "key";
    return role == kRoleCorrected ? "corrected" : "";
}

std::vector<std::string> OutcomeValueNames(const std::string& method)
{
    if (method == "trend")
        return {"value"};
    return AnalysisValueNames(method);
}

std::string OutcomeJsonText(const OutcomeDocument& document)
{
    json wells = json::array();
    for (const OutcomeWell& shown : document.wells) {
        json well = {{"name", shown.name},
                     {"role", shown.role.empty() ? json(nullptr) : json(shown.role)},
                     {"top", Number(shown.top)},
                     {"bottom", Number(shown.bottom)}};
        for (const auto& [key, value] : shown.values)
            well[key] = Number(value);
        well["written"] = shown.written;
        wells.push_back(std::move(well));
    }
    const json text = {{"method", document.method}, {"curve", document.curve}, {"result", document.result},
                       {"wells", wells},            {"fit", Number(document.fit)}, {"r2", Number(document.r2)},
                       {"qc", QcJson(document.qc)}};
    return text.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

} // namespace CurveStandardSpace
