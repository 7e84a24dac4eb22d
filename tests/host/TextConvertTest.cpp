#include "host/TextConvert.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace host;

TEST(FloatToString, GivesAtMostFifteenSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {1.5, "1.5"},
                 {0.1, "0.1"},
                 {-2.0, "-2"},
                 {123456.789, "123456.789"},
                 {1e300, "1e+300"},
                 {-1.5272000000000001, "-1.5272"},
                 {37.131759999999986, "37.13176"},
                 {0.1 + 0.2, "0.3"},
                 {1.0 / 3.0, "0.333333333333333"},
                 {3.4028234663852886e38, "3.40282346638529e+38"}};
    for (const auto& c : cases)
        EXPECT_EQ(AfxFloatToString(c.value), c.text) << c.value;
}

TEST(FloatToString, ReadsBackWithinTheLastPrintedDigit)
{
    std::mt19937_64 engine(7);
    for (int i = 0; i < 2000; ++i) {
        double v;
        do {
            // Random bits reach every exponent, which a uniform range of values would not;
            // infinities, NaN and zero are drawn again because a relative error means nothing for
            // them.
            const auto bits = engine();
            std::memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v) || v == 0.0);
        const double back = AfxStringToFloat(AfxFloatToString(v));
        // Rounding to 15 digits is off by at most half a unit in the last one. That weighs most
        // when the number starts with 1.0, where it is 0.5e-14 of the value, hence 5e-15.
        ASSERT_LE(std::fabs(back - v), std::fabs(v) * 5e-15) << AfxFloatToString(v);
    }
}

// Plain decimals on random doubles of every magnitude and on values like a log's, held
// against std::to_chars's rounding and strtod: no exponent, no trailing zero, at most the
// digits asked for, the value the rounded digits read as, and 17 digits read back exactly.
TEST(PlainNumber, IsTheRoundedValueInPlainDigits)
{
    std::mt19937_64 engine(11);
    std::uniform_real_distribution<double> logLike(-500.0, 500.0);
    for (int i = 0; i < 100000; ++i) {
        double v;
        // Even rounds take any bit pattern, odd ones a value between -500 and 500.
        if (i % 2 == 0) {
            do {
                const auto bits = engine();
                std::memcpy(&v, &bits, sizeof v);
            } while (!std::isfinite(v) || v == 0.0);
        } else {
            v = logLike(engine);
        }
        for (const int digits : {15, 17}) {
            const std::string text = PlainNumberText(v, digits);
            ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
            std::string significant;
            for (char c : text)
                if (c >= '0' && c <= '9')
                    significant += c;
            // Zeros at either end only place the decimal point and are not significant: "-0.00125"
            // leaves "125" and "1200" leaves "12".
            significant.erase(0, significant.find_first_not_of('0'));
            significant.erase(significant.find_last_not_of('0') + 1);
            ASSERT_LE(significant.size(), static_cast<std::size_t>(digits)) << text;
            // A closing zero is wrong only after a point; in "100" it is needed.
            if (text.find('.') != std::string::npos) {
                ASSERT_NE(text.back(), '0') << text;
            }
            char reference[64];
            // The precision counts the digits after the first one, so digits - 1 asks for that
            // many in all. to_chars writes no terminator, which strtod needs.
            const auto end = std::to_chars(reference, reference + sizeof reference, v, std::chars_format::scientific,
                                           digits - 1);
            *end.ptr = '\0';
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference, nullptr)) << text;
            // 17 significant digits identify any double, so here the source value itself must come
            // back, not just its rounding.
            if (digits == 17) {
                ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
            }
        }
    }
    EXPECT_EQ(PlainNumberText(-0.0), "0");
    EXPECT_EQ(PlainNumberText(1e20), "100000000000000000000");
    EXPECT_EQ(PlainNumberText(-1.25e-7), "-0.000000125");
}

