#include "host/wells/LasParser.h"
#include "host/wells/LasText.h"

#include <cctype>

namespace host {

using namespace las_text;

std::string_view las_text::SectionKeyword(std::string_view afterTilde)
{
    std::size_t end = 0;
    while (end < afterTilde.size() && !IsBlank(afterTilde[end]) && afterTilde[end] != '|' && afterTilde[end] != '[')
        ++end;
    return afterTilde.substr(0, end);
}

las_text::CurveLineKind las_text::ClassifyCurveLine(std::string_view text, const LasItem& item)
{
    if (!item.hasPeriod && text.find(':') == std::string_view::npos)
        return CurveLineKind::NotCurve;
    if (ParseWholeNumber(SectionKeyword(TrimLeft(text))))
        return CurveLineKind::DataLike;
    return CurveLineKind::Curve;
}

LasItem ParseLasItem(std::string_view line)
{
    LasItem item;
    std::size_t nameStart = 0;
    while (nameStart < line.size() && IsBlank(line[nameStart]))
        ++nameStart;
    const std::size_t firstColon = line.find(':', nameStart);
    const std::size_t headEnd = firstColon == kNpos ? line.size() : firstColon;
    const std::string_view head = line.substr(0, headEnd);

    // ".ILM .OHMM": a leading period before the mnemonic, when another period follows.
    if (nameStart < head.size() && head[nameStart] == '.' && head.find('.', nameStart + 1) != kNpos)
        ++nameStart;
    // "I. Res..OHM-M", "COND..MS/M": a period ending the mnemonic, then the delimiter.
    // "TDEP  ..1IN" keeps the usual reading: the unit ".1IN" after a blank; so does a
    // value such as "WELL.   ../../x", set off by a run of blanks.
    std::size_t period = kNpos;
    for (std::size_t i = nameStart + 1; i + 1 < head.size(); ++i) {
        if (IsBlank(head[i]) && IsBlank(head[i - 1]))
            break;
        const auto before = static_cast<unsigned char>(head[i - 1]);
        if (head[i] == '.' && head[i + 1] == '.' && (std::isalnum(before) || before >= 0x80 || before == ']' || before == ')')) {
            period = i + 1;
            break;
        }
    }
    if (period == kNpos)
        period = head.find('.', nameStart);

    if (period == kNpos) {
        // "DRILLED  :12/11/2010": no unit field; the text after the colon is the value.
        item.hasPeriod = false;
        item.mnemonic = Trimmed(line.substr(nameStart, headEnd - nameStart));
        const std::size_t valueStart = firstColon == kNpos ? line.size() : firstColon + 1;
        const std::string_view value = TrimWhitespace(line.substr(valueStart));
        item.value = std::string(value);
        item.valueBegin = value.empty() ? valueStart : static_cast<std::size_t>(value.data() - line.data());
        item.valueEnd = item.valueBegin + value.size();
        return item;
    }

    item.mnemonic = Trimmed(line.substr(nameStart, period - nameStart));
    // The unit runs to the first blank, or to a colon followed by a blank ("hh:mm" is a unit).
    std::size_t unitEnd = period + 1;
    while (unitEnd < line.size() && !IsBlank(line[unitEnd])) {
        if (line[unitEnd] == ':' && (unitEnd + 1 == line.size() || IsBlank(line[unitEnd + 1])))
            break;
        ++unitEnd;
    }
    item.unit = std::string(line.substr(period + 1, unitEnd - period - 1));

    // The description starts after the first colon followed by a blank (times such as
    // 23:15 stay in the value), else after the last colon.
    std::size_t colon = kNpos;
    for (std::size_t i = unitEnd; i < line.size(); ++i) {
        if (line[i] == ':' && (i + 1 == line.size() || IsBlank(line[i + 1]))) {
            colon = i;
            break;
        }
    }
    if (colon == kNpos) {
        const std::size_t last = line.rfind(':');
        colon = (last != kNpos && last >= unitEnd) ? last : kNpos;
    }
    const std::size_t valueLimit = colon == kNpos ? line.size() : colon;
    const std::string_view value = TrimWhitespace(line.substr(unitEnd, valueLimit - unitEnd));
    item.value = std::string(value);
    item.valueBegin = value.empty() ? unitEnd : static_cast<std::size_t>(value.data() - line.data());
    item.valueEnd = item.valueBegin + value.size();
    if (colon != kNpos)
        item.description = Trimmed(line.substr(colon + 1));
    return item;
}

std::string_view LasFirstWord(std::string_view value)
{
    value = TrimLeft(value);
    std::size_t end = 0;
    while (end < value.size() && !IsBlank(value[end]))
        ++end;
    return value.substr(0, end);
}

std::optional<double> ParseLasNumber(std::string_view token)
{
    return ParseWholeNumber(TrimWhitespace(token));
}

bool CanBeLasCurveName(std::string_view name)
{
    const auto readBack = CurveNameOf(" " + std::string(name) + ".  :");
    return !name.empty() && readBack && *readBack == name;
}

std::optional<std::string> CurveNameOf(std::string_view line)
{
    if (IsBlankLine(line) || IsComment(line) || TrimLeft(line).starts_with('~'))
        return std::nullopt;
    const LasItem item = ParseLasItem(line);
    if (ClassifyCurveLine(line, item) != CurveLineKind::Curve)
        return std::nullopt;
    return item.mnemonic.empty() ? std::string("UNKNOWN") : item.mnemonic;
}

} // namespace host
