/*
 * Folds A to Z to lower case byte by byte, whatever the locale; the prefix test cuts the text to
 * the prefix's length and reuses the equality test.
 */
#include "host/TextCompare.h"

#include <algorithm>

namespace host {

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Equal sizes come first because std::equal takes b's length on trust.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

} // namespace host
