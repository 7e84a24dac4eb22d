#pragma once
// The decision aids of an analysis as the method's facade holds it: the advice over the used
// wells, the trend degrees, and what concerns the field in sentences. The dialogs, the report
// and every front end's JSON show the same figures.
#include <string>
#include <vector>

#include "advice/DegreeAdvice.h"
#include "advice/WellAdvice.h"

namespace CurveStandardSpace {

class CStandardFacade;
class CTrendSurfaceCalculator;

// The advice over the used wells, in the order of the facade's statistics; the corrections
// are those the facade holds (PreviewCorrections first for the table's). The fewest samples
// trusted come from the project's settings.
FieldAdvice FacadeAdvice(const CStandardFacade& facade);

// The degrees 1..maxDegree over the wells the trend fit takes (a position, a part in the
// run, a feature value).
DegreeAdvice TrendDegreeAdvice(const CTrendSurfaceCalculator& trend, int maxDegree);

// What concerns the field rather than one well, one sentence each.
std::vector<std::string> AdviceNotes(const FieldAdvice& advice);

// What to say before 分析 pools key wells that disagree, one line each; empty when they agree.
std::string KeyWellDisagreementWarning(const FieldAdvice& advice);

} // namespace CurveStandardSpace
