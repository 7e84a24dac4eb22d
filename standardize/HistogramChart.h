#pragma once
// The histogram picture of a key-well analysis, as the dialog draws it and any front end
// saves it: each used well's histogram in its colour, the titles and the legend; after
// correction each corrected well's result histogram over the key wells' pooled one.
#include <memory>
#include <string>
#include <vector>

#include "charts/DrawManager.h"
#include "host/draw/Colour.h"

namespace CurveStandardSpace {

class CStandardFacade;

// Up to this many used wells each have a line in the legend; beyond it only the key wells
// (and the selected one).
inline constexpr int kLegendAllWells = 20;

struct HistogramChartView {
    std::string curve;
    std::vector<host::RgbColour> colours; // per well of the facade, in table order
    int selected = -1;              // the well whose line is marked; -1 for none
};

// The titles and legend of the chart before (after: false) or after correction.
void DecorateHistogramChart(CDrawManager& chart, const CStandardFacade& facade, const HistogramChartView& view,
                            bool after);
// The chart after correction of the corrections the facade holds.
std::unique_ptr<CDrawManager> ResultHistogramChart(const CStandardFacade& facade, const HistogramChartView& view);

} // namespace CurveStandardSpace
