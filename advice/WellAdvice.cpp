/*
 * Judges every well by how far its figures lie from the field and from its nearest wells, before
 * and after correction, and picks out wells fit to serve as key wells. SummarizeWell reduces a
 * well's samples to figures, bin counts and moments, and everything after that works on the
 * summaries alone. AdviseWells scales each figure across all wells, then gathers the deviations
 * well by well into one decisive number, from which the verdicts and the ranking follow. Wells,
 * summaries and neighbour lists share one index order throughout, and figures are matched to their
 * names by position.
 */
#include "advice/WellAdvice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "advice/Neighbours.h"
#include "advice/RobustScale.h"
#include "engine/TwoPointWellCalculator.h"
#include "engine/WellStatistics.h"
#include "host/MissingValue.h"
#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// Also serves as a key: figures under this name get the bin width as the lower limit of their
// scale.
constexpr const char* kPeakFigure = "峰值";

std::vector<double> Sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// Takes sorted samples. The number and order of the figures must match FigureNames, because
// AdviseWells pairs the two by index.
std::vector<double> FiguresOf(const std::vector<double>& sorted, const AdviceSettings& settings, const BinLayout& bins)
{
    std::vector<double> figures = {PercentileOfSorted(sorted, 50.0)};
    if (settings.Method == AdviceMethod::TwoPoint) {
        figures.push_back(PercentileOfSorted(sorted, settings.LowPercent));
        figures.push_back(PercentileOfSorted(sorted, settings.HighPercent));
    } else if (settings.Method == AdviceMethod::Histogram) {
        figures.push_back(PeakShapeOf(BinCounts(sorted, bins), bins).PeakValue);
    }
    return figures;
}

double Magnitude(double v)
{
    return IsMissingValue(v) ? kMissingValue : std::fabs(v);
}

// The signed deviation of largest magnitude; missing when every one is.
double Largest(const std::vector<double>& deviations)
{
    // Keeps the sign while comparing magnitudes: 2.1 and -3.4 give -3.4.
    double largest = kMissingValue;
    for (double d : deviations)
        if (!IsMissingValue(d) && (IsMissingValue(largest) || std::fabs(d) > std::fabs(largest)))
            largest = d;
    return largest;
}

Verdict VerdictOf(double decisive, const AdviceSettings& settings)
{
    // A well that cannot be measured gets no verdict. Both limits are exclusive: with MaybeBeyond
    // 2 and SuggestBeyond 3, a deviation of exactly 3 is still Maybe.
    if (IsMissingValue(decisive))
        return Verdict::None;
    if (decisive > settings.SuggestBeyond)
        return Verdict::Suggested;
    return decisive > settings.MaybeBeyond ? Verdict::Maybe : Verdict::None;
}

// Takes the smaller magnitude when both are known, so a well must stand out from the field and
// from its neighbours to be flagged. A well 4 off the field but 0.5 off its neighbours counts as
// 0.5, as its whole region differs from the field.
double Decisive(double field, double neighbour)
{
    if (IsMissingValue(neighbour))
        return Magnitude(field);
    if (IsMissingValue(field))
        return Magnitude(neighbour);
    return std::min(std::fabs(field), std::fabs(neighbour));
}

// Each well's figure minus the median of its neighbours' (missing without neighbours).
std::vector<double> NeighbourResiduals(const std::vector<double>& values, const std::vector<std::vector<int>>& near)
{
    std::vector<double> residuals(values.size(), kMissingValue);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (near[i].empty() || IsMissingValue(values[i]))
            continue;
        std::vector<double> around;
        for (int j : near[i])
            around.push_back(values[static_cast<std::size_t>(j)]);
        // Neighbours whose figure is missing drop out in MedianOf; if none is left, the residual
        // stays missing.
        const double median = MedianOf(around);
        if (!IsMissingValue(median))
            residuals[i] = values[i] - median;
    }
    return residuals;
}

