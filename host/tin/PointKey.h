#pragma once
// Exact identity of a point in the plane, for maps that merge repeated (x, y).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

namespace tin {

struct PointKey {
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    // -0.0 and 0.0 are the same place.
    static PointKey Of(double px, double py)
    {
        return {std::bit_cast<std::uint64_t>(px == 0.0 ? 0.0 : px),
                std::bit_cast<std::uint64_t>(py == 0.0 ? 0.0 : py)};
    }
    bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& key) const
    {
        return std::hash<std::uint64_t>{}(key.x * 0x9E3779B97F4A7C15ull ^ key.y);
    }
};

} // namespace tin

} // namespace host
