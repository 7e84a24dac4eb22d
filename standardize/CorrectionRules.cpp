/*
 * Decides for each method which wells' corrections can be written, and hands them to the facade.
 * ApplyUsableCorrections asks WhyNotUsable about the used wells, marks those that have a reason as
 * skipped and passes the marks to Apply. The histogram, two-point and trend rules then set each
 * well's correction or mapping by its index, blank for a skipped well. The rules keep references
 * to the facade and the reasons, and some to the selection, so these must outlive them; the shown
 * values are their own copies.
 */
#include "standardize/CorrectionRules.h"

#include <cmath>

#include "engine/facade/StandardHistogram.h"
#include "engine/facade/StandardMeanVariance.h"
#include "engine/facade/StandardTrendSurface.h"
#include "engine/facade/StandardTwoPoint.h"
#include "host/text/Messages.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// An index outside the selection counts as an unused well.
int RoleOf(const WellSelection& selection, int well)
{
    return well >= 0 && static_cast<std::size_t>(well) < selection.wells.size()
               ? selection.wells[static_cast<std::size_t>(well)].role
               : kRoleUnused;
}

// A well outside the column reads as missing. MappingOf relies on this when there is no key well:
// its reference index is then -1, and both reference values come out missing.
double At(const std::vector<double>& values, int well)
{
    return well >= 0 && static_cast<std::size_t>(well) < values.size() ? values[static_cast<std::size_t>(well)]
                                                                        : kMissingValue;
}

} // namespace

// ---- 直方图法 ----------------------------------------------------------------------------

HistogramCorrections::HistogramCorrections(CStandardHistogram& facade, const WellSelection& selection,
                                           const WellReasons& reasons, std::vector<double> shown)
    : facade_(facade), selection_(selection), reasons_(reasons), shown_(std::move(shown))
{
}

double HistogramCorrections::Shown(int well) const
{
    return At(shown_, well);
}

std::string HistogramCorrections::WhyNotUsable(int well) const
{
    // A key well without a shown correction is the reference: its copy is written.
    if (!IsMissingValue(Shown(well)) || RoleOf(selection_, well) == kRoleKeyWell)
        return {};
    return reasons_.MissingCorrectionReason(well);
}

// A skipped well gets the missing value, which differs from a shift of 0.0. The latter goes to a
// well that is not skipped but has no shown correction, such as the reference key well, and leaves
// its values as they are.
void HistogramCorrections::Apply(const std::vector<bool>& skipped)
{
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        const double correction = Shown(static_cast<int>(i));
        facade_.SetCorrection(static_cast<int>(i), skipped[i]                     ? kMissingValue
                                                   : IsMissingValue(correction) ? 0.0
                                                                                : correction);
    }
}

// ---- 均值方差法 --------------------------------------------------------------------------

MeanVarianceCorrections::MeanVarianceCorrections(CStandardMeanVariance& facade, const WellReasons& reasons)
    : facade_(facade), reasons_(reasons)
{
}

std::string MeanVarianceCorrections::WhyNotUsable(int well) const
{
    const CMeanVarianceWellCalculator* calculator = facade_.GetWell(well);
    if (calculator == nullptr || calculator->CanRevise())
        return {};
    // The special reasons are tried before the general one, so the user reads the closest
    // explanation.
    if (calculator->IsLaterKeyWell())
        return MessageText(MessageId::ReasonPooledKeyWell);
    // The missing test comes first, so a well without a deviation is not reported as one without
    // variation but falls through to the general reason.
    if (!IsMissingValue(calculator->StdDev()) && !(calculator->StdDev() > 0.0))
        return MessageText(MessageId::ReasonNoVariation);
    return reasons_.MissingCorrectionReason(well);
}

// ---- 两点法 ------------------------------------------------------------------------------

TwoPointCorrections::TwoPointCorrections(CStandardTwoPoint& facade, const WellSelection& selection,
                                         const WellReasons& reasons, std::vector<double> lows,
                                         std::vector<double> highs)
    : facade_(facade), selection_(selection), reasons_(reasons), lows_(std::move(lows)), highs_(std::move(highs))
{
    for (std::size_t i = 0; i < selection_.wells.size(); ++i)
        if (selection_.wells[i].role == kRoleKeyWell) {
            // The search ends at the first key well; WhyNotUsable reports any later one as pooled.
            reference_ = static_cast<int>(i);
            break;
        }
}