double Scaled(double residual, double scale)
{
    // Residuals are measured from 0 and not from their own median, so a well level with its
    // neighbours scores exactly 0.
    return RobustDeviation(residual, {0.0, scale});
}

// The standard deviation of two wells' samples pooled, from their counts and moments.
double PooledStd(const WellSummary& a, const WellSummary& b)
{
    const double na = static_cast<double>(a.Samples);
    const double nb = static_cast<double>(b.Samples);
    const double mean = (na * a.Mean + nb * b.Mean) / (na + nb);
    // Each well's sum of squares is rebuilt as n (Std² + Mean²). For equal counts, Std 1 in both
    // and means 0 and 4, the pooled mean square is (1 + 17) / 2 = 9 and the pooled mean 2, so the
    // result is sqrt(9 - 4), about 2.24. The counts must not both be 0; the clamp catches a
    // difference that rounding makes negative.
    const double squares = na * (a.Std * a.Std + a.Mean * a.Mean) + nb * (b.Std * b.Std + b.Mean * b.Mean);
    return std::sqrt(std::max(0.0, squares / (na + nb) - mean * mean));
}

void CompareKeyWells(FieldAdvice& advice, const std::vector<WellSummary>& wells)
{
    const AdviceSettings& settings = advice.Settings;
    // The figures the method pools the key wells into.
    std::vector<std::pair<std::string, std::vector<double>>> compared;
    const auto column = [&](auto pick) {
        std::vector<double> values;
        for (const WellSummary& w : wells)
            values.push_back(pick(w));
        return values;
    };
    const std::vector<std::string> names = FigureNames(settings);
    switch (settings.Method) {
    case AdviceMethod::Histogram:
        // Figure 0 is P50 for every method; the method's own figures start at index 1, here and in
        // the two-point case.
        compared.push_back({names[1], column([](const WellSummary& f) { return f.Before[1]; })});
        break;
    case AdviceMethod::MeanVariance:
        compared.push_back({"均值", column([](const WellSummary& f) { return f.Mean; })});
        break;
    case AdviceMethod::TwoPoint:
        compared.push_back({names[1], column([](const WellSummary& f) { return f.Before[1]; })});
        compared.push_back({names[2], column([](const WellSummary& f) { return f.Before[2]; })});
        break;
    case AdviceMethod::TrendSurface:
        return;
    }
    std::vector<RobustCentre> centres;
    for (const auto& [name, values] : compared) {
        // The scale comes from all wells, not just the key wells, so two key wells are compared in
        // units of the field's spread.
        centres.push_back(RobustCentreOf(values));
        // An empty well list has a missing scale, so this test also guards the call to front().
        if (name == kPeakFigure && !IsMissingValue(centres.back().Scale))
            centres.back().Scale = std::max(centres.back().Scale, wells.front().Bins.Step);
    }
    // A window too small to trust says too little of a well to call it at odds with another.
    const auto judged = [&](std::size_t i) {
        return wells[i].KeyWell && wells[i].Samples >= settings.MinSamples;
    };
    for (std::size_t a = 0; a < wells.size(); ++a) {
        // Testing a in the loop condition ends the inner loop at once for a well that is not
        // judged. Starting at a + 1 visits each pair a single time.
        for (std::size_t b = a + 1; b < wells.size() && judged(a); ++b) {
            if (!judged(b))
                continue;
            KeyWellDisagreement worst{wells[a].Name, wells[b].Name, {}, kMissingValue, kMissingValue};
            for (std::size_t f = 0; f < compared.size(); ++f) {
                const double first = compared[f].second[a];
                const double second = compared[f].second[b];
                // A figure missing in either well, or one without any spread to divide by, is
                // passed over and the others still count.
                if (IsMissingValue(first) || IsMissingValue(second) || !(centres[f].Scale > 0.0))
                    continue;
                const double apart = std::fabs(first - second) / centres[f].Scale;
                // Only the figure that sets the pair farthest apart is reported: P10 1.5 scales
                // apart and P90 4 scales apart give P90 with 4.
                if (IsMissingValue(worst.Apart) || apart > worst.Apart) {
                    worst.Apart = apart;
                    worst.Figure = compared[f].first;
                }
            }
            // Apart is still missing here if no figure could be compared.
            if (IsMissingValue(worst.Apart) || worst.Apart <= settings.KeyWellsApart)
                continue;
            if (settings.Method == AdviceMethod::MeanVariance) {
                // Compares the pooled spread with the average of the wells' own spreads. Two wells
                // of Std 1 with pooled spread 2.24 give 2.24, while wells alike in mean and spread
                // give 1: the ratio tells how much the difference in means widens the pool.
                const double own = (wells[a].Std + wells[b].Std) / 2.0;
                if (own > 0.0)
                    worst.PooledSpreadRatio = PooledStd(wells[a], wells[b]) / own;
            }
            advice.Disagreements.push_back(worst);
        }
    }
}

