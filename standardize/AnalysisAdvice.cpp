/*
 * Turns the state a method's facade holds into input for the advice functions, and the resulting
 * advice into message lines. FacadeAdvice picks the used wells, summarizes each on the worker pool
 * and passes the summaries to AdviseWells; TrendDegreeAdvice gathers the points of the trend fit
 * for AdviseDegrees. The facade is only read, so its records, windows and corrections must be in
 * place before the call. AdviceNotes and KeyWellDisagreementWarning share one wording for key
 * wells that disagree.
 */
#include "standardize/AnalysisAdvice.h"

#include <algorithm>

#include "engine/TwoPointWellCalculator.h"
#include "engine/facade/StandardMeanVariance.h"
#include "engine/facade/StandardTrendSurface.h"
#include "engine/facade/StandardTwoPoint.h"
#include "host/TextConvert.h"
#include "host/WorkPool.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectSettings.h"
#include "host/wells/WellData.h"
#include "trend/TrendSurfaceCalculator.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// The separator depends on the text so far, not on the position, so empty parts at the front leave
// no separator behind.
std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The method is told by the facade's dynamic type; a facade of another type keeps the default
// method. The percentiles are read from calculator 0 alone and keep their defaults when there is
// none.
AdviceSettings SettingsOf(const CStandardFacade& facade)
{
    AdviceSettings settings;
    if (const auto* twoPoint = dynamic_cast<const CStandardTwoPoint*>(&facade)) {
        settings.Method = AdviceMethod::TwoPoint;
        const CWellCalculator* any = twoPoint->MethodManager ? twoPoint->MethodManager->GetCalculator(0) : nullptr;
        if (const auto* calculator = dynamic_cast<const CTwoPointWellCalculator*>(any)) {
            settings.LowPercent = calculator->LowPercent();
            settings.HighPercent = calculator->HighPercent();
        }
    } else if (dynamic_cast<const CStandardMeanVariance*>(&facade) != nullptr) {
        settings.Method = AdviceMethod::MeanVariance;
    } else if (dynamic_cast<const CStandardTrendSurface*>(&facade) != nullptr) {
        settings.Method = AdviceMethod::TrendSurface;
    }
    return settings;
}

// The bins every used well's histogram has: the common bounds, and the step and count of
// a calculator that has bins.
BinLayout BinsOf(const CStandardFacade& facade)
{
    // Step 0.0 and count 0 stand until a used well with bins is found, so a facade without
    // histograms yields a layout without bins.
    BinLayout layout{facade.GetMinValue(), 0.0, 0, facade.GetMinValue(), facade.GetMaxValue()};
    for (int i = 0; facade.HistogramManager && i < facade.WellCount; ++i) {
        const auto* c = dynamic_cast<const CHistogramWellCalculator*>(facade.HistogramManager->GetCalculator(i));
        if (c != nullptr && c->GetRole() >= 0 && !c->Bins().empty()) {
            layout.Step = c->Step();
            layout.Count = static_cast<int>(c->Bins().size());
            break;
        }
    }
    return layout;
}

// A window set, not reversed, and inside the depths the log has values at.
bool IsCompleteWindow(const CWellCurveData& record, double top, double bottom)
{
    // Fewer than two depths are refused here because the spacing below divides by the number of
    // depths less one.
    if (IsMissingValue(top) || IsMissingValue(bottom) || top > bottom || record.Depths.size() < 2)
        return false;
    const auto [lowest, highest] = std::minmax_element(record.Depths.begin(), record.Depths.end());
    // One sample spacing's slack: a window from a pick rarely falls on a sample.
    const double spacing = (*highest - *lowest) / static_cast<double>(record.Depths.size() - 1);
    // With 101 depths from 1000 to 1010 the spacing is 0.1: a window top of 999.95 still counts as
    // covered, one of 999.8 does not.
    return *lowest <= top + spacing && *highest >= bottom - spacing;
}

std::string DisagreementText(const KeyWellDisagreement& d)
{
    std::string text =
        MessageText(MessageId::AdviceKeyWellsDisagree, {d.First, d.Second, d.Figure, PlainNumberText(d.Apart, 3)});
    if (!IsMissingValue(d.PooledSpreadRatio))
        text += MessageText(MessageId::AdvicePooledSpread, {PlainNumberText(d.PooledSpreadRatio, 3)});
    return text;
}

} // namespace