// The mapping leads from the well's own pair to the reference pair. With a reference of 50 and 150
// and a corrected well showing 40 and 120 it is {40, 120, 50, 150}. The reference well maps onto
// itself, which copies it, and the remaining roles, later key wells included, get an empty
// mapping.
TwoPointMapping TwoPointCorrections::MappingOf(int well) const
{
    const double low = At(lows_, reference_);
    const double high = At(highs_, reference_);
    if (well == reference_)
        return {low, high, low, high};
    if (RoleOf(selection_, well) != kRoleCorrected)
        return {};
    return {At(lows_, well), At(highs_, well), low, high};
}

std::string TwoPointCorrections::WhyNotUsable(int well) const
{
    if (RoleOf(selection_, well) == kRoleKeyWell && well != reference_)
        return MessageText(MessageId::ReasonPooledKeyWell);
    // A fault in the well's depth window explains why the pair is missing, so it is told in
    // preference to the plain statement that there is none.
    const auto pairProblem = [&] {
        const std::string problem = reasons_.WindowProblem(well);
        return problem.empty() ? MessageText(MessageId::ReasonNoPair) : problem;
    };
    const TwoPointMapping mapping = MappingOf(well);
    if (well == reference_)
        return mapping.HasReference() ? std::string() : pairProblem();
    // Told before the well's own pair is looked at: without a reference no corrected well can be
    // mapped, however good its own values are.
    if (!mapping.HasReference())
        return MessageText(MessageId::ReasonNoReference);
    if (IsMissingValue(mapping.FromLow) || IsMissingValue(mapping.FromHigh))
        return pairProblem();
    return mapping.IsUsable() ? std::string() : MessageText(MessageId::ReasonLowEqualsHigh);
}

void TwoPointCorrections::Apply(const std::vector<bool>& skipped)
{
    // Without an earlier DescribeWith the facade keeps the percentiles it has.
    if (percentiles_)
        facade_.SetPercentiles(percentiles_->first, percentiles_->second);
    for (std::size_t i = 0; i < skipped.size(); ++i)
        facade_.SetMapping(static_cast<int>(i), skipped[i] ? TwoPointMapping{} : MappingOf(static_cast<int>(i)));
}

// ---- 趋势面法 ----------------------------------------------------------------------------

TrendCorrections::TrendCorrections(CStandardTrendSurface& facade, const WellReasons& reasons,
                                   std::vector<double> shown, double shownZero)
    : facade_(facade), reasons_(reasons), shown_(std::move(shown)), shownZero_(shownZero)
{
}

double TrendCorrections::Shown(int well) const
{
    return At(shown_, well);
}

std::string TrendCorrections::WhyNotUsable(int well) const
{
    return IsMissingValue(Shown(well)) ? reasons_.MissingCorrectionReason(well) : std::string();
}

void TrendCorrections::Apply(const std::vector<bool>& skipped)
{
    const CTrendSurfaceCalculator* trend = facade_.MethodManager.get();
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        const int well = static_cast<int>(i);
        // With a shownZero_ of 0.001, a residual of -1.23456 and a shown correction of 1.235, the
        // sum below is 0.00044, so 1.23456 is written. A typed 1.3 is too far from it and stays
        // 1.3.
        double correction = skipped[i] ? kMissingValue : Shown(well);
        const double residual = trend != nullptr ? trend->GetResidual(well) : kMissingValue;
        // A correction left as shown was rounded for the table: write the exact one.
        if (!IsMissingValue(correction) && std::fabs(residual + correction) < shownZero_)
            correction = -residual;
        facade_.SetCorrection(well, correction);
    }
}

void ApplyUsableCorrections(const WellSelection& selection, CorrectionRules& rules)
{
    // Unused wells stay unmarked and are not asked about, since WhyNotUsable takes used wells
    // only.
    std::vector<bool> skipped(selection.wells.size(), false);
    for (std::size_t i = 0; i < skipped.size(); ++i)
        if (selection.wells[i].role != kRoleUnused)
            skipped[i] = !rules.WhyNotUsable(static_cast<int>(i)).empty();
    rules.Apply(skipped);
}

} // namespace CurveStandardSpace
