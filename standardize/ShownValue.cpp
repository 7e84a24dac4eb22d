/*
 * Rounds numbers by printing them and parsing the text back, so a value in use equals the one
 * displayed.
 */
#include "standardize/ShownValue.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/Common.h"
#include "host/MissingValue.h"
#include "host/TextConvert.h"

using namespace host;

std::string ShownText(double value)
{
    return FormatValue(value, kShownDigits);
}

double AsShown(double value)
{
    if (IsMissingValue(value))
        return value;
    return TryParseDouble(ShownText(value)).value_or(kMissingValue);
}

double RoundAsShownFixed(double value)
{
    // The largest double in fixed notation needs 309 integer digits, a sign, a point and four
    // decimals, so 400 characters suffice.
    std::array<char, 400> text{};
    const auto printed = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4);
    double shown = 0.0;
    std::from_chars(text.data(), printed.ptr, shown);
    // -0.00004 prints as -0.0000; this also drops its minus sign.
    return std::fabs(shown) < kShownZero ? 0.0 : shown;
}
