#include "host/wells/TextEncoding.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

using wells_test::CorpusFile;
using wells_test::ReadBytes;

struct DetectionCase {
    const char* name;
    // A std::string because UTF-16 and UTF-32 input holds zero bytes, which would end a plain
    // literal. Such rows pass the length: 12 for utf16le_bom is 2 bytes of mark plus 5 characters
    // of 2 bytes.
    std::string bytes;
    TextEncoding encoding;
    // Expected UTF-8 without any byte order mark, even where the input has one.
    std::string text;
};

// UTF-8 text as GB18030 bytes; empty when it cannot be (the case then fails).
std::string Gb18030(std::string_view utf8)
{
    std::string bytes;
    std::string error;
    return EncodeText(utf8, TextEncoding::Gb18030, bytes, error) ? bytes : std::string();
}

// "~W 井" in each form (the Chinese character is U+4E95), then real snippets of 8-bit text:
// a high byte before an ASCII letter is a valid GBK pair, so GB18030 needs more pairs of
// the GB2312 range than other high bytes.
const DetectionCase kCases[] = {
    {"ascii", "~W well\n", TextEncoding::Utf8, "~W well\n"},
    {"utf8", "~W \xE4\xBA\x95\n", TextEncoding::Utf8, "~W \xE4\xBA\x95\n"},
    {"utf8_bom", "\xEF\xBB\xBF~W \xE4\xBA\x95\n", TextEncoding::Utf8Bom, "~W \xE4\xBA\x95\n"},
    {"utf16le_bom", std::string("\xFF\xFE~\0W\0 \0\x95\x4E\n\0", 12), TextEncoding::Utf16LEBom, "~W \xE4\xBA\x95\n"},
    {"utf16be_bom", std::string("\xFE\xFF\0~\0W\0 \x4E\x95\0\n", 12), TextEncoding::Utf16BEBom, "~W \xE4\xBA\x95\n"},
    {"utf16le", std::string("~\0W\0 \0\x95\x4E\n\0", 10), TextEncoding::Utf16LE, "~W \xE4\xBA\x95\n"},
    {"utf16be", std::string("\0~\0W\0 \x4E\x95\0\n", 10), TextEncoding::Utf16BE, "~W \xE4\xBA\x95\n"},
    {"utf32le_bom", std::string("\xFF\xFE\0\0~\0\0\0\x95\x4E\0\0", 12), TextEncoding::Utf32LEBom, "~\xE4\xBA\x95"},
    {"utf32be_bom", std::string("\0\0\xFE\xFF\0\0\0~\0\0\x4E\x95", 12), TextEncoding::Utf32BEBom, "~\xE4\xBA\x95"},
    {"gbk", "~W \xBE\xAE\n", TextEncoding::Gb18030, "~W \xE4\xBA\x95\n"},
    // 0xE9 before a blank is no GB18030 pair: Windows-1252 "é".
    {"cp1252", "caf\xE9 au lait\n", TextEncoding::Windows1252, "caf\xC3\xA9 au lait\n"},
    // A byte Windows-1252 leaves undefined makes the text ISO-8859-1, which has a C1 control there.
    {"latin1_undefined_in_cp1252", "a\x81 b", TextEncoding::Latin1, "a\xC2\x81 b"},
    {"latin1_ordinal", " Note: \xBAThe logging unit\n", TextEncoding::Windows1252, " Note: \xC2\xBAThe logging unit\n"},
    {"cp1252_french", " COMP. Montr\xE9" "al Ltd : Soci\xE9t\xE9 G\xE9n\xE9rale\n", TextEncoding::Windows1252,
     " COMP. Montr\xC3\xA9" "al Ltd : Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale\n"},
    // ñí between letters would be a GB2312 pair.
    {"cp1252_spanish", " COMP. Compa\xF1\xED" "a Petrolera : A\xF1o\n", TextEncoding::Windows1252,
     " COMP. Compa\xC3\xB1\xC3\xAD" "a Petrolera : A\xC3\xB1o\n"},
    {"cp1252_euro_and_quotes", " PRICE. 5\x80 : \x93" "cost\x94\n", TextEncoding::Windows1252,
     " PRICE. 5\xE2\x82\xAC : \xE2\x80\x9C" "cost\xE2\x80\x9D\n"},
    // 丂 (0x81 0x40) and 乗 (0x81 0x56) have ASCII trail bytes; the hanzi around them outnumber them.
    {"gbk_with_ascii_trail", Gb18030(" WELL. 塔里木丂井 : 井名乗\n"), TextEncoding::Gb18030, " WELL. 塔里木丂井 : 井名乗\n"},
    {"gb2312_hanzi", Gb18030(" FLD. 胜利油田 : 油田\n"), TextEncoding::Gb18030, " FLD. 胜利油田 : 油田\n"},
    {"gb18030_four_byte", Gb18030(" UNIT. µS/m 标准化\n"), TextEncoding::Gb18030, " UNIT. µS/m 标准化\n"},
};

