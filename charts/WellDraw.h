#pragma once
// One well's part of a chart, drawn from that well's calculator with the manager's axes.
#include "charts/AxisAlgorithm.h"
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

// How much wider the pen of a highlighted well is.
inline constexpr int kHighlightExtraPenWidth = 2;

class CWellCalculator;

class CWellDraw {
public:
    CWellDraw() = default;
    virtual ~CWellDraw();
    CWellDraw(const CWellDraw&) = delete;
    CWellDraw& operator=(const CWellDraw&) = delete;

    virtual void SetCalculator(CWellCalculator* calculator);
    // Draws the well inside the plot area.
    virtual void Draw(host::IDeviceContext& dc, const host::CRect& plotArea) = 0;

    // The manager hands its axes over before every drawing pass.
    void SetAxes(ChartGraphDraw::LineAlgorithm* horizontal, ChartGraphDraw::LineAlgorithm* vertical);

    CWellCalculator* Calculator = nullptr;              // not owned
    ChartGraphDraw::LineAlgorithm* HorizontalAxis = nullptr; // not owned
    ChartGraphDraw::LineAlgorithm* VerticalAxis = nullptr;   // not owned
    // The well of the table's selected row: drawn after the others, with a wider pen.
    bool Highlighted = false;
};

} // namespace CurveStandardSpace
