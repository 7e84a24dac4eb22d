/*
 * Checks the length UTF-8 text would have in GBK, and that broken UTF-8 gives no length.
 */
#include "host/Gbk.h"

#include <gtest/gtest.h>

using namespace host;

TEST(GbkByteLength, CountsChineseAsTwoAndAsciiAsOne)
{
    EXPECT_EQ(GbkByteLength(""), 0u);
    EXPECT_EQ(GbkByteLength("GR_std"), 6u);
    EXPECT_EQ(GbkByteLength("标准化"), 6u);
    EXPECT_EQ(GbkByteLength("GR_标准化"), 9u);
    EXPECT_EQ(GbkByteLength("一二三四五六七"), 14u);
    EXPECT_EQ(GbkByteLength("一二三四五六七八"), 16u);
}

TEST(GbkByteLength, RejectsInvalidUtf8)
{
    // 0xff never occurs in UTF-8; e6 a0 lacks its third byte.
    EXPECT_FALSE(GbkByteLength("\xff\xfe"));
    EXPECT_FALSE(GbkByteLength("ab\xe6\xa0"));
}
