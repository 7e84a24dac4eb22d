/*
 * Turns a file's bytes into UTF-8 text and back, naming the encoding found so that the two
 * directions match. DecodeText goes by a mark first, then zero bytes, then strict UTF-8, then
 * Chinese, and leaves the single-byte code pages for last, because they take nearly any bytes.
 * Whatever is not UTF-8 passes through ConvertedText, which decodes with iconv or the Windows-1252
 * table here and then refuses control characters. EncodeText puts the mark back and runs the
 * conversion the other way. Nothing is kept between calls, and failures come back as message text.
 */
#include "host/wells/TextEncoding.h"
#include "host/text/Messages.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <algorithm>
#include <iterator>
#include <optional>

namespace host {

namespace {

struct Bom {
    TextEncoding encoding;
    std::string_view bytes;
};

// Longest marks first: the UTF-32LE mark begins with the UTF-16LE one.
constexpr Bom kBoms[] = {
    {TextEncoding::Utf32LEBom, std::string_view("\xFF\xFE\x00\x00", 4)},
    {TextEncoding::Utf32BEBom, std::string_view("\x00\x00\xFE\xFF", 4)},
    {TextEncoding::Utf8Bom, std::string_view("\xEF\xBB\xBF", 3)},
    {TextEncoding::Utf16LEBom, std::string_view("\xFF\xFE", 2)},
    {TextEncoding::Utf16BEBom, std::string_view("\xFE\xFF", 2)},
};

// Empty for an encoding without a mark, so EncodeText can start its output with the result
// whatever the encoding.
std::string_view BomOf(TextEncoding encoding)
{
    for (const Bom& bom : kBoms)
        if (bom.encoding == encoding)
            return bom.bytes;
    return {};
}

// The iconv name of the encoding without its mark.
const char* IconvName(TextEncoding encoding)
{
    // The byte order is spelled out in each name: given plain UTF-16 or UTF-32, iconv may look for
    // a mark or write one of its own, and the marks are handled here.
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return "UTF-8";
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16LEBom:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16BEBom:
        return "UTF-16BE";
    case TextEncoding::Utf32LEBom:
        return "UTF-32LE";
    case TextEncoding::Utf32BEBom:
        return "UTF-32BE";
    case TextEncoding::Gb18030:
        return "GB18030";
    case TextEncoding::Windows1252:
        return "WINDOWS-1252";
    case TextEncoding::Latin1:
        return "ISO-8859-1";
    }
    return "UTF-8";
}

bool IsAllowedControl(unsigned char c)
{
    // The range runs from 0x09 to 0x0D, so the vertical tab 0x0B passes too.
    return (c >= '\t' && c <= '\r') || c == 0x1A; // tab, line breaks, form feed, DOS end of file
}

// Offset of the first control character a text file does not hold, if any.
std::optional<std::size_t> FindForbiddenControl(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned first: as a signed char a byte from 0x80 up would be negative and be taken for
        // a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && !IsAllowedControl(c))
            return i;
    }
    return std::nullopt;
}

std::uint64_t LoadWord(const char* p)
{
    // The copy works at any alignment, which reading through a word pointer would not. The order
    // of the bytes within the word does not matter, as callers ask whether some byte matches, not
    // which one.
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The top bit of each of the eight bytes; a word with none of them set is pure ASCII.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether one of the 8 ASCII bytes is below 0x20 (a line break, a tab, or worse).
bool HasControlByte(std::uint64_t asciiWord)
{
    // Taking 0x20 from each byte sets its top bit when the byte is smaller: 0x09 gives 0xE9, while
    // 0x41 gives 0x21. A borrow can also mark the byte above, but only when a lower byte really is
    // below 0x20, so the answer for the word holds. The bytes must be ASCII.
    constexpr std::uint64_t spaces = 0x2020202020202020ull;
    return ((asciiWord - spaces) & ~asciiWord & kHighBits) != 0;
}

enum class Utf8Scan { Valid, Invalid, ForbiddenControl };

// The offset counts only when kind is not Valid; it is then that of the first byte at fault.
struct Utf8ScanResult {
    Utf8Scan kind = Utf8Scan::Valid;
    std::size_t offset = 0;
};

// Length of the UTF-8 sequence at p (1..4), or 0 when it is malformed.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    // Checks the bound before reading, so a sequence cut off by the end of the input is malformed
    // instead of being read past.
    auto continuation = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin two-byte forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // ED A0 80 would give the surrogate U+D800, and E0 80 80 would spell U+0000 in three
        // bytes.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F)) // overlong, surrogate
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) // overlong, beyond U+10FFFF
            return 0;
        return 4;
    }
    // Stray continuation bytes, 0xC0, 0xC1 and everything from 0xF5 up end here.
    return 0;
}

