#pragma once
// The result curve's name: the name proposed for a curve type, and the rules a name must
// meet before any curve is written under it.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/wells/CurveNameRule.h"

inline constexpr std::string_view kResultNameSuffix = "_标准化";
inline constexpr std::size_t kResultNameMaxBytes = host::kCurveNameMaxBytes;

inline constexpr const char* kResultNameLengthMessage =
    "曲线结果名称不能为空且最长不超过14个字符（7个中文字符）。";
inline constexpr const char* kResultNameCharacterMessage =
    "曲线结果名称不能含有“.”、“:”、空格或控制字符，不能以“#”或“~”开头，也不能是一个数字。";
// Followed by "（井 W 的 DEPT）。": the well and its index mnemonic.
inline constexpr const char* kResultNameIndexMessage = "曲线结果名称不能与深度索引同名";
inline constexpr const char* kResultNameExistsQuestion = "曲线结果名称已经存在，要覆盖已有曲线吗？";

// The curve type's name followed by the suffix, unless the name already holds the
// suffix (an earlier result proposes itself again). A type too long for the suffix to fit
// within kResultNameMaxBytes is cut to whole characters that do ("CMR_PHI_CONV" gives
// "CMR_PHI_标准化").
std::string ProposeResultName(std::string_view curveType);

enum class ResultNameFault {
    None,
    Length,     // empty, or longer than kResultNameMaxBytes
    Characters, // a LAS file could not hold it as a curve mnemonic that reads back the same
};

// The checks of a name whose surrounding white space is already removed.
ResultNameFault CheckResultNameText(std::string_view name);
