/*
 * Draws the chart after correction, and labels the chart of either stage. ResultHistogramChart
 * adds one histogram per corrected well, then the key wells' reference, and hands the chart to
 * DecorateHistogramChart, which walks the same wells again for the titles and legend. Both use one
 * index for the facade's records and the view's colours, so the two must stay in the same order.
 */
#include "standardize/HistogramChart.h"

#include "charts/ResultHistogramChart.h"
#include "engine/facade/StandardFacade.h"
#include "welldata/WellCurveData.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

int ShownWells(const CStandardFacade& facade, const HistogramChartView& view)
{
    // Stops at the shorter count so that colours is not read past its end: 5 wells with 3 colours
    // show wells 0 to 2.
    return std::min(facade.WellCount, static_cast<int>(view.colours.size()));
}

} // namespace

void DecorateHistogramChart(CDrawManager& chart, const CStandardFacade& facade, const HistogramChartView& view,
                            bool after)
{
    std::string unit;
    std::vector<LegendEntry> wells;
    std::vector<LegendEntry> keyWells;
    std::vector<LegendEntry> selectedWell;
    int used = 0;
    for (int i = 0; i < ShownWells(facade, view); ++i) {
        const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(i)];
        if (record.Role < 0)
            continue;
        ++used;
        // The run compares in the first key well's unit.
        if (unit.empty() || (record.Role == kRoleKeyWell && keyWells.empty()))
            unit = record.SourceUnit;
        const LegendEntry entry{record.WellName, view.colours[static_cast<std::size_t>(i)], i == view.selected};
        if (record.Role == kRoleKeyWell)
            keyWells.push_back(entry);
        // After correction a well that gets no curve has no histogram to name.
        const bool drawn = !after || (record.Role == kRoleCorrected && facade.ResultMap(i));
        if (drawn)
            wells.push_back(entry);
        if (drawn && i == view.selected && record.Role != kRoleKeyWell)
            selectedWell.push_back(entry);
    }
    chart.HorizontalTitle = unit.empty() ? view.curve : view.curve + " (" + unit + ")";
    chart.VerticalTitle = "频率(%)";
    std::vector<LegendEntry> legend = wells;
    // With 25 used wells, 2 of them key, the legend lists those 2 and the selected well before
    // correction, and at most the selected one after it. A selected key well is kept out of
    // selectedWell, so it is not listed twice.
    if (used > kLegendAllWells) {
        legend = after ? std::vector<LegendEntry>{} : keyWells;
        legend.insert(legend.end(), selectedWell.begin(), selectedWell.end());
    }
    if (after && !keyWells.empty())
        legend.push_back({"关键井", kBlack});
    chart.Legend = std::move(legend);
}

std::unique_ptr<CDrawManager> ResultHistogramChart(const CStandardFacade& facade, const HistogramChartView& view)
{
    auto chart = std::make_unique<CResultHistogramChart>(facade.GetMinValue(), facade.GetMaxValue());
    for (int i = 0; i < ShownWells(facade, view); ++i)
        if (facade.Records[static_cast<std::size_t>(i)]->Role == kRoleCorrected) {
            // The highlight goes by drawing position, not well index: with well 0 key and wells 1
            // and 2 corrected, selecting well 2 highlights position 1.
            chart->AddWell(facade.ResultHistogram(i).Percentages(), view.colours[static_cast<std::size_t>(i)]);
            if (i == view.selected)
                chart->HighlightWell(chart->GetWellDrawCount() - 1);
        }
    chart->AddReference(facade.KeyWellHistogram());
    DecorateHistogramChart(*chart, facade, view, true);
    return chart;
}

} // namespace CurveStandardSpace
