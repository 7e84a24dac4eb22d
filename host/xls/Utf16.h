#pragma once
// UTF-8 to UTF-16, the form the workbook stores its texts in.
#include <string>
#include <string_view>

namespace host {

// Each invalid or truncated UTF-8 sequence becomes U+FFFD, so a text with a damaged byte
// still exports with everything else in it intact.
std::u16string Utf8ToUtf16(std::string_view utf8);

inline bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace host
