// LU and QR decompositions of CMatrix.
#include <cmath>

#include "matrix/Matrix.h"
#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;
using detail::TryAllocate;

namespace {

// rows first … last−1 of `a` (row-major, `cols` columns) := (I − 2uuᵀ)·rows over the
// columns fromCol … cols−1, where u is column `uCol` of `u` (row-major, `uCols` columns).
// Each dot product sums over the rows upwards; the loops run along rows.
void ReflectRows(double* a, std::size_t cols, std::size_t fromCol, const double* u, std::size_t uCols,
    std::size_t uCol, std::size_t first, std::size_t last, double* dots)
{
    for (std::size_t j = fromCol; j < cols; ++j)
        dots[j] = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double ui = u[i * uCols + uCol];
        const double* row = a + i * cols;
        for (std::size_t j = fromCol; j < cols; ++j)
            dots[j] += ui * row[j];
    }
    // The second pass may start only when the dot products are complete, since the first pass must
    // read the rows unchanged.
    for (std::size_t i = first; i < last; ++i) {
        const double ui = u[i * uCols + uCol];
        double* row = a + i * cols;
        for (std::size_t j = fromCol; j < cols; ++j)
            row[j] -= 2.0 * dots[j] * ui;
    }
}

void TransposeSquareInPlace(double* a, std::size_t n)
{
    // Starting j at i + 1 swaps each pair once; running over the whole square would swap
    // everything back.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            std::swap(a[i * n + j], a[j * n + i]);
}

} // namespace

int CMatrix::SplitLU(CMatrix& L, CMatrix& U)
{
    // L.Init and U.Init clear their matrices, so either being this matrix would wipe the input.
    if (!Expect(IsUsableSquare() && &L != this && &U != this && &L != &U))
        return 0;
    const int order = m_numColumns;
    if (!L.Init(order, order) || !U.Init(order, order))
        return 0;
    const std::size_t n = Count(order);
    double* a = m_data.get();
    // Written as k + 1 < n because n − 1 would wrap for an empty matrix. The last pivot is not
    // tested: [1 2; 2 4] succeeds with U = [1 2; 0 0].
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double* rowK = a + k * n;
        // Without row exchanges even the invertible [0 1; 1 0] fails here. L and U are then still
        // zero, and this matrix may be partly reduced.
        if (rowK[k] == 0.0)
            return 0;
        // The multipliers are kept in the places they eliminate, so L and U share one array until
        // the end. [2 1; 4 5] becomes [2 1; 2 3], which splits into L = [1 0; 2 1] and U = [2 1; 0
        // 3].
        for (std::size_t i = k + 1; i < n; ++i)
            a[i * n + k] /= rowK[k];
        for (std::size_t i = k + 1; i < n; ++i) {
            double* rowI = a + i * n;
            const double factor = rowI[k];
            for (std::size_t j = k + 1; j < n; ++j)
                rowI[j] -= factor * rowK[j];
        }
    }
    double* l = L.m_data.get();
    double* u = U.m_data.get();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double value = a[i * n + j];
            l[i * n + j] = j < i ? value : (j == i ? 1.0 : 0.0);
            u[i * n + j] = j < i ? 0.0 : value;
        }
    return 1;
}

int CMatrix::SplitQR(CMatrix& Q)
{
    if (!Expect(IsUsable() && &Q != this))
        return 0;
    const std::size_t m = Count(m_numRows);
    const std::size_t n = Count(m_numColumns);
    if (m < n)
        return 0;
    if (!Q.MakeUnitMatrix(m_numRows))
        return 0;
    auto dots = TryAllocate<double>(m > n ? m : n);
    if (!dots)
        return 0;
    double* a = m_data.get();
    double* q = Q.m_data.get();
    // In a square matrix the last column has nothing below its diagonal to clear. The test for 0
    // keeps n − 1 from wrapping.
    const std::size_t reflections = m == n ? (n == 0 ? 0 : n - 1) : n;
    for (std::size_t k = 0; k < reflections; ++k) {
        double f = 0.0;
        for (std::size_t i = k; i < m; ++i) {
            // Dividing by the largest magnitude keeps the squares below from overflowing. If the
            // rest of the column is zero the method gives up, with Q only partly built.
            const double v = std::fabs(a[i * n + k]);
            if (v > f)
                f = v;
        }
        if (f == 0.0)
            return 0;
        double sum = 0.0;
        for (std::size_t i = k; i < m; ++i) {
            const double scaled = a[i * n + k] / f;
            sum += scaled * scaled;
        }
        double alpha = f * std::sqrt(sum);
        const double akk = a[k * n + k];
        // alpha takes the sign opposite to akk so that alpha − akk cannot cancel. The column (3,
        // 4) gives alpha = −5, h = √80 and the unit vector (8, 4)/√80.
        if (akk > 0.0)
            alpha = -alpha;
        const double h = std::sqrt(2.0 * alpha * (alpha - akk));
        if (h + 1.0 == 1.0)
            continue;
        a[k * n + k] = (akk - alpha) / h;
        for (std::size_t i = k + 1; i < m; ++i)
            a[i * n + k] /= h;
        // Both calls read the reflection vector from column k of a, so that column gets its final
        // values, alpha above zeros, only afterwards. The second call starts at column k + 1 for
        // the same reason.
        ReflectRows(q, m, 0, a, n, k, k, m, dots.get());
        ReflectRows(a, n, k + 1, a, n, k, k, m, dots.get());
        a[k * n + k] = alpha;
        for (std::size_t i = k + 1; i < m; ++i)
            a[i * n + k] = 0.0;
    }
    // Applying each reflection from the left to a unit matrix has built the transpose of Q.
    TransposeSquareInPlace(q, m);
    return 1;
}

} // namespace CurveStandardSpace
