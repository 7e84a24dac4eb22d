#include "host/TextConvert.h"

#include <charconv>
#include <cmath>
#include <limits>

std::string AfxFloatToString(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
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
