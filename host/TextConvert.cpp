/*
 * Converts numbers to text and back with to_chars and from_chars, so the decimal point is a dot
 * whatever the locale. The Try parsers trim the text, drop a leading plus and accept it only if
 * the number reaches its end; the Afx parsers turn their empty result into 0. PlainNumberText
 * wraps WritePlainNumber, which lays the digits out itself when the general format would use an
 * exponent.
 */
#include "host/TextConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

std::string AfxFloatToString(double value)
{
    constexpr int kSignificantDigits = 15;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kSignificantDigits);
    // to_chars writes no terminating null, so its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

// Rounds by writing the value in scientific form and reading it back: 107.65140000000001 at 15
// digits becomes 1.07651400000000e+02 and returns as 107.6514.
double RoundToSignificantDigits(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    char buffer[64];
    // The precision counts digits after the point, and one more stands before it, hence digits -
    // 1.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    // Starts as the input because from_chars leaves it alone on overflow: the largest double
    // rounded up to 15 digits no longer fits and comes back unchanged.
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

char* WritePlainNumber(char* out, double value, int digits)
{
    // Negative zero compares equal to 0.0 too, so it loses its sign here.
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    if (!std::isfinite(value))
        return std::to_chars(out, out + kPlainNumberRoom, value, std::chars_format::general, 15).ptr;
    // The usual case: %g already gives plain digits without trailing zeros.
    const auto general = std::to_chars(out, out + kPlainNumberRoom, value, std::chars_format::general, digits);
    if (std::find(out, general.ptr, 'e') == general.ptr)
        return general.ptr;
    // The rounded digits and the decimal exponent, then laid out without the exponent.
    char buffer[64];
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
    const std::size_t e = text.find('e');
    int exponent = 0;
    // from_chars rejects a leading plus, so the start moves one further for "e+20" but not for
    // "e-05".
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    char mantissa[32];
    std::size_t digitCount = 0;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            mantissa[digitCount++] = c;
    // At least one digit stays.
    while (digitCount > 1 && mantissa[digitCount - 1] == '0')
        --digitCount;
    char* p = out;
    if (text.front() == '-')
        *p++ = '-';
    if (exponent >= 0) {
        // An exponent of 20 means 21 digits before the point: 1e20 has the single digit 1, and the
        // loop pads it with 20 zeros.
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        for (std::size_t i = 0; i < wholeDigits; ++i)
            *p++ = i < digitCount ? mantissa[i] : '0';
        if (digitCount > wholeDigits) {
            *p++ = '.';
            for (std::size_t i = wholeDigits; i < digitCount; ++i)
                *p++ = mantissa[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        // The first digit stands at place -exponent after the point, with zeros before it:
        // 0.0000123 has exponent -5 and digits 123, so four zeros come first.
        p = std::fill_n(p, -exponent - 1, '0');
        for (std::size_t i = 0; i < digitCount; ++i)
            *p++ = mantissa[i];
    }
    return p;
}

std::string PlainNumberText(double value, int digits)
{
    char buffer[kPlainNumberRoom];
    return std::string(buffer, WritePlainNumber(buffer, value, digits));
}

std::string AfxIntToString(int value)
{
    return std::to_string(value);
}

std::string_view TrimWhitespace(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<double> TryParseDouble(std::string_view text)
{
    text = TrimWhitespace(text);
    // from_chars does not take a plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on overflow; keep the sign and magnitude class.
        const bool negative = text.front() == '-';
        // Even when out of range, end marks where the number stopped, so "1e999x" is still refused
        // as text.
        if (end != text.data() + text.size())
            return std::nullopt;
        // Underflow or overflow: decide by the exponent's sign.
        const auto e = text.find_first_of("eE");
        // "1e-400" has a minus after the e and gives 0, while "-1e400" gives negative infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        if (tiny)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> TryParseInt(std::string_view text)
{
    text = TrimWhitespace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both a value beyond int, such as "2147483648", and a remainder, as in "3.5", give no result.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

double AfxStringToFloat(std::string_view text)
{
    return TryParseDouble(text).value_or(0.0);
}

int AfxStringToInt(std::string_view text)
{
    return TryParseInt(text).value_or(0);
}
