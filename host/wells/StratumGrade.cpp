/*
 * Turns the text of a grade into the store's zero-based index, trying the number before the names:
 * "3" gives 2, as does "三级".
 */
#include "host/wells/StratumGrade.h"

#include "host/TextConvert.h"

namespace host {

std::optional<int> ParseStratumGrade(std::string_view text)
{
    text = TrimWhitespace(text);
    if (const auto number = TryParseInt(text); number && *number >= 1 && *number <= kStratumGradeCount)
        return *number - 1;
    for (int g = 0; g < kStratumGradeCount; ++g)
        if (text == kStratumGradeNames[static_cast<std::size_t>(g)])
            return g;
    return std::nullopt;
}

} // namespace host
