#pragma once
// The five stratum grades: the store's 0..4, named 一级..五级 wherever a user sees them.
#include <array>
#include <optional>
#include <string_view>

namespace host {

inline constexpr int kStratumGradeCount = 5;

inline constexpr std::array<std::string_view, kStratumGradeCount> kStratumGradeNames = {"一级", "二级", "三级",
                                                                                         "四级", "五级"};

// "1".."5" or "一级".."五级", blanks around allowed, as 0..4; nothing for anything else.
std::optional<int> ParseStratumGrade(std::string_view text);

} // namespace host
