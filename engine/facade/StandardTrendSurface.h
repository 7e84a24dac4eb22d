#pragma once
// Trend surface method: the histogram calculators give the value range and, per well,
// the peak feature; the trend surface calculator computes the features, fits the
// surface and writes the shifted curves; the map draws it.
#include <memory>
#include <vector>

#include "charts/TrendSurfaceDraw.h"
#include "engine/facade/StandardFacade.h"
#include "trend/TrendSurfaceCalculator.h"

namespace CurveStandardSpace {

class CStandardTrendSurface : public CStandardFacade {
public:
    // The features and positions of every used well.
    void Calculate() override;
    // The histogram calculators always count bins (the peak feature takes BinCount).
    void SetCountMode(int mode) override;
    // Correction of well i, as Revise applies it.
    void SetCorrection(int i, double value);
    // Per well, the feature value its result curve will have if Revise ran now with the
    // corrections the calculators hold, as an analysis of the result curve would find it:
    // the window's samples as the file stores them, the value range common to the result
    // curves, the same feature and interval count. A well that gets no curve keeps its own
    // feature value; an unused well has none.
    std::vector<double> ResultFeatures() const;

    // The map the dialog sets mode and isoline steps on; null before SetWellCount.
    CTrendSurfaceDraw* TrendDraw() const { return static_cast<CTrendSurfaceDraw*>(DrawManager.get()); }

    // Bin widths, chart styles and well colours belong to the histogram chart.
    void SetBinStep(double) = delete;
    void SetDrawStrategy(CHistogramDrawStrategy*) = delete;
    void SetWellColor(int, host::RgbColour) = delete;

    // One CTrendSurfaceWellCalculator per well; the dialog reads the results from it and
    // sets the degree and value type on it.
    std::unique_ptr<CTrendSurfaceCalculator> MethodManager;
    int Degree = 1; // the degree last chosen by the dialog

protected:
    CCalculatorManager* RevisingManager() const override { return MethodManager.get(); }
    void ReleaseWells() override;
    void CreateManagers() override;
    void AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram) override;
};

} // namespace CurveStandardSpace
