#pragma once
// The drawing styles of a well's histogram. Each style has exactly one, stateless,
// instance per process, made on first use and never destroyed; every well draw
// refers to one of them.
#include "host/draw/DeviceContext.h"

namespace CurveStandardSpace {

class CHistogramWellDraw;

class CHistogramDrawStrategy {
public:
    CHistogramDrawStrategy(const CHistogramDrawStrategy&) = delete;
    CHistogramDrawStrategy& operator=(const CHistogramDrawStrategy&) = delete;

    // Draws the well inside the plot area; no well, no calculator, a well that is not
    // used or no bin to show draws nothing.
    virtual void Draw(const CHistogramWellDraw* well, host::IDeviceContext& dc, const host::CRect& plotArea) const = 0;

protected:
    CHistogramDrawStrategy() = default;
    ~CHistogramDrawStrategy() = default;
};

// Bars from the plot bottom up to each bin's percentage, neighbours sharing an edge.
class CHistogramDrawDefault final : public CHistogramDrawStrategy {
public:
    static CHistogramDrawDefault* Instance();
    void Draw(const CHistogramWellDraw* well, host::IDeviceContext& dc, const host::CRect& plotArea) const override;

private:
    CHistogramDrawDefault() = default;
};

// A 2-pixel polyline through the bin centres with a 6 x 6 marker on every point.
class CHistogramDrawLine final : public CHistogramDrawStrategy {
public:
    static CHistogramDrawLine* Instance();
    void Draw(const CHistogramWellDraw* well, host::IDeviceContext& dc, const host::CRect& plotArea) const override;

private:
    CHistogramDrawLine() = default;
};

} // namespace CurveStandardSpace