TEST(TextEncoding, DetectsDecodesAndEncodesBackByteForByte)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const DecodedText decoded = DecodeText(c.bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.encoding, c.encoding) << EncodingName(decoded.encoding);
        EXPECT_EQ(decoded.text, c.text);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(EncodeText(decoded.text, decoded.encoding, bytes, error)) << error;
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(TextEncoding, RefusesBytesThatAreNotText)
{
    const struct {
        const char* name;
        std::string bytes;
        // Compared in full, offsets included. They count from zero: "~VERSION\n" fills bytes 0 to
        // 8, so the first NUL is byte 9. In marked UTF-8 the count starts after the mark: 0xFF is
        // byte 6 of the input but is reported as byte 3. That row also shows that a mark rules out
        // falling back to an 8-bit encoding.
        const char* error;
    } cases[] = {
        {"nul_byte", std::string("~VERSION\n\0\0\x01\x02", 13), "not a text file (control character 0x00 at byte 9)"},
        {"control_in_8bit_text", "caf\xE9\x01", "not a text file (control character 0x01 at byte 4)"},
        {"utf16_odd_length", "\xFF\xFE~\0W", "not valid UTF-16LE with BOM text"},
        {"utf16_lone_surrogate", std::string("\xFF\xFE\x00\xD8~\0", 6), "not valid UTF-16LE with BOM text"},
        {"utf32_beyond_unicode", std::string("\0\0\xFE\xFF\x7F\0\0\0", 8), "not valid UTF-32BE with BOM text"},
        {"utf8_bom_then_invalid", "\xEF\xBB\xBF~V \xFF", "marked as UTF-8 but not valid UTF-8 (byte 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_FALSE(decoded.ok);
        EXPECT_EQ(decoded.error, c.error);
    }
}

TEST(TextEncoding, EncodingRefusesCharactersTheCodePageLacks)
{
    std::string bytes;
    std::string error;
    // The ASCII start "GR_" would fit, but one character outside the code page fails the whole
    // call.
    EXPECT_FALSE(EncodeText("GR_\xE6\xA0\x87\xE5\x87\x86\xE5\x8C\x96", TextEncoding::Windows1252, bytes, error));
    EXPECT_EQ(error, "the text has characters that Windows-1252 cannot hold");
    // The euro sign, U+20AC, is three bytes in UTF-8 and the single byte 0x80 in Windows-1252. The
    // output string is the one from the refused call, so the exact comparison below also shows
    // that nothing of that call remains in it.
    EXPECT_TRUE(EncodeText("\xE2\x82\xAC", TextEncoding::Windows1252, bytes, error));
    EXPECT_EQ(bytes, "\x80");
}

// The six Unicode forms of the same file decode to one text; each is written back as it came.
TEST(TextEncoding, CorpusUnicodeFormsReadAlikeAndRoundTrip)
{
    const struct {
        const char* file;
        TextEncoding encoding;
    } files[] = {
        {"lasio/encoding/encodings_utf8.las", TextEncoding::Utf8},
        {"lasio/encoding/encodings_utf8wbom.las", TextEncoding::Utf8Bom},
        {"lasio/encoding/encodings_utf16le.las", TextEncoding::Utf16LE},
        {"lasio/encoding/encodings_utf16lebom.las", TextEncoding::Utf16LEBom},
        {"lasio/encoding/encodings_utf16be.las", TextEncoding::Utf16BE},
        {"lasio/encoding/encodings_utf16bebom.las", TextEncoding::Utf16BEBom},
    };
    // The first row is the yardstick for the others, so it must stay a form that decodes properly.
    // The search below keeps six equally empty or garbled texts from passing as alike.
    const std::string reference = DecodeText(ReadBytes(CorpusFile(files[0].file))).text;
    EXPECT_NE(reference.find("\xC2\xBA\xE1\xB6\x9F\xE1\xB5\x8C\xE1\xB4\xAC\xC5\x84"), std::string::npos); // ºᶟᵌᴬń
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes = ReadBytes(CorpusFile(f.file));
        const DecodedText decoded = DecodeText(bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.encoding, f.encoding);
        EXPECT_EQ(decoded.text, reference);
        std::string again;
        std::string error;
        ASSERT_TRUE(EncodeText(decoded.text, decoded.encoding, again, error));
        // Marked and unmarked forms give the same text, so this holds only if the detected
        // encoding tells them apart.
        EXPECT_EQ(again, bytes);
    }
}

