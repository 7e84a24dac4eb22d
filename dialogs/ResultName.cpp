#include "dialogs/ResultName.h"

#include "host/wells/CurveNameRule.h"

std::string ProposeResultName(std::string_view curveType)
{
    std::string name(curveType);
    if (curveType.find(kResultNameSuffix) == std::string_view::npos)
        name += kResultNameSuffix;
    return name;
}

ResultNameFault CheckResultNameText(std::string_view name)
{
    switch (CheckCurveNameRule(name)) {
    case CurveNameFault::Length:
        return ResultNameFault::Length;
    case CurveNameFault::Characters:
        return ResultNameFault::Characters;
    case CurveNameFault::None:
        break;
    }
    return ResultNameFault::None;
}