void RankKeyWellCandidates(FieldAdvice& advice)
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < advice.Wells.size(); ++i)
        if (advice.Wells[i].Key.All())
            candidates.push_back(i);
    // The smallest decisive deviation comes first, then the larger sample count; wells equal in
    // both keep their order in the field because the sort is stable.
    std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
        const WellAdvice& x = advice.Wells[a];
        const WellAdvice& y = advice.Wells[b];
        if (x.Decisive != y.Decisive)
            return x.Decisive < y.Decisive;
        return x.Samples > y.Samples;
    });
    // Ranks start at 1, since KeyWellCandidates takes only wells with a rank above 0.
    for (std::size_t r = 0; r < candidates.size(); ++r)
        advice.Wells[candidates[r]].KeyRank = static_cast<int>(r) + 1;
}

} // namespace

std::vector<std::string> FigureNames(const AdviceSettings& settings)
{
    std::vector<std::string> names = {"P50"};
    if (settings.Method == AdviceMethod::TwoPoint) {
        names.push_back("P" + PlainNumberText(settings.LowPercent));
        names.push_back("P" + PlainNumberText(settings.HighPercent));
    } else if (settings.Method == AdviceMethod::Histogram) {
        names.push_back(kPeakFigure);
    }
    return names;
}

WellSummary SummarizeWell(const AdviceWellInput& well, const AdviceSettings& settings)
{
    WellSummary summary;
    summary.Name = well.Name;
    summary.KeyWell = well.KeyWell;
    summary.X = well.X;
    summary.Y = well.Y;
    summary.Samples = static_cast<long long>(well.Window.size());
    summary.CompleteWindow = well.CompleteWindow;
    summary.Bins = well.Bins;
    // The percentiles need sorted samples, so the window is sorted once and the copy reused.
    const std::vector<double> before = Sorted(well.Window);
    summary.Counts = BinCounts(before, well.Bins);
    summary.Before = FiguresOf(before, settings, well.Bins);
    // A well without a result counts as unchanged, so it still takes part in the medians after
    // correction.
    summary.After = well.HasResult ? FiguresOf(Sorted(well.Corrected), settings, well.Bins) : summary.Before;
    const SampleStatistics statistics = StatisticsOf(before);
    summary.Mean = statistics.Mean;
    summary.Std = statistics.Std;
    return summary;
}

FieldAdvice AdviseWells(const std::vector<AdviceWellInput>& wells, const AdviceSettings& settings)
{
    std::vector<WellSummary> summaries;
    summaries.reserve(wells.size());
    for (const AdviceWellInput& well : wells)
        summaries.push_back(SummarizeWell(well, settings));
    return AdviseWells(summaries, settings);
}

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Suggested: return "建议校正";
    case Verdict::Maybe: return "可能需校正";
    case Verdict::None: break;
    }
    return "";
}

