#pragma once
// Name comparisons the way the host makes them: ASCII letters without case, every
// other byte as it is.
#include <string_view>

namespace host {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

} // namespace host
