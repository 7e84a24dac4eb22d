#pragma once
// Per-file text encodings of the project folder: detection, decoding to UTF-8 and
// encoding back, so a file is written in the encoding it came in.
#include <string>
#include <string_view>

namespace host {

enum class TextEncoding {
    Utf8,
    Utf8Bom,
    Utf16LE, // no byte order mark
    Utf16LEBom,
    Utf16BE,
    Utf16BEBom,
    Utf32LEBom,
    Utf32BEBom,
    Gb18030,
    Windows1252,
    Latin1, // ISO-8859-1
};

// Short name for messages ("UTF-8", "UTF-16LE with BOM", "GB18030" ...).
std::string_view EncodingName(TextEncoding encoding);

struct DecodedText {
    bool ok = false;
    TextEncoding encoding = TextEncoding::Utf8;
    std::string text;  // UTF-8, without the byte order mark
    std::string error; // why the bytes are not text, when !ok
};

// A byte order mark decides; otherwise UTF-16 without a mark when every other byte of
// mostly-ASCII text is zero; otherwise valid UTF-8; otherwise GB18030 when the bytes
// decode as such and look like Chinese text: more double-byte pairs in the GB2312 range
// (lead and trail 0xA1-0xFE) and four-byte sequences than other high bytes, so that
// "Montréal" or "ºThe" (a high byte before an ASCII letter, a valid GBK pair) is not
// taken for it; otherwise Windows-1252 when no byte is one of the five it leaves
// undefined; otherwise ISO-8859-1, which takes any bytes. Either way every such file reads
// and is written back byte for byte. Not text: bytes that do not decode in the encoding
// their mark names, and NUL or other C0 control characters (tab, line breaks, form feed
// and the DOS end-of-file mark 0x1A excepted).
DecodedText DecodeText(std::string bytes);

// UTF-8 text to the bytes of the encoding, the byte order mark included where the
// encoding has one. False when a character has no form in the encoding.
bool EncodeText(std::string_view utf8, TextEncoding encoding, std::string& bytes, std::string& error);

bool IsValidUtf8(std::string_view bytes);
bool IsAsciiText(std::string_view text);

} // namespace host
