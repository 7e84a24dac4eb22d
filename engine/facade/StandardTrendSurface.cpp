#include "engine/facade/StandardTrendSurface.h"

namespace CurveStandardSpace {

void CStandardTrendSurface::Calculate()
{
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
        c->Correction = value;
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
    well->Records.push_back(&record);
    well->PeakSource = &histogram;
    MethodManager->Add(std::move(well));
}

} // namespace CurveStandardSpace
