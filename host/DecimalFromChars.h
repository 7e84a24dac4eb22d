#pragma once
// std::from_chars for a double, with the plain decimal LAS files are made of ("-1234.5678":
// no exponent, at most 19 digits) read in one pass. A mantissa up to 2^53 and a power of ten up
// to 1e22 are both exact doubles, so the one division rounds once, correctly, to the very
// double from_chars gives. Everything else goes to std::from_chars itself.
#include <charconv>
#include <cstdint>
#include <system_error>

namespace host {

inline std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMostDigits = 19; // 10^19 - 1 still fits in 64 bits
    constexpr std::uint64_t kLargestExact = std::uint64_t{1} << 53;
    const auto digitAt = [last](const char* p) {
        return p != last ? static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' : 10u;
    };
    const char* p = first;
    const bool negative = p != last && *p == '-';
    p += negative;
    const char* wholeStart = p;
    std::uint64_t mantissa = 0; // may wrap past 19 digits; such a token is read by from_chars
    for (unsigned digit = digitAt(p); digit < 10; digit = digitAt(++p))
        mantissa = mantissa * 10 + digit;
    const long wholeDigits = p - wholeStart;
    long fractionDigits = 0;
    if (wholeDigits > 0 && p != last && *p == '.') {
        const char* fractionStart = ++p;
        for (unsigned digit = digitAt(p); digit < 10; digit = digitAt(++p))
            mantissa = mantissa * 10 + digit;
        fractionDigits = p - fractionStart;
    }
    const bool plain = wholeDigits > 0 && (fractionDigits > 0 || p[-1] != '.') &&
                       wholeDigits + fractionDigits <= kMostDigits && mantissa <= kLargestExact &&
                       (p == last || (*p != 'e' && *p != 'E'));
    if (!plain)
        return std::from_chars(first, last, value);
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return {p, std::errc()};
}

} // namespace host
