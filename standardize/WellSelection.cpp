/*
 * Turns stratum picks and log extents into depth windows, puts the chosen wells into the facade's
 * records and explains why a well cannot be used. The window functions return texts, where an
 * empty one is an unknown end; ChoiceWithWindow parses them, and ApplySelection hands a missing
 * end on as kMissingValue. WellReasons judges the same selection from the general to the
 * particular: layer, window, log, curve, then the samples read. The first problem found is the one
 * reported.
 */
#include "standardize/WellSelection.h"

#include <algorithm>

#include "engine/Common.h"
#include "engine/facade/StandardFacade.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

constexpr int kDepthDigits = 6;

std::string DepthText(double depth)
{
    return IsMissingDepth(depth) ? std::string() : FormatValue(depth, kDepthDigits);
}

} // namespace

// A null from any step is passed on: no position table, no position for the well, or no stratum
// table for the grade. Callers must test the result.
CWellStratum* WellPicks(CWellDataManager& store, const std::string& well, int grade)
{
    CWellPosition* wells = store.GetWellPosition();
    WELLPOSITION* position = wells != nullptr ? wells->GetData(well) : nullptr;
    return position != nullptr ? position->GetStratumTable(grade) : nullptr;
}

WELLSTRATUM* FindWellStratum(CWellDataManager& store, const std::string& well, const std::string& stratum,
                             int grade)
{
    CWellStratum* picks = WellPicks(store, well, grade);
    return picks != nullptr ? picks->GetDataByName(stratum) : nullptr;
}

// Both ends or neither: a top of 1200 with a thickness of 35.5 gives 1200 to 1235.5, while a pick
// lacking either number gives an empty window.
WindowText LayerWindow(CWellDataManager& store, const std::string& well, const std::string& stratum, int grade)
{
    const WELLSTRATUM* pick = FindWellStratum(store, well, stratum, grade);
    if (pick == nullptr || IsMissingValue(pick->Depth) || IsMissingValue(pick->Thick))
        return {};
    return {FormatValue(pick->Depth, kDepthDigits), FormatValue(pick->Depth + pick->Thick, kDepthDigits)};
}

// Neighbours are taken in table order, not sorted by depth. With A at 1000 and 20 thick, B without
// a top and C at 1050, B gets 1050; if C had no top either, B would get 1020, the base of A. The
// stratum itself must be in the table, or the result is kMissingValue.
double AdjustedStratumTop(CWellDataManager& store, const std::string& well, const std::string& stratum, int grade)
{
    CWellStratum* picks = WellPicks(store, well, grade);
    const WELLSTRATUM* pick = picks != nullptr ? picks->GetDataByName(stratum) : nullptr;
    if (pick == nullptr)
        return kMissingValue;
    if (!IsMissingDepth(pick->Depth))
        return pick->Depth;
    // The lookup by name gave only the pick; its position is needed to walk to its neighbours.
    const int k = picks->FindData(stratum);
    if (k < 0)
        return kMissingValue;
    // The top of the first later pick that has one, else the base of the nearest earlier
    // pick that has both top and thickness.
    for (int j = k; j < picks->GetCount(); ++j) {
        const WELLSTRATUM* later = picks->GetDataByIndex(j);
        if (later != nullptr && !IsMissingDepth(later->Depth))
            return later->Depth;
    }
    for (int j = k; j >= 0; --j) {
        const WELLSTRATUM* earlier = picks->GetDataByIndex(j);
        if (earlier != nullptr && !IsMissingDepth(earlier->Depth) && !IsMissingDepth(earlier->Thick))
            return earlier->Depth + earlier->Thick;
    }
    return kMissingValue;
}

WindowText RangeWindow(CWellDataManager& store, const std::string& well, const std::string& from,
                       const std::string& to, int grade)
{
    WindowText window;
    window.top = DepthText(AdjustedStratumTop(store, well, from, grade));
    const WELLSTRATUM* last = FindWellStratum(store, well, to, grade);
    if (last != nullptr && !IsMissingDepth(last->Depth)) {
        // A pick without thickness has no base: the end stays empty.
        if (!IsMissingDepth(last->Thick))
            window.bottom = DepthText(last->Depth + last->Thick);
    } else {
        // Without a top of its own, the last stratum is taken to end where the next pick with a
        // top begins, or else at the base of the nearest earlier complete pick. A stratum that is
        // not in the table leaves the end empty.
        window.bottom = DepthText(AdjustedStratumTop(store, well, to, grade));
    }
    return window;
}