FieldAdvice FacadeAdvice(const CStandardFacade& facade)
{
    AdviceSettings settings = SettingsOf(facade);
    // Without a store or an open project folder the default of MinSamples stands.
    if (const CWellDataManager* store = CWellDataManager::Instance(); store != nullptr && !store->GetProjectFolder().empty())
        settings.MinSamples = static_cast<long long>(ReadProjectSettings(store->GetProjectFolder()).adviceMinSamples);
    const BinLayout bins = BinsOf(facade);
    std::vector<int> used;
    // A well needs both a role of zero or above and a calculator to get into the list, so the pool
    // work below can use the calculator without testing it again.
    for (int i = 0; facade.HistogramManager && i < facade.WellCount; ++i)
        if (facade.Records[static_cast<std::size_t>(i)]->Role >= 0 && facade.HistogramManager->GetCalculator(i) != nullptr)
            used.push_back(i);
    // Each well's window is sorted and summarized on its own, and dropped: what the field
    // keeps is a few numbers a well.
    std::vector<WellSummary> wells(used.size());
    // Each task writes its own element k of a vector sized beforehand. No two tasks share an
    // element, and the summaries keep the order of the wells whatever order the tasks finish in.
    ForEachOnPool(static_cast<int>(used.size()), [&](int k) {
        const int i = used[static_cast<std::size_t>(k)];
        const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
        const CWellCalculator* window = facade.HistogramManager->GetCalculator(i);
        AdviceWellInput well;
        well.Name = record.WellName;
        well.KeyWell = record.Role == kRoleKeyWell;
        well.X = record.X;
        well.Y = record.Y;
        // Values and Depths may differ in length; only the samples that have both are passed on.
        const std::size_t n = std::min(record.Values.size(), record.Depths.size());
        well.Window = WindowValues(record.Depths.data(), record.Values.data(), n, window->TopDepth(),
                                   window->BottomDepth(), {});
        // Corrected runs parallel to Window, one entry for each window value. A well whose map is
        // empty keeps Corrected empty.
        if (const ResultValueMap map = facade.ResultMap(i)) {
            well.HasResult = true;
            // As the statistics and the result curve have them: rounded as the file stores them.
            for (double v : well.Window)
                well.Corrected.push_back(RoundToSignificantDigits(map(v)));
        }
        well.CompleteWindow = IsCompleteWindow(record, window->TopDepth(), window->BottomDepth());
        well.Bins = bins;
        wells[static_cast<std::size_t>(k)] = SummarizeWell(well, settings);
    });
    return AdviseWells(wells, settings);
}

DegreeAdvice TrendDegreeAdvice(const CTrendSurfaceCalculator& trend, int maxDegree)
{
    std::vector<TrendPoint> points;
    for (int i = 0; i < trend.GetWellCount(); ++i) {
        const CTrendSurfaceWellCalculator* well = trend.GetWell(i);
        // CountTrendFeatures counts its wells by the same conditions, so both speak of the same
        // set of points.
        if (well == nullptr || well->GetRole() < 0 || IsMissingValue(well->X()) || IsMissingValue(well->Y()))
            continue;
        const double feature = well->GetFeatureValue();
        if (!IsMissingValue(feature))
            points.push_back({well->X(), well->Y(), feature});
    }
    return AdviseDegrees(points, maxDegree);
}

std::string KeyWellDisagreementWarning(const FieldAdvice& advice)
{
    if (advice.Disagreements.empty())
        return {};
    std::string warning = MessageText(MessageId::AdviceKeyWellsPooled);
    // The line break comes before each entry, so the warning starts with the heading line and ends
    // without an empty one.
    for (const KeyWellDisagreement& d : advice.Disagreements)
        warning += "\n" + DisagreementText(d);
    return warning;
}

std::vector<std::string> AdviceNotes(const FieldAdvice& advice)
{
    const auto names = [](const std::vector<std::string>& wells) {
        // An empty list is spelled out as the message for none, so a note does not end in a blank.
        return wells.empty() ? MessageText(MessageId::AdviceNone) : Joined(wells, "、");
    };
    std::vector<std::string> notes = {
        MessageText(MessageId::AdviceSuggestedCorrected, {names(advice.SuggestedCorrected())}),
    };
    // The trend method runs without key wells, so it gets no note on candidates.
    if (advice.Settings.Method != AdviceMethod::TrendSurface)
        notes.push_back(MessageText(MessageId::AdviceKeyWellCandidates, {names(advice.KeyWellCandidates())}));
    for (const KeyWellDisagreement& d : advice.Disagreements)
        notes.push_back(DisagreementText(d));
    if (advice.KeyPeakNotUnique)
        notes.push_back(MessageText(MessageId::AdviceKeyPeakNotUnique));
    // When no well has enough neighbours, one sentence replaces the list of all the names. Its
    // figure counts the well itself too: with Neighbours at 5 it gives 6. The second test is for a
    // field without wells, where 0 equals 0 and the sentence would otherwise appear.
    if (advice.WithoutNeighbours.size() == advice.Wells.size() && !advice.Wells.empty())
        notes.push_back(MessageText(MessageId::AdviceTooFewPositioned, {advice.Settings.Neighbours + 1}));
    else if (!advice.WithoutNeighbours.empty())
        notes.push_back(MessageText(MessageId::AdviceWithoutPosition, {names(advice.WithoutNeighbours)}));
    return notes;
}

} // namespace CurveStandardSpace
