/*
 * Reads a well's role and name through its record at each call, with kRoleUnused and an empty name
 * when no record is set.
 */
#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

int CWellCalculator::GetRole() const
{
    const CWellCurveData* record = GetRecord();
    return record != nullptr ? record->Role : kRoleUnused;
}

std::string CWellCalculator::GetWellName() const
{
    const CWellCurveData* record = GetRecord();
    return record != nullptr ? record->WellName : std::string();
}

} // namespace CurveStandardSpace