// 8-bit files: GB18030 when the bytes pair up as Chinese, else Windows-1252, else ISO-8859-1;
// each comes back unchanged.
TEST(TextEncoding, CorpusEightBitFilesFollowTheFallbackOrder)
{
    const struct {
        const char* file;
        TextEncoding encoding;
        const char* contains;
    } files[] = {
        // 0xBA before 'T' is a valid GB18030 pair, but a lone one: "º".
        {"lasio/encoding/encodings_cp1252.las", TextEncoding::Windows1252, "Note: \xC2\xBAThe"},
        // "NEMAH\xC1 " cannot be GB18030 (a lead byte before a blank).
        {"cwls-las-reader/Shamar-1-iso-8859-15.las", TextEncoding::Windows1252, "Sh\xC3\xA1mar\xC3\xA7" "a 1"},
        // CP866 Cyrillic is none of them, and holds bytes Windows-1252 leaves undefined: read as
        // ISO-8859-1, written back byte for byte.
        {"glasio/expand_points_01.las", TextEncoding::Latin1, "~Version"},
        // CP1251 Cyrillic pairs up, but does not decode as GB18030.
        {"glasio/cyrillic_cp1251.las", TextEncoding::Windows1252, "~Version"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes = ReadBytes(CorpusFile(f.file));
        const DecodedText decoded = DecodeText(bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.encoding, f.encoding) << EncodingName(decoded.encoding);
        EXPECT_NE(decoded.text.find(f.contains), std::string::npos);
        std::string again;
        std::string error;
        ASSERT_TRUE(EncodeText(decoded.text, decoded.encoding, again, error));
        EXPECT_EQ(again, bytes);
    }
}

TEST(TextEncoding, CorpusUtf32BigEndianWithMark)
{
    const std::string bytes = ReadBytes(CorpusFile("glasio/utf-32be-bom.las"));
    const DecodedText decoded = DecodeText(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf32BEBom);
    // Cyrillic text shows that the byte order was followed: U+0421 is stored as 00 00 04 21 and
    // comes out as D0 A1. Read in the other order it would be 0x21040000, far beyond Unicode.
    EXPECT_NE(decoded.text.find("12-\xD0\xA1\xD0\xBF\xD0\xBB\xD0\xBE\xD1\x88\xD0\xBD\xD0\xB0\xD1\x8F"), std::string::npos);
}

} // namespace
