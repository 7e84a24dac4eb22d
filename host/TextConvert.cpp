#include "host/TextConvert.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace host {

std::string AfxFloatToString(double value)
{
    constexpr int kSignificantDigits = 15;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kSignificantDigits);
    // to_chars writes no terminating null, so its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

namespace {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

// |value| rounded to `digits` significant digits as the integer digits·10^-power, an exact
// double below 10^15, with 0 <= power <= 22 so that 10^power is exact too.
struct RoundedDecimal {
    double digits;
    int power;
};

// A double as the sum of two with at most 26 significant bits each, so that the product
// of two such halves is exact (Veltkamp's split).
struct SplitDouble {
    double high;
    double low;
};

constexpr SplitDouble Split(double value)
{
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double scaled = kSplitter * value;
    const double high = scaled - (scaled - value);
    return {high, value - high};
}

constexpr auto kSplitPowersOfTen = [] {
    std::array<SplitDouble, kLargestExactPower + 1> split{};
    for (int k = 0; k <= kLargestExactPower; ++k)
        split[static_cast<std::size_t>(k)] = Split(kExactPowersOfTen[k]);
    return split;
}();

// What a·10^k - product is, exactly (Dekker's product: what an fma gives, without a call
// where the processor baseline has no fma).
double ProductError(double a, int k, double product)
{
    const SplitDouble x = Split(a);
    const SplitDouble y = kSplitPowersOfTen[static_cast<std::size_t>(k)];
    return ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low;
}

// Found without text for |value| whose digits scale to such an integer by an exact power
// of ten: a·10^k is known exactly as the product plus its rounding error, so the integer
// it rounds to is clear unless it lies within a hair of a half. Nothing when the value is
// outside that range, next to a decade or near a tie: the text decides those. Inlined:
// called once a value in the writing of a column, the call and its result in memory
// cost a tenth of the time.
[[gnu::always_inline]] inline std::optional<RoundedDecimal> RoundWithoutText(double value, int digits)
{
    if (digits < 1 || digits > 15 || value == 0.0 || !std::isfinite(value))
        return std::nullopt;
    const double a = std::fabs(value);
    const double low = kExactPowersOfTen[digits - 1];
    const double high = kExactPowersOfTen[digits];
    // k such that a·10^k has `digits` digits before the point: an estimate from the binary
    // exponent that is never too small, then a step down when it was one too large.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF) - 1023;
    if (binaryExponent < -64)
        return std::nullopt; // subnormal or far below any exact power of ten
    // floor(binaryExponent · log10 2), exactly for these exponents
    const int decade = (binaryExponent * 78913) >> 18;
    int k = digits - 1 - decade;
    double product = 0.0;
    for (;; --k) {
        if (k < 0 || k > kLargestExactPower)
            return std::nullopt;
        product = a * kExactPowersOfTen[k];
        if (product < high)
            break;
    }
    if (product < low + 1.0 || product > high - 1.0)
        return std::nullopt;
    const double error = ProductError(a, k, product); // a·10^k = product + error, exactly
    const double whole = static_cast<double>(static_cast<std::int64_t>(product)); // below 2^53: exact floor
    const double fraction = (product - whole) + error;
    constexpr double kTieMargin = 1e-9;
    if (std::fabs(fraction - 0.5) < kTieMargin)
        return std::nullopt;
    return RoundedDecimal{whole + (fraction > 0.5 ? 1.0 : 0.0), k};
}

// How many of the decimal digits of 0 < n < 10^16 are trailing zeros.
int TrailingZeros(std::uint64_t n)
{
    int zeros = 0;
    if (n % 100000000 == 0) {
        n /= 100000000;
        zeros += 8;
    }
    if (n % 10000 == 0) {
        n /= 10000;
        zeros += 4;
    }
    if (n % 100 == 0) {
        n /= 100;
        zeros += 2;
    }
    return zeros + (n % 10 == 0 ? 1 : 0);
}

// The plain digits %g gives for a rounded decimal it writes without an exponent (decimal
// exponent -4 up to digits - 1), trailing zeros dropped. Returns the end.
char* WriteRoundedDecimal(char* out, bool negative, RoundedDecimal rounded, int digits)
{
    // Two digits at a time, the low eight from 32-bit arithmetic.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    // The digits in the last 16 places, room after them for copies of a fixed size.
    char text[32] = {};
    const auto integer = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded.digits)); // below 10^15
    auto low = static_cast<std::uint32_t>(integer % 100000000);
    auto high = static_cast<std::uint32_t>(integer / 100000000);
    for (int place = 14; place >= 8; place -= 2, low /= 100)
        std::memcpy(text + place, kPairs + 2 * (low % 100), 2);
    for (int place = 6; place >= 0; place -= 2, high /= 100)
        std::memcpy(text + place, kPairs + 2 * (high % 100), 2);
    const char* first = text + 16 - digits;
    const int exponent = digits - 1 - rounded.power;
    const int wholeDigits = exponent >= 0 ? exponent + 1 : 0;
    const int used = std::max({digits - TrailingZeros(integer), wholeDigits, 1});
    // out has kPlainNumberRoom chars: every copy below is 16 wide, and the end is set after.
    char* p = out;
    *p = '-';
    p += negative;
    if (exponent >= 0) {
        std::memcpy(p, first, 16);
        p += wholeDigits;
        if (used > wholeDigits) {
            *p++ = '.';
            std::memcpy(p, first + wholeDigits, 16);
            p += used - wholeDigits;
        }
        return p;
    }
    std::memcpy(p, "0.000", 5);
    p += 1 - exponent; // "0." and the zeros before the first digit
    std::memcpy(p, first, 16);
    return p + used;
}

} // namespace

double RoundToSignificantDigits(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    // One division of two exact doubles rounds once, correctly, to what the text reads as.
    if (const std::optional<RoundedDecimal> rounded = RoundWithoutText(value, digits)) {
        const double magnitude = rounded->digits / kExactPowersOfTen[rounded->power];
        return value < 0 ? -magnitude : magnitude;
    }
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

char* WritePlainNumber(char* out, double value, int digits)
{
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    if (!std::isfinite(value))
        return std::to_chars(out, out + kPlainNumberRoom, value, std::chars_format::general, 15).ptr;
    // Most values of a log: the rounded digits straight from the arithmetic.
    if (const std::optional<RoundedDecimal> rounded = RoundWithoutText(value, digits)) {
        const int exponent = digits - 1 - rounded->power;
        if (exponent >= -4 && exponent < digits)
            return WriteRoundedDecimal(out, value < 0, *rounded, digits);
    }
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
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    char mantissa[32];
    std::size_t digitCount = 0;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            mantissa[digitCount++] = c;
    while (digitCount > 1 && mantissa[digitCount - 1] == '0')
        --digitCount;
    char* p = out;
    if (text.front() == '-')
        *p++ = '-';
    if (exponent >= 0) {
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

std::vector<std::string> SplitNameLists(const std::vector<std::string>& items)
{
    std::vector<std::string> names;
    for (const std::string& item : items) {
        std::size_t start = 0;
        while (start <= item.size()) {
            const std::size_t comma = std::min(item.find(',', start), item.size());
            const std::string name(TrimWhitespace(std::string_view(item).substr(start, comma - start)));
            if (!name.empty())
                names.push_back(name);
            start = comma + 1;
        }
    }
    return names;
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

} // namespace host
