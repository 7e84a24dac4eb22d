#pragma once
// The settings an analysis takes and the words for a setting it cannot take: the histogram's
// interval count or step and its value bounds, the two-point method's percentiles.

inline constexpr int kMinIntervalCount = 2;
inline constexpr int kMaxIntervalCount = 1000;
inline constexpr const char* kIntervalCountMessage = "间隔数应在2到1000之间。";
inline constexpr const char* kStepMessage = "步长应为大于0的有限数。";
inline constexpr const char* kBoundsOrderMessage = "最小值应小于最大值。";
inline constexpr const char* kPercentileMessage = "百分位应满足 0 ≤ 低百分位 < 高百分位 ≤ 100。";

inline bool IsIntervalCount(int n)
{
    return n >= kMinIntervalCount && n <= kMaxIntervalCount;
}
