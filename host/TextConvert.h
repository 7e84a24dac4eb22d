#pragma once
// Text and number conversions of the host. Texts are UTF-8 inside the program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// At most 15 significant digits, trailing zeros dropped, so that a value rounded in
// binary reads as typed ("-1.5272" for -1.5272000000000001, "0.1", "1e+300").
std::string AfxFloatToString(double value);
std::string AfxIntToString(int value);
// Plain decimal notation, never an exponent: at most `digits` significant digits (1..17),
// trailing zeros dropped ("107.6514" for 105.6514 + 2, "0.0000123", "-0" as "0").
std::string PlainNumberText(double value, int digits = 15);
// Room for any text PlainNumberText gives: 17 digits, a sign, a point and the zeros of
// the smallest or largest double.
inline constexpr std::size_t kPlainNumberRoom = 352;
// PlainNumberText written at out, which has kPlainNumberRoom chars; returns the end.
char* WritePlainNumber(char* out, double value, int digits = 15);
// The double that PlainNumberText(value, digits) reads back as, without making the text.
double RoundToSignificantDigits(double value, int digits = 15);

// Leading and trailing white space is ignored. Text that is not a number gives 0,
// as the host's conversions do; use TryParseDouble to tell the two apart.
double AfxStringToFloat(std::string_view text);
int AfxStringToInt(std::string_view text);

std::optional<double> TryParseDouble(std::string_view text);
std::optional<int> TryParseInt(std::string_view text);

std::string_view TrimWhitespace(std::string_view text);

// The names of comma-separated lists given as one or more items ("W1, W2", "W3"): each
// trimmed, empty ones dropped.
std::vector<std::string> SplitNameLists(const std::vector<std::string>& items);

} // namespace host
