#pragma once
// The report's settings rows that do not depend on a method: the curve, the result name,
// the grade and how the standard layer was chosen, as the run was set up.
#include <optional>
#include <string>
#include <vector>

#include "standardize/QcReport.h"

namespace CurveStandardSpace {

// How each well's window was chosen, in the order of the dialogs' radios.
enum class ReportLayerStyle { Layer = 0, StratumRange = 1, StratumThickness = 2, WholeLog = 3 };

struct ReportLayerChoice {
    std::optional<ReportLayerStyle> style;
    std::string rangeFrom, rangeTo;   // 界限点: the strata named
    std::string thickBase, thickness; // 界限点+厚度: the stratum and the metres as entered
    std::optional<std::string> layer; // 分层: the first well's standard layer, when there is a well
    std::vector<std::string> depths;  // the wells' own windows, WELL=TOP:BOTTOM
};

void AddRunSettings(ReportContent& content, const std::string& curve, const std::string& resultName,
                    const std::string& grade);
void AddLayerSettings(ReportContent& content, const ReportLayerChoice& choice);

} // namespace CurveStandardSpace