// With the base stratum's top at 1200, a thickness of 10 gives 1200 to 1210 and one of -10 gives
// 1190 to 1200. No value at all means the well lacks the stratum; a stratum without a top gives a
// window with both texts empty.
std::optional<WindowText> ThicknessWindow(CWellDataManager& store, const std::string& well, const std::string& base,
                                          double thickness, int grade)
{
    const WELLSTRATUM* pick = FindWellStratum(store, well, base, grade);
    if (pick == nullptr)
        return std::nullopt;
    const std::string topText = DepthText(pick->Depth);
    const std::string sumText =
        !IsMissingDepth(pick->Depth) && !IsMissingDepth(thickness) ? DepthText(pick->Depth + thickness) : "";
    // A negative thickness reaches upward from the top of the base stratum.
    if (thickness >= 0.0)
        return WindowText{topText, sumText};
    return WindowText{sumText, topText};
}

WindowText LoggedWindow(CWellDataManager& store, const std::string& well)
{
    CWellLog* log = store.GetWellLog(well);
    // Asked before the column is fetched, so that data already loaded for someone else is not
    // released at the end.
    const bool wasLoaded = log != nullptr && log->IsLoaded();
    CWellLogColumn* column = log != nullptr && log->GetColumnCount() > 0
                                 ? log->GetColumn(log->GetColumnByIndex(0)->GetName())
                                 : nullptr;
    const double* depths = column != nullptr ? column->GetDepthBuf() : nullptr;
    WindowText window;
    if (depths != nullptr && column->GetCount() > 0) {
        // The extremes are searched for rather than read from the two ends, so a log recorded from
        // the bottom up gives the same range. The factor brings the log's depths to the project's
        // unit.
        const auto [shallowest, deepest] = std::minmax_element(depths, depths + column->GetCount());
        window = {DepthText(*shallowest * log->GetDepthToProject()), DepthText(*deepest * log->GetDepthToProject())};
    }
    // This has to follow the last use of depths, which points into the column's data; the window
    // holds its own texts.
    if (log != nullptr && !wasLoaded)
        log->ReleaseData(); // only the range was wanted
    return window;
}

// An end whose text is not a number stays without a value, which WindowProblemAt later reports as
// a missing window.
WellChoice ChoiceWithWindow(std::string well, int role, std::string stratum, const WindowText& window)
{
    return {std::move(well), role, std::move(stratum), TryParseDouble(window.top), TryParseDouble(window.bottom)};
}

// Choices and records are paired by index, and what exceeds the shorter list is left alone.
void ApplySelection(const WellSelection& selection, CStandardFacade& facade)
{
    for (std::size_t i = 0; i < selection.wells.size() && i < facade.Records.size(); ++i) {
        const WellChoice& choice = selection.wells[i];
        const int well = static_cast<int>(i);
        CWellCurveData& record = *facade.Records[i];
        record.WellName = choice.name;
        // Each well is first set to unused, so one dropped from the selection does not keep the
        // role of an earlier run. The return to the loop below then leaves its other fields
        // untouched.
        facade.SetWellRole(well, kRoleUnused);
        if (choice.role != kRoleKeyWell && choice.role != kRoleCorrected)
            continue;
        facade.SetWellRole(well, choice.role);
        record.StratumGrade = selection.grade;
        record.StratumName = choice.stratum;
        record.WholeLog = selection.wholeLog;
        record.CurveName = selection.curve;
        facade.SetTopDepth(well, choice.top.value_or(kMissingValue));
        facade.SetBottomDepth(well, choice.bottom.value_or(kMissingValue));
    }
}

// Without a facade the tests end after the curve lookup, so an empty reason then says nothing
// about the samples.
WellReasons::WellReasons(CWellDataManager& store, const WellSelection& selection, const CStandardFacade* facade)
    : store_(store), selection_(selection), facade_(facade)
{
}

// The stratum must be named and present in the well's picks for the grade. A pick without a depth
// still counts here; the missing window is a separate reason.
bool WellReasons::HasStandardLayer(int well) const
{
    if (well < 0 || static_cast<std::size_t>(well) >= selection_.wells.size())
        return false;
    if (selection_.wholeLog)
        return true; // the window needs no stratum
    const WellChoice& choice = selection_.wells[static_cast<std::size_t>(well)];
    return !choice.stratum.empty() && FindWellStratum(store_, choice.name, choice.stratum, selection_.grade) != nullptr;
}

// The two indexes are separate: well counts in the selection, recordIndex in the facade's records.
// The order of the tests matters, since the ends may be dereferenced only after both are known to
// exist.
std::string WellReasons::WindowProblemAt(int well, int recordIndex) const
{
    if (!HasStandardLayer(well))
        return MessageText(MessageId::ReasonNoStandardLayer);
    const WellChoice& choice = selection_.wells[static_cast<std::size_t>(well)];
    if (!choice.top || !choice.bottom)
        return MessageText(MessageId::ReasonNoWindow);
    // Equal ends are allowed: a window from 1200 to 1200 goes on to the data tests and needs a
    // sample at exactly that depth.
    if (*choice.top > *choice.bottom)
        return MessageText(MessageId::ReasonReversedWindow);
    return DataProblemAt(well, recordIndex, *choice.top, *choice.bottom);
}

