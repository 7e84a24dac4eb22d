#pragma once
// Helpers shared by the matrix routines' sources; not part of the public interface.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <source_location>
#include <utility>

namespace CurveStandardSpace::detail {

// A caller error aborts a debug build with its location; a release build goes on and the
// caller returns its failure result.
inline bool Expect(bool holds, std::source_location where = std::source_location::current())
{
#ifndef NDEBUG
    if (!holds) {
        std::fprintf(stderr, "%s:%u: matrix precondition violated in %s\n", where.file_name(),
            static_cast<unsigned>(where.line()), where.function_name());
        std::abort();
    }
#else
    (void)where;
#endif
    return holds;
}

// Work arrays: null when the memory cannot be obtained, so the routine can report 0.
template <class T>
std::unique_ptr<T[]> TryAllocate(std::size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

inline constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

inline std::size_t Count(int n)
{
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Swaps columns p and q over rows first … last−1 of a row-major matrix with `cols` columns.
inline void SwapColumns(double* a, std::size_t cols, std::size_t p, std::size_t q, std::size_t first,
    std::size_t last)
{
    for (std::size_t i = first; i < last; ++i)
        std::swap(a[i * cols + p], a[i * cols + q]);
}

// Swaps rows p and q over columns first … last−1.
inline void SwapRows(double* a, std::size_t cols, std::size_t p, std::size_t q, std::size_t first,
    std::size_t last)
{
    for (std::size_t j = first; j < last; ++j)
        std::swap(a[p * cols + j], a[q * cols + j]);
}

} // namespace CurveStandardSpace::detail