Utf8ScanResult ScanUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII a word at a time, so that large files cost little more than reading them.
        if (i + 8 <= n) {
            const std::uint64_t word = LoadWord(bytes.data() + i);
            if ((word & kHighBits) == 0) {
                if (HasControlByte(word))
                    for (std::size_t k = i; k < i + 8; ++k)
                        if (p[k] < 0x20 && !IsAllowedControl(p[k]))
                            return {Utf8Scan::ForbiddenControl, k};
                // A word with only tabs or line breaks is also passed over whole, since the byte
                // loop found nothing to refuse in it.
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x20 && !IsAllowedControl(c))
            return {Utf8Scan::ForbiddenControl, i};
        // Reached for a word with a non-ASCII byte and for the last few bytes. The scan moves by
        // one whole sequence, then tries a full word again.
        const std::size_t length = Utf8SequenceLength(p + i, n - i);
        if (length == 0)
            return {Utf8Scan::Invalid, i};
        i += length;
    }
    return {};
}

// Runs iconv over the whole input; false on any byte it cannot convert.
bool Convert(const char* from, const char* to, std::string_view input, std::string& output)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    output.clear();
    // A first guess with room to spare; the loop doubles it when iconv runs out of space.
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        // Worked out anew on each pass, because the resize below may move the buffer. iconv itself
        // advances in and inLeft, so the next pass goes on where the last one stopped.
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1))
            continue;
        // E2BIG only means that the output is full; any other error ends the conversion.
        if (errno != E2BIG) {
            ok = false; // EILSEQ: a byte that is no character; EINVAL: cut off at the end
            break;
        }
        output.resize(output.size() * 2);
    }
    iconv_close(cd);
    // Cuts the buffer to the bytes written, or to nothing on failure, so no half-converted text
    // gets out.
    output.resize(ok ? used : 0);
    return ok;
}

// Windows-1252 as Windows itself maps it: the five bytes the code page leaves undefined
// stand for the C1 controls of the same number, so every byte string decodes and
// encodes back to the same bytes.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp)
{
    // Writes three bytes at most, so cp must stay below 0x10000; the byte values and table entries
    // passed in do. 0x20AC becomes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only 0x80 to 0x9F need the table; the other bytes equal their code points.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b);
    }
    return out;
}

// Decodes the UTF-8 sequence at p of the given length (from Utf8SequenceLength).
char32_t CodePoint(const unsigned char* p, std::size_t length)
{
    if (length == 1)
        return p[0];
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. E4 B8 80 starts as 4, becomes 0x138, then 0x4E00.
    char32_t cp = p[0] & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

bool EncodeWindows1252(std::string_view utf8, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = Utf8SequenceLength(p + i, utf8.size() - i);
        if (length == 0)
            return false;
        const char32_t cp = CodePoint(p + i, length);
        i += length;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // The place in the table gives the byte back: 0x20AC at place 0 is 0x80, and 0x0178 at
        // place 31 is 0x9F. A character that is not there has no form in the code page.
        const auto* found = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), cp);
        if (found == std::end(kWindows1252High))
            return false;
        out += static_cast<char>(0x80 + (found - std::begin(kWindows1252High)));
    }
    return true;
}