// An empty result means that no problem was found or that nothing can be said, as with an index
// out of range or a record that does not match the choice.
std::string WellReasons::DataProblemAt(int well, int recordIndex, double top, double bottom) const
{
    if (well < 0 || static_cast<std::size_t>(well) >= selection_.wells.size())
        return {};
    const std::string& name = selection_.wells[static_cast<std::size_t>(well)].name;
    const std::string& curve = selection_.curve;
    const CWellLog* log = store_.GetWellLog(name);
    if (log == nullptr)
        return MessageText(MessageId::ReasonNoLog);
    if (log->GetColumnCount() == 0)
        return MessageText(MessageId::ReasonNoCurveAtAll, {curve});
    // The lookup takes the store's aliases into account, so a curve present under another accepted
    // name is not reported as missing.
    if (TypeCurveCandidates(*log, curve, store_.GetCurveAliases()).empty()) {
        constexpr int kNamesShown = 12;
        std::string names;
        // The message names the curves the log does have, cut after twelve: with 13 curves, twelve
        // names and an ellipsis appear.
        for (int c = 0; c < log->GetColumnCount() && c < kNamesShown; ++c)
            names += (c == 0 ? "" : ", ") + log->GetColumnByIndex(c)->GetName();
        if (log->GetColumnCount() > kNamesShown)
            names += ", …";
        return MessageText(MessageId::ReasonNoCurve, {curve, names});
    }
    if (facade_ == nullptr || recordIndex < 0 || recordIndex >= facade_->WellCount)
        return {};
    const CWellCurveData& record = *facade_->Records[static_cast<std::size_t>(recordIndex)];
    // Judging a record that belongs to another well or was not read would blame this choice for
    // someone else's data.
    if (record.WellName != name || record.Role < 0 || record.SourceNames.empty())
        return {}; // not read for this choice
    if (!record.UnitProblem.empty())
        return record.UnitProblem;
    if (record.CurveSampleCount == 0)
        return MessageText(MessageId::ReasonNoCurveData);
    // The record may hold only the window's samples; it still knows the whole curve's extent.
    const double* shallowest = &record.ShallowestDepth;
    const double* deepest = &record.DeepestDepth;
    const std::string unit = store_.GetDepthUnitName();
    // The figures in these reasons are in the project's unit; the note tells the user why they
    // differ from the log's own when its depths were scaled.
    const auto converted = [&](std::string reason) {
        if (record.DepthScale != 1.0 && !log->GetDepthUnit().empty())
            reason += "（" + MessageText(MessageId::ReasonDepthConverted, {log->GetDepthUnit()}) + "）";
        return reason;
    };
    // Touching the extent is enough to pass: for a curve from 1000 to 1500, a window of 1500 to
    // 1520 goes on to the next test, while 1501 to 1520 is outside.
    if (bottom < *shallowest || top > *deepest)
        return converted(MessageText(MessageId::ReasonWindowOutsideLog,
                                     {DepthText(top), DepthText(bottom), unit, FormatValue(*shallowest, 2),
                                      FormatValue(*deepest, 2)}));
    // A window within the extent can still fall into a gap between samples. Both ends belong to
    // the window.
    const bool any = std::any_of(record.Depths.begin(), record.Depths.end(),
                                 [&](double d) { return top <= d && d <= bottom; });
    if (!any)
        return converted(MessageText(MessageId::ReasonNoValuesInWindow,
                                     {DepthText(top), DepthText(bottom), unit, record.SourceNames}));
    return {};
}

// Falls back to the general message when the window and data tests find nothing, so that a well
// without a correction is still given a reason.
std::string WellReasons::MissingCorrectionReason(int well) const
{
    std::string problem = WindowProblem(well);
    return problem.empty() ? MessageText(MessageId::ReasonNoCorrection) : problem;
}

// Gives one line for each key well with a problem, ended by a line break; an empty text means that
// no problem was found.
std::string WellReasons::KeyWellProblems() const
{
    std::string lines;
    for (std::size_t i = 0; i < selection_.wells.size(); ++i) {
        if (selection_.wells[i].role != kRoleKeyWell)
            continue;
        if (const std::string problem = WindowProblem(static_cast<int>(i)); !problem.empty())
            lines += MessageText(MessageId::KeyWellCannotServe, {selection_.wells[i].name, problem}) + "\n";
    }
    return lines;
}

} // namespace CurveStandardSpace
