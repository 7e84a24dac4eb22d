/*
 * Works out which part a well plays and which wells share its statistics. Role and name are read
 * from the record at each call, so a changed role alters the grouping at once, while statistics
 * already computed stay until the next Analyse.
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

std::vector<const CWellCalculator*> CWellCalculator::PooledGroup() const
{
    if (GetRole() != kRoleKeyWell)
        return {this};
    std::vector<const CWellCalculator*> group;
    if (Siblings == nullptr)
        return {this};
    for (const auto& sibling : *Siblings) {
        if (sibling == nullptr || sibling->GetRole() != kRoleKeyWell)
            continue;
        // With key wells at Index 2 and 5, the calculator at 2 gets both and the one at 5 gets an
        // empty group, so no sample is pooled twice.
        if (sibling->Index >= 0 && sibling->Index < Index)
            return {};
        group.push_back(sibling.get());
    }
    return group;
}

const CWellCalculator* CWellCalculator::FirstKeyWell() const
{
    if (Siblings == nullptr)
        return nullptr;
    // Goes by position in the list, not by Index.
    for (const auto& sibling : *Siblings)
        if (sibling != nullptr && sibling->GetRole() == kRoleKeyWell)
            return sibling.get();
    return nullptr;
}

} // namespace CurveStandardSpace
