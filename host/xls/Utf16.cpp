/*
 * Converts UTF-8 to UTF-16 one code point at a time. Utf8ToUtf16 holds the position and DecodeOne
 * moves it on by at least one byte per call, so damaged input cannot stall the loop.
 */
#include "host/xls/Utf16.h"

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point at text[at] and advances at; rejects overlong forms, surrogates
// and values above U+10FFFF as the UTF-8 definition requires.
char32_t DecodeOne(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        // The unexpected byte is not consumed, because it may begin the next character: C3 41
        // gives U+FFFD and then "A".
        if (at >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at])))
            return kReplacement;
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // C0 80, for example, decodes to 0, which is below the two-byte minimum of 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    return value;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string result;
    // No sequence yields more UTF-16 units than it has bytes.
    result.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t code = DecodeOne(utf8, at);
        if (code < 0x10000) {
            result.push_back(static_cast<char16_t>(code));
        } else {
            // U+1F600 leaves the offset 0xF600, which splits into D83D and DE00.
            const char32_t offset = code - 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return result;
}

} // namespace host
