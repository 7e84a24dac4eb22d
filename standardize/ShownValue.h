#pragma once
// A number as the well table shows it, and read back: what is written is what the user saw.
#include <string>

inline constexpr int kShownDigits = 6;
// A trend correction nearer zero than this is shown, and written, as 0.
inline constexpr double kShownZero = 0.0001;

// Six significant digits: "12.3457".
std::string ShownText(double value);
// The value ShownText shows; kMissingValue stays missing.
double AsShown(double value);
// The value as "%.4f" prints it, read back; what rounds to below 0.0001 is 0.
double RoundAsShownFixed(double value);
