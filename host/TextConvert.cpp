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
    return std::string(buffer, result.ptr);
}

double RoundToSignificantDigits(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

std::string PlainNumberText(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? "0" : AfxFloatToString(value);
    char buffer[64];
    // The usual case: %g already gives plain digits without trailing zeros.
    const auto general = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (std::find(buffer, general.ptr, 'e') == general.ptr)
        return std::string(buffer, general.ptr);
    // The rounded digits and the decimal exponent, then laid out without the exponent.
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    const bool negative = text.front() == '-';
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            mantissa += c;
    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (mantissa.size() < wholeDigits)
            mantissa.append(wholeDigits - mantissa.size(), '0');
        whole = mantissa.substr(0, wholeDigits);
        fraction = mantissa.substr(wholeDigits);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string result = negative ? "-" : "";
    result += whole;
    if (!fraction.empty())
        result += "." + fraction;
    return result;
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
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on overflow; keep the sign and magnitude class.
        const bool negative = text.front() == '-';
        if (end != text.data() + text.size())
            return std::nullopt;
        // Underflow or overflow: decide by the exponent's sign.
        const auto e = text.find_first_of("eE");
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
