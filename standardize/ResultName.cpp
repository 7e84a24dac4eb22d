/*
 * Builds a default result name from a curve type and maps the shared curve name rule to the faults
 * shown for a result name. The proposal is not checked here: an odd type can give a name that
 * CheckResultNameText refuses.
 */
#include "standardize/ResultName.h"

#include "host/Gbk.h"
#include "host/wells/CurveNameRule.h"

#include <optional>

using namespace host;

std::string ProposeResultName(std::string_view curveType)
{
    if (curveType.find(kResultNameSuffix) != std::string_view::npos)
        return std::string(curveType);
    // Lengths are counted in GBK, where a Chinese character takes two bytes: the suffix needs 1 +
    // 6 = 7 bytes, and the type gets the rest.
    const std::size_t budget = kResultNameMaxBytes - *GbkByteLength(kResultNameSuffix);
    // Whole characters of the type, as many as fit before the suffix.
    std::size_t cut = 0;
    std::size_t used = 0;
    while (cut < curveType.size()) {
        // Steps over UTF-8 continuation bytes (10xxxxxx), so a cut never splits a character.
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
    // With 7 bytes left for the type, "ABCDEF_GH" is cut to "ABCDEF_" and then trimmed to
    // "ABCDEF". A type that fits whole keeps its own trailing separator.
    std::string_view stem = curveType.substr(0, cut);
    // A type cut after a separator would give "CMR__标准化".
    if (cut < curveType.size())
        while (!stem.empty() && (stem.back() == '_' || stem.back() == '-'))
            stem.remove_suffix(1);
    return std::string(stem) + std::string(kResultNameSuffix);
}

ResultNameFault CheckResultNameText(std::string_view name)
{
    switch (CheckCurveNameRule(name)) {
    case CurveNameFault::Length:
        return ResultNameFault::Length;
    case CurveNameFault::Characters:
        return ResultNameFault::Characters;
    case CurveNameFault::None:
        break;
    }
    return ResultNameFault::None;
}
