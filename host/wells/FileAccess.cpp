/*
 * Joins the byte-level file calls with the text decoder and encoder, so callers handle text alone.
 */
#include "host/wells/FileAccess.h"

namespace host {

bool ReadTextFile(const std::filesystem::path& file, DecodedText& text, std::string& error)
{
    std::string bytes;
    if (!ReadFileBytes(file, bytes, error))
        return false;
    text = DecodeText(std::move(bytes));
    if (!text.ok) {
        error = text.error;
        return false;
    }
    return true;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view utf8, TextEncoding& encoding, std::string& error)
{
    std::string bytes;
    std::string unused;
    // The first failure's reason is dropped because UTF-8 is tried next; error is set by that
    // second attempt or by the write.
    if (!EncodeText(utf8, encoding, bytes, unused)) {
        encoding = TextEncoding::Utf8;
        if (!EncodeText(utf8, encoding, bytes, error))
            return false;
    }
    return WriteFileAtomically(file, bytes, error);
}

} // namespace host