std::vector<std::string> FieldAdvice::SuggestedCorrected() const
{
    std::vector<std::string> names;
    // Goes by the verdict before correction, so a well stays listed however its result turned out.
    // Key wells are left out whatever their verdict.
    for (const WellAdvice& well : Wells)
        if (!well.KeyWell && well.Before == Verdict::Suggested)
            names.push_back(well.Name);
    return names;
}

std::vector<std::string> FieldAdvice::KeyWellCandidates() const
{
    // The pointers refer into Wells and hold only because nothing alters that vector here.
    std::vector<const WellAdvice*> ranked;
    for (const WellAdvice& well : Wells)
        if (well.KeyRank > 0)
            ranked.push_back(&well);
    std::sort(ranked.begin(), ranked.end(), [](const WellAdvice* a, const WellAdvice* b) { return a->KeyRank < b->KeyRank; });
    std::vector<std::string> names;
    for (const WellAdvice* well : ranked)
        names.push_back(well->Name);
    return names;
}

FieldAdvice AdviseWells(const std::vector<WellSummary>& wells, const AdviceSettings& settings)
{
    FieldAdvice advice;
    // Must be set before CompareKeyWells runs, which reads the settings from the advice.
    advice.Settings = settings;
    const std::vector<std::string> names = FigureNames(settings);
    std::vector<MapPoint> points;
    for (const WellSummary& well : wells)
        points.push_back({well.X, well.Y});
    const std::vector<std::vector<int>> near = NearestNeighbours(points, settings.Neighbours);

    advice.Wells.resize(wells.size());
    for (std::size_t i = 0; i < wells.size(); ++i) {
        WellAdvice& well = advice.Wells[i];
        well.Name = wells[i].Name;
        well.KeyWell = wells[i].KeyWell;
        well.Samples = wells[i].Samples;
        // These wells have no neighbour deviation, so Decisive falls back on the field alone for
        // them.
        if (near[i].empty())
            advice.WithoutNeighbours.push_back(well.Name);
    }
    for (std::size_t f = 0; f < names.size(); ++f) {
        std::vector<double> before;
        std::vector<double> after;
        for (const WellSummary& w : wells) {
            before.push_back(w.Before[f]);
            after.push_back(w.After[f]);
        }
        // After correction the deviations keep the scales of before: a well moved in is
        // measured by the spread it was flagged against.
        // A peak is known to a bin: wells a bin apart are no further apart than that.
        const double resolution = names[f] == kPeakFigure && !wells.empty() ? wells.front().Bins.Step : 0.0;
        RobustCentre field = RobustCentreOf(before);
        // A missing scale has to stay missing and not turn into the resolution. With bins 2 wide,
        // a peak scale of 0.5 is raised to 2, so a well one bin off the median deviates by 1 and
        // not by 4.
        if (!IsMissingValue(field.Scale))
            field.Scale = std::max(field.Scale, resolution);
        // Only the scale is kept; the median is taken anew, so a shift common to all wells does
        // not show up as a deviation.
        const RobustCentre fieldAfter{MedianOf(after), field.Scale};
        const std::vector<double> residuals = NeighbourResiduals(before, near);
        // The neighbours' values are the corrected ones too, so a well can come into line because
        // the wells around it moved.
        const std::vector<double> residualsAfter = NeighbourResiduals(after, near);
        double neighbourScale = RobustCentreOf(residuals).Scale;
        if (!IsMissingValue(neighbourScale))
            neighbourScale = std::max(neighbourScale, resolution);
        advice.Scales.push_back({names[f], field.Median, field.Scale, neighbourScale});
        for (std::size_t i = 0; i < wells.size(); ++i)
            advice.Wells[i].Figures.push_back({names[f], before[i], RobustDeviation(before[i], field),
                                               Scaled(residuals[i], neighbourScale), after[i],
                                               RobustDeviation(after[i], fieldAfter),
                                               Scaled(residualsAfter[i], neighbourScale)});
    }

    std::vector<double> spreads;
    for (const WellSummary& w : wells)
        spreads.push_back(w.Std);
    // Used for the mean-variance method, where a key well's own spread should be typical of the
    // field.
    const RobustCentre spread = RobustCentreOf(spreads);
    for (std::size_t i = 0; i < wells.size(); ++i) {
        WellAdvice& well = advice.Wells[i];
        std::vector<double> field, neighbour, fieldAfter, neighbourAfter;
        for (const FigureAdvice& figure : well.Figures) {
            field.push_back(figure.Field);
            neighbour.push_back(figure.Neighbour);
            fieldAfter.push_back(figure.AfterField);
            neighbourAfter.push_back(figure.AfterNeighbour);
        }
        // The worst figure speaks for the well. The field and neighbour maxima are taken
        // separately, so they may come from different figures.
        well.Deviation = Largest(field);
        well.NeighbourDeviation = Largest(neighbour);
        well.Decisive = Decisive(well.Deviation, well.NeighbourDeviation);
        well.AfterDeviation = Largest(fieldAfter);
        well.AfterNeighbourDeviation = Largest(neighbourAfter);
        well.AfterDecisive = Decisive(well.AfterDeviation, well.AfterNeighbourDeviation);
        well.Before = VerdictOf(well.Decisive, settings);
        well.After = VerdictOf(well.AfterDecisive, settings);
        const PeakShape peak = PeakShapeOf(wells[i].Counts, wells[i].Bins);
        well.PeakNotUnique = settings.Method == AdviceMethod::Histogram && IsDoubtfulPeak(peak);
        // Key wells are not marked here; too small a window costs them EnoughSamples below
        // instead.
        well.TooFewSamples = !well.KeyWell && well.Samples < settings.MinSamples;

        well.Key.CompleteWindow = wells[i].CompleteWindow;
        well.Key.EnoughSamples = well.Samples >= settings.MinSamples;
        // A missing deviation is not a small one. VerdictOf raises no suspicion about such a well,
        // but a key well has to be shown to lie close.
        well.Key.SmallDeviation = !IsMissingValue(well.Decisive) && well.Decisive <= settings.MaybeBeyond;
        // Evaluated for every method; a well whose bins yield no counts has no peak and therefore
        // no clear one.
        well.Key.ClearPeak = IsClearPeak(peak);
        if (settings.Method == AdviceMethod::MeanVariance) {
            const double d = RobustDeviation(wells[i].Std, spread);
            well.Key.SpreadLikeField = !IsMissingValue(d) && std::fabs(d) <= settings.MaybeBeyond;
        }
    }
    // Has to follow the loop above, which fills the Key criteria and the decisive deviation the
    // ranking sorts by.
    if (settings.Method != AdviceMethod::TrendSurface) // the trend has no key wells
        RankKeyWellCandidates(advice);
    CompareKeyWells(advice, wells);

    if (settings.Method == AdviceMethod::Histogram) {
        // The key wells' histograms share the bins: pooled, their counts add up.
        std::vector<double> pooled;
        BinLayout layout{};
        for (const WellSummary& well : wells)
            if (well.KeyWell && !well.Counts.empty()) {
                // The first key well with counts sets the layout and the length of the pool; a
                // well without counts must not, or the pool would stay empty.
                if (pooled.empty()) {
                    layout = well.Bins;
                    pooled.assign(well.Counts.size(), 0.0);
                }
                for (std::size_t k = 0; k < pooled.size() && k < well.Counts.size(); ++k)
                    pooled[k] += well.Counts[k];
            }
        // Without any key well counts the pool has no peak, and the answer is false. Two key wells
        // with clear but different peaks can still produce a doubtful pool: 10, 2, 0 and 0, 2, 10
        // add up to 10, 4, 10, a tie.
        advice.KeyPeakNotUnique = IsDoubtfulPeak(PeakShapeOf(pooled, layout));
    }
    return advice;
}

} // namespace CurveStandardSpace
