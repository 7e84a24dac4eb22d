/*
 * Holds DecimalFromChars against std::from_chars, which serves as the reference for where reading
 * ends, which error is given and which double comes out. One test goes through chosen edge cases,
 * the other through 200000 random decimals with various tails. Both feed the same helper, so no
 * expected values are written down.
 */
#include "host/DecimalFromChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

using namespace host;

namespace {

// The same end, the same error and bit for bit the same double (or the value left alone).
void ExpectSameAsFromChars(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start from the same value, so a parse that fails and leaves its output alone still
    // compares equal.
    double expected = 42.0;
    double actual = 42.0;
    const auto reference = std::from_chars(first, last, expected);
    const auto result = DecimalFromChars(first, last, actual);
    ASSERT_EQ(result.ptr - first, reference.ptr - first) << '"' << text << '"';
    ASSERT_EQ(result.ec, reference.ec) << '"' << text << '"';
    // Comparing bits tells -0 from 0 and lets a NaN equal itself, which == on doubles would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << '"' << text << '"';
}

} // namespace

TEST(DecimalFromChars, ReadsEveryTokenAsFromCharsDoes)
{
    // Reading may stop inside a text: "7.330-19508.961" gives 7.33 and ends at offset 5, before
    // the second minus. 9007199254740992 is 2^53, after which not every integer is a double, and
    // 18446744073709551616 is 2^64, one more than 64 bits hold.
    const char* cases[] = {"",
                           "-",
                           ".",
                           "-.",
                           ".5",
                           "-.5",
                           "5.",
                           "-5.",
                           "5.x",
                           "0",
                           "-0",
                           "-0.000",
                           "1234.5678",
                           "-999.25",
                           "1.5.3",
                           "7.330-19508.961",
                           "1.5e3",
                           "1.5E-3",
                           "2e",
                           "+1.5",
                           "inf",
                           "-nan",
                           "0x1p3",
                           " 1.5",
                           "1.5 2",
                           "0.1",
                           "0.3",
                           "9007199254740992",
                           "9007199254740993",
                           "9007199254740993.0",
                           "900719925474099.3",
                           "9999999999999999999",
                           "99999999999999999999",
                           "18446744073709551616",
                           "0.0000000000000000001",
                           "0.00000000000000000000001",
                           "00000000000000000000000001.5",
                           "123456789012345678.9",
                           "1e400",
                           "1e-400"};
    for (const char* text : cases)
        ExpectSameAsFromChars(text);
}

TEST(DecimalFromChars, ReadsRandomDecimalsAsFromCharsDoes)
{
    // The fixed seed makes each run test the same texts.
    std::mt19937_64 random(20251219);
    const std::string tails[] = {"", " ", "\t", "\r\n", ",", "-", ".", "e5", "x"};
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 3 == 0 ? "-" : "";
        // Up to 11 digits before the point and 12 after it: 23 can overflow a 64-bit integer, and
        // none at all leaves a text without a number.
        const int whole = static_cast<int>(random() % 12);
        const int fraction = static_cast<int>(random() % 14) - 1; // -1: no point
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + random() % 10);
        if (fraction >= 0)
            text += '.';
        for (int d = 0; d < fraction; ++d)
            text += static_cast<char>('0' + random() % 10);
        // Some tails end the number, while others may continue it: "12" with "e5" reads as
        // 1200000.
        text += tails[random() % std::size(tails)];
        ExpectSameAsFromChars(text);
    }
}
