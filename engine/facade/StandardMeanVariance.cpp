#include "engine/facade/StandardMeanVariance.h"

namespace CurveStandardSpace {

double CStandardMeanVariance::GetMean(int i) const
{
    const auto* c = IsWell(i) && MethodManager
                        ? static_cast<const CMeanVarianceWellCalculator*>(MethodManager->GetCalculator(i))
                        : nullptr;
    return c != nullptr ? c->Mean : kMissingValue;
}

void CStandardMeanVariance::ReleaseWells()
{
    MethodManager.reset();
}

void CStandardMeanVariance::CreateManagers()
{
    CStandardFacade::CreateManagers();
    MethodManager = std::make_unique<CCalculatorManager>();
}

void CStandardMeanVariance::AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram)
{
    CStandardFacade::AddWell(i, record, histogram);
    auto method = std::make_unique<CMeanVarianceWellCalculator>();
    method->Records.push_back(&record);
    MethodManager->Add(std::move(method));
}

} // namespace CurveStandardSpace
