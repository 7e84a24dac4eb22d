/*
 * Runs the trend surface method through its own calculator manager, while the histogram
 * calculators supply peaks and bin counts. Setting up the wells makes the manager first, then the
 * map that points to it, then one calculator per well tied to that well's record and histogram.
 * ResultFeatures previews a Revise on temporary curves and calculators and leaves the wells' own
 * as they are.
 */
#include "engine/facade/StandardTrendSurface.h"

#include <algorithm>

#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// The window of the well's result curve as the file will store it: the source samples
// through the map. The rest of the curve plays no part in a feature.
std::unique_ptr<CWellCurveData> ResultWindow(const CWellCurveData& source, const ResultValueMap& map, double top,
                                             double bottom)
{
    auto result = std::make_unique<CWellCurveData>();
    result->Role = source.Role;
    result->WellName = source.WellName;
    result->X = source.X;
    result->Y = source.Y;
    const std::size_t n = std::min(source.Values.size(), source.Depths.size());
    for (std::size_t k = 0; k < n; ++k) {
        const double depth = source.Depths[k];
        // Both bounds belong to the window: with top 1000 and bottom 1010, depths 1000 and 1010
        // stay while 999.5 and 1010.5 go.
        if (IsMissingValue(depth) || depth < top || depth > bottom)
            continue;
        result->Depths.push_back(depth);
        // Rounding comes before the range and bins are taken, so a value near a bin edge falls
        // where the stored one would.
        result->Values.push_back(RoundToSignificantDigits(map(source.Values[k])));
    }
    return result;
}

} // namespace

void CStandardTrendSurface::Calculate()
{
    ShareStore();
    if (MethodManager)
        MethodManager->Calculate();
}

void CStandardTrendSurface::SetCountMode(int)
{
    CStandardFacade::SetCountMode(kCountModeCount);
}

void CStandardTrendSurface::SetCorrection(int i, double value)
{
    if (CWellCalculator* c = IsWell(i) && MethodManager ? MethodManager->GetCalculator(i) : nullptr)
        c->SetCorrection(value);
}

std::vector<double> CStandardTrendSurface::ResultFeatures() const
{
    std::vector<double> features(static_cast<std::size_t>(WellCount), kMissingValue);
    if (!MethodManager)
        return features;
    // Each result curve's window and range, as a refresh on the result curve reads them.
    std::vector<std::unique_ptr<CWellCurveData>> results(features.size());
    // Declared after results because the calculators point to those curves: locals are destroyed
    // in reverse order, so the pointers go first.
    std::vector<std::unique_ptr<CHistogramWellCalculator>> histograms(features.size());
    // The inverted start lets the first real range replace both ends: 20 to 150 and then 10 to 120
    // give 10 to 150.
    double low = kMissingValue;
    double high = -kMissingValue;
    for (int i = 0; i < WellCount; ++i) {
        const CTrendSurfaceWellCalculator* well = MethodManager->GetWell(i);
        if (well == nullptr || well->GetRole() < 0)
            continue;
        const auto k = static_cast<std::size_t>(i);
        // Stands as the answer for a well without a map; the second loop overwrites it for the
        // others.
        features[k] = well->GetFeatureValue();
        const ResultValueMap map = ResultMap(i);
        if (!map)
            continue;
        results[k] = ResultWindow(*Records[k], map, well->TopDepth(), well->BottomDepth());
        histograms[k] = std::make_unique<CHistogramWellCalculator>();
        CHistogramWellCalculator& histogram = *histograms[k];
        histogram.SetRecord(results[k].get());
        histogram.SetTopDepth(well->TopDepth());
        histogram.SetBottomDepth(well->BottomDepth());
        histogram.CalculateRange();
        // A minimum above the maximum means no range was found, and such a well must not alter the
        // common one.
        if (histogram.MinValue() <= histogram.MaxValue()) {
            low = std::min(low, histogram.MinValue());
            high = std::max(high, histogram.MaxValue());
        }
    }
    // This needs a second pass, because the common range is known only once every result curve has
    // been measured.
    for (int i = 0; i < WellCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!histograms[k])
            continue;
        const CTrendSurfaceWellCalculator& well = *MethodManager->GetWell(i);
        const CHistogramWellCalculator* own = HistogramCalculator(i);
        CHistogramWellCalculator& histogram = *histograms[k];
        histogram.SetMinValue(low);
        histogram.SetMaxValue(high);
        histogram.SetCountMode(kCountModeCount);
        histogram.SetBinCount(own != nullptr ? own->BinCount() : histogram.BinCount());
        CTrendSurfaceWellCalculator feature;
        feature.SetRecord(results[k].get());
        feature.SetTopDepth(well.TopDepth());
        feature.SetBottomDepth(well.BottomDepth());
        feature.SetMinValue(low);
        feature.SetMaxValue(high);
        feature.SetValueType(well.ValueType());
        // The histogram has its range, mode and bin count by now, so the feature calculator finds
        // it fully set up.
        feature.SetPeakSource(&histogram);
        feature.Calculate();
        features[k] = feature.GetFeatureValue();
    }
    return features;
}

void CStandardTrendSurface::ReleaseWells()
{
    // The map points to the trend calculator: it goes first.
    DrawManager.reset();
    MethodManager.reset();
}

void CStandardTrendSurface::CreateManagers()
{
    MethodManager = std::make_unique<CTrendSurfaceCalculator>();
    auto draw = std::make_unique<CTrendSurfaceDraw>();
    draw->CalculatorManager = MethodManager.get();
    DrawManager = std::move(draw);
}

void CStandardTrendSurface::AddWell(int, CWellCurveData& record, CHistogramWellCalculator& histogram)
{
    auto well = std::make_unique<CTrendSurfaceWellCalculator>();
    well->SetRecord(&record);
    well->SetPeakSource(&histogram);
    // Add takes no index, so wells have to arrive in row order for GetWell(i) to match row i.
    MethodManager->Add(std::move(well));
}

} // namespace CurveStandardSpace
