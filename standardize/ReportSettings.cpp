/*
 * Appends label and value rows to the report's settings, which appear in the order of the calls.
 */
#include "standardize/ReportSettings.h"

namespace CurveStandardSpace {

void AddRunSettings(ReportContent& content, const std::string& curve, const std::string& resultName,
                    const std::string& grade)
{
    content.settings.push_back({"曲线类型", curve});
    content.settings.push_back({"结果名称", resultName});
    content.settings.push_back({"分层级别", grade});
}

void AddLayerSettings(ReportContent& content, const ReportLayerChoice& choice)
{
    // Indexed by the value of ReportLayerStyle, so the order here must follow that enum.
    constexpr const char* kStyles[] = {"分层", "界限点", "界限点+厚度", "全井段"};
    if (choice.style)
        content.settings.push_back({"标准层选择方式", kStyles[static_cast<int>(*choice.style)]});
    // An unset style equals none of the enumerators, so it reaches the last branch and still gets
    // its 分层 row when a layer is given. WholeLog adds no row beyond its style, and depths are
    // listed whatever the style.
    if (choice.style == ReportLayerStyle::StratumRange)
        content.settings.push_back({"界限点", choice.rangeFrom + " 到 " + choice.rangeTo});
    else if (choice.style == ReportLayerStyle::StratumThickness)
        content.settings.push_back({"界限点+厚度", choice.thickBase + " + " + choice.thickness + " m"});
    else if (choice.style != ReportLayerStyle::WholeLog && choice.layer)
        content.settings.push_back({"分层", *choice.layer});
    for (const std::string& depth : choice.depths)
        content.settings.push_back({"深度", depth});
}

} // namespace CurveStandardSpace
