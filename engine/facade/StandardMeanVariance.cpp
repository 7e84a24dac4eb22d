#include "engine/facade/StandardMeanVariance.h"

namespace CurveStandardSpace {

const CMeanVarianceWellCalculator* CStandardMeanVariance::GetWell(int i) const
{
    return IsWell(i) && MethodManager ? static_cast<const CMeanVarianceWellCalculator*>(MethodManager->GetCalculator(i))
                                      : nullptr;
}

double CStandardMeanVariance::GetMean(int i) const
{
    const CMeanVarianceWellCalculator* c = GetWell(i);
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
