#pragma once
// The five stratum grades as the dialogs name them; grade index 0 is "一级".
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 5> kLayerGradeNames = {"一级", "二级", "三级", "四级", "五级"};

// Index 0..4 of a grade name (ASCII letters compared without regard to case), -1 for none.
int LayerGradeIndex(std::string_view name);
