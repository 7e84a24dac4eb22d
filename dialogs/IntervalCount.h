#pragma once
// The interval count box 5034 of the dialogs: the histogram's number of intervals,
// or the statistics interval of the trend surface's peak feature.

class IComboBox;

inline constexpr int kMinIntervalCount = 2;
inline constexpr int kMaxIntervalCount = 1000;
inline constexpr const char* kIntervalCountMessage = "间隔数应在2到1000之间。";

inline bool IsIntervalCount(int n)
{
    return n >= kMinIntervalCount && n <= kMaxIntervalCount;
}

// Offers 10, 20, ..., 100 and selects 10.
void FillIntervalEntries(IComboBox* box);
