/*
 * Turns a filled OutcomeDocument into JSON text. OutcomeJsonText is the entry point: it builds the
 * well list itself and takes the statistics and the decision aids from QcJson and AdviceJson,
 * which assemble theirs from smaller helpers. The Number and Text helpers turn an absent figure or
 * an empty text into null, so a key stays present when its value is not known. OutcomeRoleName and
 * OutcomeValueNames supply the role and value names a caller puts into the document.
 */
#include "standardize/OutcomeJson.h"

#include <nlohmann/json.hpp>

#include "standardize/AnalysisAdvice.h"
#include "standardize/FieldStandardization.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

using json = nlohmann::ordered_json;

// Null stands for an empty optional only; a held value goes out unchanged, without the
// missing-value test of the overload for plain doubles.
json Number(const std::optional<double>& value)
{
    return value ? json(*value) : json(nullptr);
}

// The missing-value marker is an ordinary number to a JSON reader, so it has to become null here
// or it would be taken for a measurement.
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
    // Started as an array because a default json value is null: a field without used wells then
    // prints an empty list. The other lists here start the same way.
    json wells = json::array();
    for (const WellQc& well : qc.Wells)
        wells.push_back({{"name", well.Name}, {"before", StatisticsJson(well.Before)}, {"after", StatisticsJson(well.After)}});
    return {{"wells", wells}, {"spread", {{"before", Number(qc.SpreadBefore)}, {"after", Number(qc.SpreadAfter)}}}};
}

// Reads the first character at once, so the pointer must not be null; an empty string is the way
// to say there is no text.
json Text(const char* text)
{
    return *text == '\0' ? json(nullptr) : json(text);
}

json WellJson(const WellAdvice& well)
{
    json figures = json::array();
    for (const FigureAdvice& f : well.Figures)
        figures.push_back({{"name", f.Name},
                           {"value", Number(f.Value)},
                           {"field", Number(f.Field)},
                           {"neighbours", Number(f.Neighbour)},
                           {"after_value", Number(f.AfterValue)},
                           {"after_field", Number(f.AfterField)},
                           {"after_neighbours", Number(f.AfterNeighbour)}});
    // The library makes an object of a braced list when every element is a pair that starts with a
    // string, and an array otherwise. Each entry must therefore stay a key and value pair,
    // including those nested under key_criteria. A KeyRank of 0 or less means no rank and prints
    // null.
    return {{"name", well.Name},
            {"key_well", well.KeyWell},
            {"samples", well.Samples},
            {"figures", figures},
            {"deviation", Number(well.Deviation)},
            {"neighbour_deviation", Number(well.NeighbourDeviation)},
            {"decisive", Number(well.Decisive)},
            {"verdict", Text(VerdictText(well.Before))},
            {"after_deviation", Number(well.AfterDeviation)},
            {"after_neighbour_deviation", Number(well.AfterNeighbourDeviation)},
            {"after_decisive", Number(well.AfterDecisive)},
            {"after_verdict", Text(VerdictText(well.After))},
            {"peak_not_unique", well.PeakNotUnique},
            {"too_few_samples", well.TooFewSamples},
            {"key_candidate_rank", well.KeyRank > 0 ? json(well.KeyRank) : json(nullptr)},
            {"key_criteria",
             {{"complete_window", well.Key.CompleteWindow},
              {"enough_samples", well.Key.EnoughSamples},
              {"small_deviation", well.Key.SmallDeviation},
              {"clear_peak", well.Key.ClearPeak},
              {"spread_like_field", well.Key.SpreadLikeField}}}};
}

