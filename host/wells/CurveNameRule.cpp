#include "host/wells/CurveNameRule.h"

#include "host/Gbk.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace host {

namespace {

bool IsBlankOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// What a LAS reader takes for a number rather than a curve mnemonic.
bool ReadsAsNumber(std::string_view name)
{
    if (name.starts_with('+'))
        name.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    return !name.empty() && error == std::errc() && end == name.data() + name.size() && std::isfinite(value);
}

} // namespace

CurveNameFault CheckCurveNameRule(std::string_view name)
{
    if (name.empty())
        return CurveNameFault::Length;
    const auto bytes = GbkByteLength(name);
    if (!bytes)
        return CurveNameFault::Characters; // not valid UTF-8: it cannot be stored as given
    if (*bytes > kCurveNameMaxBytes)
        return CurveNameFault::Length;
    // The name is stored as a LAS curve mnemonic, which ends at the first '.', is cut at a
    // ':', must not break the line's layout, and must not make the line a comment ('#'), a
    // section ('~') or a data line (a number): else it reads back as another name.
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return c == '.' || c == ':' || IsBlankOrControl(c);
    });
    if (badCharacter || name.front() == '#' || name.front() == '~' || ReadsAsNumber(name))
        return CurveNameFault::Characters;
    return CurveNameFault::None;
}

} // namespace host