// UTF-16 without a mark shows as zero bytes in every other position of ASCII text.
std::optional<TextEncoding> DetectUnmarkedUtf16(std::string_view bytes)
{
    // Looks at no more than 4096 bytes and rounds down to whole pairs, so that i + 1 below stays
    // in range.
    const std::size_t sample = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
    const std::size_t pairs = sample / 2;
    if (pairs < 2)
        return std::nullopt;
    std::size_t zeroEven = 0;
    std::size_t zeroOdd = 0;
    for (std::size_t i = 0; i < sample; i += 2) {
        zeroEven += bytes[i] == '\0';
        zeroOdd += bytes[i + 1] == '\0';
    }
    // One side needs zeros in at least a quarter of the pairs and the other in at most a
    // hundredth: of 200 pairs, 50 or more against 2 or fewer. A zero in the second byte of a pair
    // means little endian.
    auto dominant = [pairs](std::size_t zeros, std::size_t other) { return zeros * 4 >= pairs && other * 100 <= pairs; };
    if (dominant(zeroOdd, zeroEven))
        return TextEncoding::Utf16LE;
    if (dominant(zeroEven, zeroOdd))
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

bool IsAsciiLetter(unsigned char c)
{
    return InRange(c, 'a', 'z') || InRange(c, 'A', 'Z');
}

// Whether the high bytes read as Chinese: pairs in the GB2312 range of hanzi and symbols
// and GB18030's four-byte sequences outnumber the high bytes that are neither (a letter
// of a Western code page, or a GBK pair with an ASCII trail byte).
bool LooksLikeGb18030(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t chinese = 0;
    std::size_t other = 0;
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n && (LoadWord(bytes.data() + i) & kHighBits) == 0) {
            i += 8;
            continue;
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Past the end this reads as 0, which lies in none of the ranges tested, so a lead byte
        // cut off at the end falls to the last branch.
        const auto at = [&](std::size_t k) -> unsigned char { return i + k < n ? p[i + k] : 0; };
        if (InRange(c, 0xA1, 0xFE) && InRange(at(1), 0xA1, 0xFE)) {
            // Inside a Latin word ("Compañía": ñí between letters) two accented letters
            // make such a pair too.
            const bool inWord = i > 0 && IsAsciiLetter(p[i - 1]) && IsAsciiLetter(at(2));
            ++(inWord ? other : chinese);
            i += 2;
        } else if (InRange(c, 0x81, 0xFE) && InRange(at(1), 0x30, 0x39) && InRange(at(2), 0x81, 0xFE) &&
                   InRange(at(3), 0x30, 0x39)) {
            ++chinese;
            i += 4;
        } else {
            // Steps over two bytes only when the second is a high byte as well. An ASCII second
            // byte is left for the next pass, so it can still count as the letter before a
            // following pair.
            ++other;
            i += InRange(c, 0x81, 0xFE) && InRange(at(1), 0x80, 0xFE) ? 2 : 1;
        }
    }
    // A tie goes to the Western code pages.
    return chinese > other;
}

// One of the five bytes Windows-1252 leaves undefined.
bool HasUndefinedWindows1252Byte(std::string_view bytes)
{
    return bytes.find_first_of(std::string_view("\x81\x8D\x8F\x90\x9D", 5)) != std::string_view::npos;
}

std::string HexByte(unsigned char c)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

DecodedText Failure(std::string error)
{
    DecodedText result;
    result.error = std::move(error);
    return result;
}

DecodedText NotText(std::string_view text, std::size_t offset)
{
    return Failure(MessageText(MessageId::TextControlCharacter,
                               {HexByte(static_cast<unsigned char>(text[offset])), offset}));
}

DecodedText ConvertedText(TextEncoding encoding, std::string_view payload)
{
    DecodedText result;
    result.encoding = encoding;
    if (encoding == TextEncoding::Windows1252)
        result.text = DecodeWindows1252(payload);
    else if (!Convert(IconvName(encoding), "UTF-8", payload, result.text))
        return Failure(MessageText(MessageId::TextNotValidIn, {EncodingName(encoding)}));
    // Checked after decoding, since zero bytes are ordinary in UTF-16 and UTF-32 and only the
    // characters can tell.
    if (auto at = FindForbiddenControl(result.text))
        return NotText(result.text, *at);
    result.ok = true;
    return result;
}

} // namespace

