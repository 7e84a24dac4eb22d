#include "host/TextConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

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
            const auto bits = engine();
            std::memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v) || v == 0.0);
        const double back = AfxStringToFloat(AfxFloatToString(v));
        ASSERT_LE(std::fabs(back - v), std::fabs(v) * 5e-15) << AfxFloatToString(v);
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
    EXPECT_EQ(AfxStringToFloat("abc"), 0.0);
    EXPECT_EQ(TryParseDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TryParseDouble("1e-999"), 0.0);

    EXPECT_EQ(TryParseInt(" 42 "), 42);
    EXPECT_FALSE(TryParseInt("4.2"));
    EXPECT_FALSE(TryParseInt("99999999999"));
    EXPECT_EQ(AfxStringToInt("x"), 0);
    EXPECT_EQ(AfxIntToString(-17), "-17");
}
