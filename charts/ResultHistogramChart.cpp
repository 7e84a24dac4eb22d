/*
 * Turns lists of histogram bins into polylines on a chart and supplies the chart's axis ranges.
 * The value range is fixed at construction, while the percentage range follows the bins held.
 */
#include "charts/ResultHistogramChart.h"

#include <algorithm>

using namespace host;

namespace CurveStandardSpace {

CHistogramSeriesDraw::CHistogramSeriesDraw(std::vector<HistogramBin> bins, RgbColour colour, int penWidth)
    : Bins(std::move(bins)), Colour(colour), PenWidth(penWidth)
{
}

void CHistogramSeriesDraw::Draw(IDeviceContext& dc, const CRect&)
{
    // Both axes are needed to turn a bin into a pixel, so without either one nothing is drawn.
    if (Bins.empty() || HorizontalAxis == nullptr || VerticalAxis == nullptr)
        return;
    ScopedPen pen(dc, {Highlighted ? PenWidth + kHighlightExtraPenWidth : PenWidth, Colour});
    for (std::size_t i = 0; i < Bins.size(); ++i) {
        const int px = HorizontalAxis->TranslateValue(Bins[i].Centre);
        const int py = VerticalAxis->TranslateValue(Bins[i].Percentage);
        // The first bin only sets the start, so a histogram of one bin leaves no line.
        if (i == 0)
            dc.MoveTo(px, py);
        else
            dc.LineTo(px, py);
    }
}

CResultHistogramChart::CResultHistogramChart(double minValue, double maxValue)
    : minValue_(minValue), maxValue_(maxValue)
{
}

void CResultHistogramChart::AddWell(std::vector<HistogramBin> bins, RgbColour colour)
{
    AddWellDraw(std::make_unique<CHistogramSeriesDraw>(std::move(bins), colour, kResultWellPenWidth));
}

void CResultHistogramChart::AddReference(std::vector<HistogramBin> bins)
{
    AddWellDraw(std::make_unique<CHistogramSeriesDraw>(std::move(bins), kBlack, kReferencePenWidth));
}

void CResultHistogramChart::AxisRanges(double& minValue, double& maxValue, double& minPercent,
                                       double& maxPercent) const
{
    minValue = minValue_;
    maxValue = maxValue_;
    minPercent = 0.0;
    maxPercent = 0.0;
    // Draws of another type are skipped by the cast. Peaks of 12 and 18 give a maximum of 18;
    // without bins it stays 0, equal to the minimum.
    for (const auto& draw : WellDraws)
        if (const auto* series = dynamic_cast<const CHistogramSeriesDraw*>(draw.get()))
            for (const HistogramBin& bin : series->Bins)
                maxPercent = std::max(maxPercent, bin.Percentage);
}

} // namespace CurveStandardSpace