// The rounding is done without text where it can be; it must give the very double the
// rounded digits read back as, for every digit count, on random doubles of every
// magnitude, on corrected log values (a sum or product that leaves a binary tail), and
// next to the decades and the halves where the digits and the rounding turn.
TEST(RoundToSignificantDigits, IsTheDoubleTheRoundedDigitsReadAs)
{
    const auto throughText = [](double v, int digits) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, digits - 1);
        double back = v; // a rounding past the largest double keeps the value
        std::from_chars(text, end.ptr, back);
        return back;
    };
    std::vector<double> values = {1e-8, 1e15, 999999999999999.4, 999999999999999.6, 0.1, 0.3, 1.0 / 3.0,
                                  2.0 / 3.0, 123456789012345.5, 12345678901234.55, 5e-324, 1.7976931348623157e308};
    for (double decade = 1e-9; decade < 1e17; decade *= 10.0)
        for (double v = decade, step = 0; step < 3; ++step, v = std::nextafter(v, 0.0))
            values.insert(values.end(), {v, std::nextafter(decade, 1e300)});
    std::mt19937_64 engine(23);
    std::uniform_real_distribution<double> logLike(-500.0, 500.0);
    std::uniform_real_distribution<double> shift(-20.0, 20.0);
    for (int i = 0; i < 200000; ++i) {
        double v;
        const auto bits = engine();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        const double logged = std::round(logLike(engine) * 1e4) / 1e4;
        values.push_back(logged + shift(engine));
        values.push_back(logged * 1.0372 + 0.25);
        values.push_back(std::ldexp(static_cast<double>(engine() >> 11), -20)); // halves and quarters
    }
    for (const double v : values)
        for (const int digits : {1, 2, 7, 14, 15, 16, 17}) {
            ASSERT_EQ(RoundToSignificantDigits(v, digits), throughText(v, digits)) << std::hexfloat << v << " " << digits;
            ASSERT_EQ(RoundToSignificantDigits(-v, digits), throughText(-v, digits)) << std::hexfloat << v;
        }
}

// Where %g writes plain digits, the plain number is exactly its text, whichever way the
// digits were found: random doubles of every magnitude, corrected log values, the edges of
// the plain range and values whose rounding carries into a new decade.
TEST(PlainNumber, IsExactlyTheGeneralTextWhereThatHasNoExponent)
{
    std::vector<double> values = {1e-4, 9.99999999999999e-5, 0.000123456789012345, 999999999999999.0,
                                  99999999999999.95, 9.9999999999999995, 0.5, 2.5, 1234.5, 0.1 + 0.2};
    std::mt19937_64 engine(31);
    std::uniform_real_distribution<double> logLike(-500.0, 500.0);
    std::uniform_real_distribution<double> exponent(-6.0, 17.0);
    for (int i = 0; i < 200000; ++i) {
        const double logged = std::round(logLike(engine) * 1e4) / 1e4;
        values.insert(values.end(), {logged + 3.5, logged * 1.0372 - 0.25, std::pow(10.0, exponent(engine)),
                                     std::ldexp(static_cast<double>(engine() >> 11), -30)});
    }
    for (const double v : values)
        for (const double signed_ : {v, -v})
            for (const int digits : {6, 15}) {
                char general[64];
                const auto end =
                    std::to_chars(general, general + sizeof general, signed_, std::chars_format::general, digits);
                const std::string text(general, end.ptr);
                if (text.find('e') == std::string::npos) {
                    ASSERT_EQ(PlainNumberText(signed_, digits), text) << std::hexfloat << signed_ << " " << digits;
                }
            }
}

TEST(StringToNumber, AcceptsBlanksAndSignRejectsJunk)
{
    EXPECT_EQ(TryParseDouble("  12.5 "), 12.5);
    EXPECT_EQ(TryParseDouble("+3"), 3.0);
    EXPECT_EQ(TryParseDouble("-1e-3"), -0.001);
    EXPECT_FALSE(TryParseDouble(""));
    EXPECT_FALSE(TryParseDouble("12,5"));
    EXPECT_FALSE(TryParseDouble("1.2.3"));
    EXPECT_FALSE(TryParseDouble("abc"));
    // The plain converters have no way to report a failure, so junk reads as zero.
    EXPECT_EQ(AfxStringToFloat("abc"), 0.0);
    // A number too large or too small for a double is still accepted, as infinity or zero, whereas
    // an int out of range is refused.
    EXPECT_EQ(TryParseDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TryParseDouble("1e-999"), 0.0);

    EXPECT_EQ(TryParseInt(" 42 "), 42);
    EXPECT_FALSE(TryParseInt("4.2"));
    EXPECT_FALSE(TryParseInt("99999999999"));
    EXPECT_EQ(AfxStringToInt("x"), 0);
    EXPECT_EQ(AfxIntToString(-17), "-17");
}

TEST(NameLists, SplitAtCommasTrimmedWithoutEmptyNames)
{
    EXPECT_EQ(SplitNameLists({"W1, W2", " 塔1 ", ",,W3,"}), (std::vector<std::string>{"W1", "W2", "塔1", "W3"}));
    EXPECT_TRUE(SplitNameLists({" , ", ""}).empty());
}
