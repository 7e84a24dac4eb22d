/*
 * Turns the field advice, and a degree advice when there is one, into a single JSON document whose
 * keys keep the order they are written in. AdviceJson builds the lists for wells, key well
 * disagreements and figure scales first, then copies them into the document, and WellJson supplies
 * the entry for each well. Number and Text sit beneath both and turn a missing figure or an empty
 * verdict into null. Nothing is computed here beyond the null choices and the recommended flag,
 * and the advice is only read.
 */
#include "cli/AdviceJson.h"

#include "dialogs/AdviceView.h"
#include "host/MissingValue.h"

namespace cli {

using namespace CurveStandardSpace;
using json = nlohmann::ordered_json;

namespace {

// Figures that may be missing go through here, so that the marker for a missing value reaches the
// reader as null and not as a measurement.
json Number(double v)
{
    return IsMissingValue(v) ? json(nullptr) : json(v);
}

// The text must be a valid zero-terminated string, since its first character is read unchecked; an
// empty one becomes null.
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
    // The library makes an object of a braced list only when every entry is a pair starting with a
    // string; one entry of another shape would turn the whole list into an array. A KeyRank of 1
    // is written as 1, while 0 gives null.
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

} // namespace

json AdviceJson(const FieldAdvice& advice, const DegreeAdvice* degrees)
{
    // Starting from an explicit array makes an advice without wells give [] where a default value
    // would give null; the other lists do the same.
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
    // The lists are copied in at this point, so they must be complete before it.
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
    // Without a degree advice both keys are absent, not null.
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
        document["degrees"] = list;
        // A Recommended of 2 gives 2 here and flags the entry of degree 2 above; 0 gives null.
        document["recommended_degree"] = degrees->Recommended > 0 ? json(degrees->Recommended) : json(nullptr);
    }
    return document;
}

} // namespace cli
