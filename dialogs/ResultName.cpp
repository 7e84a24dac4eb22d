#include "dialogs/ResultName.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/Gbk.h"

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

std::string ProposeResultName(std::string_view curveType)
{
    if (curveType.find(kResultNameSuffix) != std::string_view::npos)
        return std::string(curveType);
    const std::size_t budget = kResultNameMaxBytes - *GbkByteLength(kResultNameSuffix);
    // Whole characters of the type, as many as fit before the suffix.
    std::size_t cut = 0;
    std::size_t used = 0;
    while (cut < curveType.size()) {
        std::size_t next = cut + 1;
        while (next < curveType.size() && (static_cast<unsigned char>(curveType[next]) & 0xC0) == 0x80)
            ++next;
        const std::optional<std::size_t> bytes = GbkByteLength(curveType.substr(cut, next - cut));
        if (!bytes)
            return std::string(curveType) + std::string(kResultNameSuffix); // not UTF-8: the checks say so
        if (used + *bytes > budget)
            break;
        used += *bytes;
        cut = next;
    }
    std::string_view stem = curveType.substr(0, cut);
    // A type cut after a separator would give "CMR__标准化".
    if (cut < curveType.size())
        while (!stem.empty() && (stem.back() == '_' || stem.back() == '-'))
            stem.remove_suffix(1);
    return std::string(stem) + std::string(kResultNameSuffix);
}

ResultNameFault CheckResultNameText(std::string_view name)
{
    if (name.empty())
        return ResultNameFault::Length;
    const auto bytes = GbkByteLength(name);
    if (!bytes)
        return ResultNameFault::Characters; // not valid UTF-8: it cannot be stored as given
    if (*bytes > kResultNameMaxBytes)
        return ResultNameFault::Length;
    // The result is stored as a LAS curve mnemonic, which ends at the first '.', is cut
    // at a ':', must not break the line's layout, and must not make the line a comment
    // ('#'), a section ('~') or a data line (a number): else it reads back as another name.
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return c == '.' || c == ':' || IsBlankOrControl(c);
    });
    if (badCharacter || name.front() == '#' || name.front() == '~' || ReadsAsNumber(name))
        return ResultNameFault::Characters;
    return ResultNameFault::None;
}
