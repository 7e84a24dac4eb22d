#pragma once
// curvestd trend PROJECT [options]: opens the trend surface dialog on the headless toolkit
// and works it as a user would: the wells and the layer, the feature, the degree and the
// map settings, 趋势分析 and, unless analyse-only, 标准化.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/DialogRun.h"

namespace cli {

struct TrendOptions : DialogOptions {
    std::vector<std::string> wells = {"all"};
    std::optional<std::string> feature; // peak or mean
    std::optional<int> bins;
    std::optional<int> degree;
    std::vector<std::string> gridCells; // NX NY
    std::vector<std::string> gridStep;  // SX SY
    bool residual = false;
};

// The exit status, as for the other method commands.
int RunTrend(const TrendOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