// The decision aids: "degrees" and "recommended_degree" only with a degree advice (the trend).
json AdviceJson(const FieldAdvice& advice, const DegreeAdvice* degrees)
{
    json wells = json::array();
    for (const WellAdvice& well : advice.Wells)
        wells.push_back(WellJson(well));
    json disagreements = json::array();
    for (const KeyWellDisagreement& d : advice.Disagreements)
        disagreements.push_back({{"first", d.First},
                                 {"second", d.Second},
                                 {"figure", d.Figure},
                                 {"apart", d.Apart},
                                 {"pooled_spread_ratio", Number(d.PooledSpreadRatio)}});
    json scales = json::array();
    for (const FigureScale& scale : advice.Scales)
        scales.push_back({{"name", scale.Name},
                          {"median", Number(scale.Median)},
                          {"scale", Number(scale.Scale)},
                          {"neighbour_scale", Number(scale.NeighbourScale)}});
    const AdviceSettings& settings = advice.Settings;
    // The settings go out beside the results they produced, so a reader can judge a verdict
    // without knowing the limits used.
    json document = {{"settings",
                      {{"min_samples", settings.MinSamples},
                       {"neighbours", settings.Neighbours},
                       {"suggest_beyond", settings.SuggestBeyond},
                       {"maybe_beyond", settings.MaybeBeyond},
                       {"key_wells_apart", settings.KeyWellsApart}}},
                     {"figures", scales},
                     {"wells", wells},
                     {"suggested_corrected", advice.SuggestedCorrected()},
                     {"key_well_candidates", advice.KeyWellCandidates()},
                     {"key_wells_disagree", disagreements},
                     {"key_peak_not_unique", advice.KeyPeakNotUnique},
                     {"without_neighbours", advice.WithoutNeighbours},
                     {"notes", AdviceNotes(advice)}};
    if (degrees != nullptr) {
        json list = json::array();
        for (const DegreeFigures& f : degrees->Degrees)
            list.push_back({{"degree", f.Degree},
                            {"terms", f.Terms},
                            {"leave_one_out", Number(f.LeaveOneOut)},
                            {"leave_one_out_error", Number(f.LeaveOneOutError)},
                            {"fit", Number(f.Fit)},
                            {"r2", Number(f.RSquared)},
                            {"p_value", Number(f.PValue)},
                            {"recommended", f.Degree == degrees->Recommended}});
        // Added after the fixed keys, so both come last in the object. Without a degree advice the
        // keys are absent altogether, whereas a degree advice that recommends none, with
        // Recommended at 0, gives a null recommended_degree.
        document["degrees"] = list;
        document["recommended_degree"] = degrees->Recommended > 0 ? json(degrees->Recommended) : json(nullptr);
    }
    return document;
}

} // namespace

std::string OutcomeRoleName(const std::string& method, int role)
{
    // The trend has no key wells, so any role from 0 up reads as selected. For the other methods a
    // role that is neither key nor corrected gives an empty name, which OutcomeJsonText prints as
    // null.
    if (method == "trend")
        return role >= 0 ? "selected" : "";
    if (role == kRoleKeyWell)
        return "key";
    return role == kRoleCorrected ? "corrected" : "";
}

std::vector<std::string> OutcomeValueNames(const std::string& method)
{
    // Only the trend differs from AnalysisValueNames, which also names its feature; a caller
    // pairing these names with WellAnalysis::values must allow for that shift.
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
        // The method's numbers become keys of the well itself, between bottom and written: the
        // two-point method adds low and high. Assigning by key means a name given twice keeps its
        // last value, and one equal to a fixed key such as top would overwrite it.
        for (const auto& [key, value] : shown.values)
            well[key] = Number(value);
        well["written"] = shown.written;
        wells.push_back(std::move(well));
    }
    // The ordered json type keeps keys in the order written here, so reordering these entries
    // changes the printed text. The degrees pointer looks into the document and is used only
    // during this call.
    const json text = {{"method", document.method}, {"curve", document.curve}, {"result", document.result},
                       {"wells", wells},            {"fit", Number(document.fit)}, {"r2", Number(document.r2)},
                       {"qc", QcJson(document.qc)},
                       {"advice", AdviceJson(document.advice, document.degrees ? &*document.degrees : nullptr)}};
    // Indents by two spaces and leaves Chinese text as UTF-8 instead of escaping it. The replace
    // handler puts a substitute character where bytes are not valid UTF-8, for instance in a well
    // name; the default handler would throw and lose the whole text.
    return text.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

} // namespace CurveStandardSpace
