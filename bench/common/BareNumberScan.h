#pragma once
// The floor the readers are measured against: every number of a text parsed with
// std::from_chars and summed, nothing stored, nothing checked.
#include <charconv>
#include <string_view>

inline double SumNumbersBare(std::string_view text)
{
    double sum = 0.0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == end)
            break;
        double value = 0.0;
        const auto result = std::from_chars(p, end, value);
        sum += value;
        p = result.ptr == p ? p + 1 : result.ptr;
    }
    return sum;
}