std::string_view EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf8Bom:
        return "UTF-8 with BOM";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16LEBom:
        return "UTF-16LE with BOM";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::Utf16BEBom:
        return "UTF-16BE with BOM";
    case TextEncoding::Utf32LEBom:
        return "UTF-32LE with BOM";
    case TextEncoding::Utf32BEBom:
        return "UTF-32BE with BOM";
    case TextEncoding::Gb18030:
        return "GB18030";
    case TextEncoding::Windows1252:
        return "Windows-1252";
    case TextEncoding::Latin1:
        return "ISO-8859-1";
    }
    return "UTF-8";
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        if (i + 8 <= bytes.size() && (LoadWord(bytes.data() + i) & kHighBits) == 0) {
            i += 8;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(p + i, bytes.size() - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool IsAsciiText(std::string_view text)
{
    // Block by block, so that text with a non-ASCII name in its header is told at once.
    constexpr std::size_t kBlock = 256;
    // Gathers the bits of all bytes seen, so a single test of the top bits covers a whole block; a
    // non-ASCII byte anywhere leaves its bit set for good.
    std::uint64_t seen = 0;
    std::size_t i = 0;
    while (i + kBlock <= text.size()) {
        for (const std::size_t end = i + kBlock; i < end; i += 8)
            seen |= LoadWord(text.data() + i);
        if ((seen & kHighBits) != 0)
            return false;
    }
    for (; i + 8 <= text.size(); i += 8)
        seen |= LoadWord(text.data() + i);
    for (; i < text.size(); ++i)
        seen |= static_cast<unsigned char>(text[i]);
    return (seen & kHighBits) == 0;
}

DecodedText DecodeText(std::string bytes)
{
    TextEncoding encoding = TextEncoding::Utf8;
    for (const Bom& bom : kBoms) {
        if (!std::string_view(bytes).starts_with(bom.bytes))
            continue;
        if (bom.encoding != TextEncoding::Utf8Bom)
            return ConvertedText(bom.encoding, std::string_view(bytes).substr(bom.bytes.size()));
        // Only UTF-8 stays in the buffer, which is later moved out as the text, so the mark is
        // removed in place.
        bytes.erase(0, bom.bytes.size());
        encoding = TextEncoding::Utf8Bom;
        break;
    }
    // Has to come before the UTF-8 scan, which would refuse the zero bytes of such a file as
    // control characters.
    if (encoding == TextEncoding::Utf8)
        if (auto utf16 = DetectUnmarkedUtf16(bytes))
            return ConvertedText(*utf16, bytes);

    const Utf8ScanResult scan = ScanUtf8(bytes);
    if (scan.kind == Utf8Scan::ForbiddenControl)
        return NotText(bytes, scan.offset);
    if (scan.kind == Utf8Scan::Valid) {
        DecodedText result;
        result.ok = true;
        result.encoding = encoding;
        result.text = std::move(bytes);
        return result;
    }
    if (encoding == TextEncoding::Utf8Bom)
        return Failure(MessageText(MessageId::TextBadUtf8Marked, {scan.offset}));
    // GB18030 and Windows-1252 keep ASCII bytes as they are, so a control byte shows here.
    if (auto at = FindForbiddenControl(bytes))
        return NotText(bytes, *at);
    // The look of the bytes is only a hint; should the full conversion fail, the Western code
    // pages are tried next.
    if (LooksLikeGb18030(bytes))
        if (DecodedText gb18030 = ConvertedText(TextEncoding::Gb18030, bytes); gb18030.ok)
            return gb18030;
    return ConvertedText(HasUndefinedWindows1252Byte(bytes) ? TextEncoding::Latin1 : TextEncoding::Windows1252, bytes);
}

bool EncodeText(std::string_view utf8, TextEncoding encoding, std::string& bytes, std::string& error)
{
    // The mark is written first and the text added after it, so on failure bytes holds no more
    // than the mark.
    bytes.assign(BomOf(encoding));
    if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom) {
        if (!IsValidUtf8(utf8)) {
            error = MessageText(MessageId::TextNotUtf8);
            return false;
        }
        bytes.append(utf8);
        return true;
    }
    std::string converted;
    const bool ok = encoding == TextEncoding::Windows1252 ? EncodeWindows1252(utf8, converted)
                                                          : Convert("UTF-8", IconvName(encoding), utf8, converted);
    if (!ok) {
        error = MessageText(MessageId::TextNotEncodable, {EncodingName(encoding)});
        return false;
    }
    bytes += converted;
    return true;
}

} // namespace host
