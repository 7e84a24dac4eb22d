/*
 * Gives every well a second calculator in MethodManager, built after the histogram one and tied to
 * the same record.
 */
#include "engine/facade/StandardKeyWellMethod.h"

namespace CurveStandardSpace {

CWellCalculator* CStandardKeyWellMethod::MethodCalculator(int i) const
{
    return IsWell(i) && MethodManager ? MethodManager->GetCalculator(i) : nullptr;
}

void CStandardKeyWellMethod::ReleaseWells()
{
    MethodManager.reset();
}

void CStandardKeyWellMethod::CreateManagers()
{
    CStandardFacade::CreateManagers();
    MethodManager = std::make_unique<CCalculatorManager>();
}

void CStandardKeyWellMethod::AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram)
{
    CStandardFacade::AddWell(i, record, histogram);
    std::unique_ptr<CWellCalculator> method = MakeMethodCalculator();
    // The calculator gets the address of the shared record, so it must be released or rebuilt
    // whenever the records are.
    method->SetRecord(&record);
    MethodManager->Add(std::move(method));
}

} // namespace CurveStandardSpace
