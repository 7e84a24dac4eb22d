#pragma once
// The chart 校正后: every corrected well's histogram as its result curve will have it,
// each in the well's colour, and the key wells' pooled histogram as a thick black line
// drawn over them; value axis as the chart before correction, percentages from 0 to the
// highest bin shown.
#include <vector>

#include "charts/DrawManager.h"
#include "engine/WellCalculator.h"
#include "host/draw/Colour.h"

namespace CurveStandardSpace {

// One histogram given as its bins: a polyline through the bin centres.
class CHistogramSeriesDraw : public CWellDraw {
public:
    CHistogramSeriesDraw(std::vector<HistogramBin> bins, host::RgbColour colour, int penWidth);
    void Draw(host::IDeviceContext& dc, const host::CRect& plotArea) override;

    std::vector<HistogramBin> Bins;
    host::RgbColour Colour;
    int PenWidth;
};

inline constexpr int kResultWellPenWidth = 2;
inline constexpr int kReferencePenWidth = 4;

class CResultHistogramChart : public CDrawManager {
public:
    CResultHistogramChart(double minValue, double maxValue);

    void AddWell(std::vector<HistogramBin> bins, host::RgbColour colour);
    // The key wells' pooled histogram; added after the wells, it is drawn over them.
    void AddReference(std::vector<HistogramBin> bins);

protected:
    void AxisRanges(double& minValue, double& maxValue, double& minPercent, double& maxPercent) const override;

private:
    double minValue_;
    double maxValue_;
};

} // namespace CurveStandardSpace
