/*
 * Orders entries by their case-folded bytes first and falls back to the raw bytes on a tie, so
 * only identical texts compare as equal.
 */
#include "host/ui/EntryText.h"

#include <algorithm>

namespace host {

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessFolded(char a, char b)
{
    // Where char is signed, bytes from 0x80 up would otherwise be negative and sort before the
    // ASCII letters.
    return static_cast<unsigned char>(FoldAscii(a)) < static_cast<unsigned char>(FoldAscii(b));
}

} // namespace

bool EntryLess(std::string_view a, std::string_view b)
{
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), LessFolded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), LessFolded))
        return false;
    // Reached when the texts differ at most in case: "Apple" comes before "apple", as 'A' is 65
    // and 'a' is 97.
    return a < b;
}

} // namespace host
