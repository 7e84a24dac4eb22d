#pragma once
// The histogram chart: the value histogram of every well drawn over each other, value
// along the horizontal axis, share of samples per bin in percent up the vertical axis.
// Also the base of the trend surface map, which reuses its fields.
#include <memory>
#include <string>
#include <vector>

#include "charts/AxisAlgorithm.h"
#include "charts/WellDraw.h"
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

class CCalculatorManager;

// One line of a chart's legend: a swatch of the colour and the name.
struct LegendEntry {
    std::string Name;
    host::RgbColour Colour = 0;
    bool Highlighted = false; // the selected row's well: its line is marked
};

class CDrawManager {
public:
    CDrawManager();
    virtual ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    // The whole chart inside rect: frame, every well in well order (a highlighted one
    // last, on top), then the axes.
    virtual void Draw(host::IDeviceContext& dc, const host::CRect& rect);

    // Appends the next well's draw (well order) and returns it.
    CWellDraw* AddWellDraw(std::unique_ptr<CWellDraw> draw);
    CWellDraw* GetWellDraw(int index) const; // null outside the list
    // Only the draw of that index (none for -1) is highlighted.
    void HighlightWell(int index);
    int GetWellDrawCount() const { return static_cast<int>(WellDraws.size()); }

    // rect less the four margins, and below the plot the room of the horizontal title.
    host::CRect PlotArea(const host::CRect& rect) const;

    CCalculatorManager* CalculatorManager = nullptr; // not owned
    std::vector<std::unique_ptr<CWellDraw>> WellDraws;
    std::unique_ptr<ChartGraphDraw::LineAlgorithm> HorizontalAxis;
    std::unique_ptr<ChartGraphDraw::LineAlgorithm> VerticalAxis;
    int LeftMargin = 30;
    int BottomMargin = 20;
    int RightMargin = 20;
    int TopMargin = 20;
    // Axis titles: centred under the value labels, and above the percentage axis; empty
    // draws none and takes no room.
    std::string HorizontalTitle;
    std::string VerticalTitle;
    // Drawn over a white box where it hides the least of the wells' drawing: along the
    // plot's top from the right, then along its middle; empty draws none.
    std::vector<LegendEntry> Legend;

protected:
    // The value and percentage ranges of the axes: the calculator manager's, missing
    // without one.
    virtual void AxisRanges(double& minValue, double& maxValue, double& minPercent, double& maxPercent) const;

private:
    void DrawHorizontalDecoration(host::IDeviceContext& dc, const host::CRect& plot) const;
    void DrawVerticalDecoration(host::IDeviceContext& dc, const host::CRect& plot) const;
    void DrawTitles(host::IDeviceContext& dc, const host::CRect& rect, const host::CRect& plot) const;
    void DrawLegend(host::IDeviceContext& dc, const host::CRect& plot) const;
    host::CRect LegendPlace(host::IDeviceContext& dc, const host::CRect& plot, host::CSize size) const;
};

} // namespace CurveStandardSpace
