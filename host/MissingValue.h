#pragma once
namespace host {

// Missing values, as every layer speaks of them. The well store marks an absent value
// or depth with kMissingValue (readers turn a file's NULL into it, writers turn it back
// into the file's NULL); anything beyond kMissingThreshold counts as missing.

inline constexpr double kMissingValue = 3.4028234663852886e38;
inline constexpr double kMissingThreshold = 1.7014117331926443e38;

// By magnitude: missing beyond the threshold either way, and NaN. Values, statistics,
// corrections and bounds.
inline bool IsMissingValue(double v)
{
    return !(v >= -kMissingThreshold && v <= kMissingThreshold);
}

// Strictly below the threshold, as the host tests a pick's depth and thickness: a large
// negative one still counts as given. Missing at and above the threshold, and NaN.
inline bool IsMissingDepth(double v)
{
    return !(v < kMissingThreshold);
}

} // namespace host
