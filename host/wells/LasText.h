#pragma once
// Line and token helpers shared by the stages of the LAS reader (item lines, header
// scan, data parse) and by the writer. Internal to host/wells.
#include "host/DecimalFromChars.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/LasParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace host {

namespace las_text {

inline constexpr std::size_t kNpos = std::string::npos;

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == '\f' || c == '\v'; });
}

inline std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

inline std::string Trimmed(std::string_view s)
{
    return std::string(TrimWhitespace(s));
}

inline bool IsComment(std::string_view line)
{
    return TrimLeft(line).starts_with('#');
}

inline char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text up to the first DOS end-of-file mark.
inline std::string_view EffectiveText(std::string_view text)
{
    const void* mark = std::memchr(text.data(), 0x1A, text.size());
    if (mark == nullptr)
        return text;
    return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(mark) - text.data()));
}

inline std::string DetectLineBreak(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == kNpos || text[at] == '\n')
        return "\n";
    return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

// A UTF-8-safe start of a line for messages.
inline std::string Excerpt(std::string_view line)
{
    line = TrimWhitespace(line);
    constexpr std::size_t kMax = 80;
    if (line.size() <= kMax)
        return std::string(line);
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(line.substr(0, cut)) + "...";
}

// The number rule of every LAS field, header and data alike: the whole token, a leading
// '+' allowed, finite (no infinity, no NaN).
inline std::optional<double> ParseWholeNumber(std::string_view token)
{
    if (token.starts_with('+'))
        token.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = DecimalFromChars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(value) || token.empty())
        return std::nullopt;
    return value;
}

// "nan", "NaN", "-nan": the token some writers use for a missing value.
inline bool IsNotANumberText(std::string_view token)
{
    token = TrimWhitespace(token);
    if (token.starts_with('+') || token.starts_with('-'))
        token.remove_prefix(1);
    return token.size() == 3 && (token[0] | 0x20) == 'n' && (token[1] | 0x20) == 'a' && (token[2] | 0x20) == 'n';
}

// Splits text into lines ending in CRLF, LF or a bare CR.
class LineCursor {
public:
    LineCursor(std::string_view text, std::size_t offset, long line) : text_(text), pos_(offset), line_(line) {}

    bool Next(std::string_view& line, long& number)
    {
        if (pos_ >= text_.size())
            return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_;
        line = text_.substr(start, pos_ - start);
        number = line_++;
        if (pos_ < text_.size()) {
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                ++pos_;
            ++pos_;
        }
        return true;
    }

    std::size_t Offset() const { return pos_; }
    long LineNumber() const { return line_; }

private:
    std::string_view text_;
    std::size_t pos_;
    long line_;
};

// The keyword of a section title after its '~' ("Curve" of "~Curve Information").
std::string_view SectionKeyword(std::string_view afterTilde);

enum class CurveLineKind { Curve, NotCurve, DataLike };

// Junk between ~C and ~A (rules of dashes, column titles, stray data) is no curve.
CurveLineKind ClassifyCurveLine(std::string_view text, const LasItem& item);

// ---- writing lines ------------------------------------------------------------------

inline std::string PadRight(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

inline std::string PadLeft(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// " MNEM.UNIT" padded to the width.
inline std::string MnemonicField(std::string_view mnemonic, std::string_view unit, std::size_t width)
{
    std::string field(1, ' ');
    field += mnemonic;
    field += '.';
    field += unit;
    return PadRight(std::move(field), width);
}

// " MNEM.UNIT      VALUE : DESCRIPTION"
inline std::string FormatItem(std::string_view mnemonic, std::string_view unit, std::string_view value,
                       std::string_view description)
{
    std::string line = MnemonicField(mnemonic, unit, 12);
    line += ' ';
    line += PadLeft(std::string(value), 16);
    line += " : ";
    line += description;
    return line;
}

inline std::string FormatCurveLine(std::string_view name, std::string_view unit, std::string_view description)
{
    std::string line = MnemonicField(name, unit, 24);
    line += " : ";
    line += description;
    return line;
}

// The line with the item's value replaced, keeping the colon where it was when it can.
inline std::string ReplaceValue(const std::string& text, const LasItem& item, const std::string& value)
{
    const std::string head = text.substr(0, item.valueBegin);
    const std::string tail = text.substr(item.valueEnd);
    const std::size_t oldLength = item.valueEnd - item.valueBegin;
    std::string field = value;
    if (oldLength == 0) {
        if (!head.empty() && head.back() != ' ' && head.back() != '\t')
            field = std::string(1, ' ') + field;
        if (!tail.empty() && tail.front() != ' ' && tail.front() != '\t')
            field += ' ';
    } else if (field.size() < oldLength) {
        // Right-aligned fields ("1670.000000:") stay right-aligned; others left-aligned.
        field = (!tail.empty() && tail.front() == ':') ? PadLeft(field, oldLength) : PadRight(field, oldLength);
    }
    return head + field + tail;
}

// Whether a row of ~A may run over several lines: WRAP YES, but for a comma-delimited
// file, which is read a line per row whatever WRAP says.
inline bool RowsRunOverLines(const LasHeader& header)
{
    return header.wrapped && header.delimiter != LasDelimiter::Comma;
}

// A value's token written at out (kPlainNumberRoom chars): 15 significant digits, or all
// 17 where 15 would read as the NULL. A value equal to the NULL would read as missing: it
// is written as the next double toward zero (above a NULL of 0), in the fewest digits
// that read back as that, so it stays a value, one unit in the last place off. Returns its end.
inline char* WriteLasValue(char* out, double value, std::optional<double> null)
{
    if (null && value == *null) [[unlikely]] {
        const double next = std::nextafter(value, value > 0 ? 0.0 : std::numeric_limits<double>::infinity());
        for (int digits = 15; digits < 17; ++digits) {
            char* end = WritePlainNumber(out, next, digits);
            if (ParseWholeNumber(std::string_view(out, static_cast<std::size_t>(end - out))) == next)
                return end;
        }
        return WritePlainNumber(out, next, 17);
    }
    char* end = WritePlainNumber(out, value);
    // Only a value within a rounding of the NULL can read as it: 15 digits are off by at
    // most half a unit of the 15th.
    if (null && value != *null && std::fabs(value - *null) <= 1e-14 * std::fabs(*null) &&
        ParseWholeNumber(std::string_view(out, static_cast<std::size_t>(end - out))) == null)
        end = WritePlainNumber(out, value, 17);
    return end;
}

inline std::string LasValueText(double value, std::optional<double> null)
{
    char buffer[kPlainNumberRoom];
    return std::string(buffer, WriteLasValue(buffer, value, null));
}

// A description as a ~C line can hold it: a ':' there would start a new field.
inline std::string SafeDescription(std::string_view description)
{
    std::string text(description);
    std::replace(text.begin(), text.end(), ':', ' ');
    return text;
}

// False, with the reason, for a curve name that a ~C line cannot hold so that it reads back the same.
inline bool CheckCurveName(const std::string& name, std::string& error)
{
    if (CanBeLasCurveName(name))
        return true;
    error = MessageText(MessageId::LasCurveNameUnwritable, {name});
    return false;
}

} // namespace las_text

} // namespace host
