// Singular value decomposition and generalized inverse of CMatrix: Householder
// bidiagonalization, then implicitly shifted QR sweeps on the bidiagonal matrix.
// Indices in this file run from 1, as the bidiagonal vectors s and e do.
#include <algorithm>
#include <cmath>

#include "matrix/Matrix.h"
#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;
using detail::TryAllocate;

namespace {

// 1-based element access to a row-major matrix with `cols` columns.
class OneBased {
public:
    // Only borrows the storage, which must outlive the view; cols is the row stride.
    OneBased(double* data, int cols) : m_data(data), m_cols(Count(cols)) {}
    // With 3 columns, (2, 3) maps to offset 1 · 3 + 2 = 5. Indices are not checked, and an index
    // of 0 is out of range.
    double& operator()(int i, int j) const { return m_data[Count(i - 1) * m_cols + Count(j - 1)]; }

private:
    double* m_data;
    std::size_t m_cols;
};

// Rotates columns x and y of a `rows`-row matrix: x' = c·x + s·y, y' = −s·x + c·y.
void RotateColumns(const OneBased& mat, int rows, int x, int y, const double cs[2])
{
    if (cs[0] == 1.0 && cs[1] == 0.0)
        return;
    for (int row = 1; row <= rows; ++row) {
        // The new x is held back in d, because the line for y still needs the old x.
        const double d = cs[0] * mat(row, x) + cs[1] * mat(row, y);
        mat(row, y) = -cs[1] * mat(row, x) + cs[0] * mat(row, y);
        mat(row, x) = d;
    }
}

void SwapColumns(const OneBased& mat, int rows, int x, int y)
{
    for (int row = 1; row <= rows; ++row)
        std::swap(mat(row, x), mat(row, y));
}

// Needs col <= rows, since the 1 goes on the diagonal.
void SetUnitColumn(const OneBased& mat, int rows, int col)
{
    for (int row = 1; row <= rows; ++row)
        mat(row, col) = 0.0;
    mat(col, col) = 1.0;
}

// |value| carrying the sign of `sign`.
double WithSignOf(double value, double sign)
{
    return sign < 0.0 ? -std::fabs(value) : std::fabs(value);
}

} // namespace

// Builds the plane rotation that turns the pair (f, g) in fg into (r, 0): cs receives cosine and
// sine, fg[0] receives r, and fg[1] a one-number encoding of the rotation. For (3, 4), r = 5 and
// cs = (0.6, 0.8). SplitUV uses r and cs and sets fg[1] anew before the next rotation.
void CMatrix::sss(double fg[2], double cs[2])
{
    double r = 0.0;
    // A zero pair has no direction; the identity rotation avoids dividing by r = 0.
    if (std::fabs(fg[0]) + std::fabs(fg[1]) == 0.0) {
        cs[0] = 1.0;
        cs[1] = 0.0;
    } else {
        r = std::sqrt(fg[0] * fg[0] + fg[1] * fg[1]);
        r = WithSignOf(r, std::fabs(fg[0]) > std::fabs(fg[1]) ? fg[0] : fg[1]);
        cs[0] = fg[0] / r;
        cs[1] = fg[1] / r;
    }
    double z = 1.0;
    if (std::fabs(fg[0]) > std::fabs(fg[1]))
        z = cs[1];
    else if (cs[0] != 0.0)
        z = 1.0 / cs[0];
    fg[0] = r;
    fg[1] = z;
}

// Stores the result of SplitUV: s on the diagonal of a, e just above it, and v transposed in
// place. It writes no other element of a, so the caller clears a first.
void CMatrix::ppp(double* a, double* e, double* s, double* v, int m, int n)
{
    const OneBased A(a, n);
    const int q = std::min(m, n);
    for (int i = 1; i <= q - 1; ++i) {
        A(i, i) = s[i];
        A(i, i + 1) = e[i];
    }
    A(q, q) = s[q];
    // A wide matrix has one more column beside the last diagonal element, which leaves room for
    // e[q].
    if (m < n)
        A(q, q + 1) = e[q];
    const OneBased V(v, n);
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            std::swap(V(i, j), V(j, i));
}

// Factors the matrix as U · S · V, leaving S in this object with nonnegative values in descending
// order and V already transposed, so its rows are the right singular vectors. Returns 0 on a
// failed precondition or allocation, or when the sweeps run out; in that last case the unfinished
// bidiagonal state is still stored.
int CMatrix::SplitUV(CMatrix& U, CMatrix& V, double eps)
{
    if (!Expect(IsUsable() && m_numRows > 0 && m_numColumns > 0 && &U != this && &V != this && &U != &V))
        return 0;
    const int m = m_numRows;
    const int n = m_numColumns;
    if (!U.Init(m, m) || !V.Init(n, n))
        return 0;
    // One spare entry beyond the 1-based indices keeps every s[q + 1], e[i + 1] in range.
    const std::size_t workSize = Count(std::max(m, n)) + 2;
    auto sWork = TryAllocate<double>(workSize);
    auto eWork = TryAllocate<double>(workSize);
    auto wWork = TryAllocate<double>(workSize);
    if (!sWork || !eWork || !wWork)
        return 0;
    double* s = sWork.get();
    double* e = eWork.get();
    double* w = wWork.get();
    const OneBased a(m_data.get(), n);
    const OneBased u(U.m_data.get(), m);
    const OneBased v(V.m_data.get(), n);

    // k counts the reflections that clear columns below the diagonal, l those that clear rows
    // right of the superdiagonal. A 4 × 3 matrix has k = 3 and l = 1, a 3 × 5 matrix k = 2 and l =
    // 3.
    const int k = std::min(m - 1, n);
    const int l = std::max(0, std::min(m, n - 2));
    for (int kk = 1; kk <= std::max(k, l); ++kk) {
        if (kk <= k) {
            double d = 0.0;
            for (int i = kk; i <= m; ++i)
                d += a(i, kk) * a(i, kk);
            d = std::sqrt(d);
            if (d != 0.0) {
                // Giving d the sign of the leading element makes the scaled element nonnegative,
                // so adding 1 cannot cancel. A column (3, 4) gives d = 5, the reflection vector
                // (1.6, 0.8) and s = −5.
                if (a(kk, kk) != 0.0)
                    d = WithSignOf(d, a(kk, kk));
                for (int i = kk; i <= m; ++i)
                    a(i, kk) /= d;
                a(kk, kk) = 1.0 + a(kk, kk);
            }
            s[kk] = -d;
        }
        for (int j = kk + 1; j <= n; ++j) {
            // Applies the column reflection to each later column; a zero s marks a column that was
            // already zero and needs none.
            if (kk <= k && s[kk] != 0.0) {
                double t = 0.0;
                for (int i = kk; i <= m; ++i)
                    t += a(i, kk) * a(i, j);
                t = -t / a(kk, kk);
                for (int i = kk; i <= m; ++i)
                    a(i, j) += t * a(i, kk);
            }
            // Row kk is copied after the column reflection has changed it, because the row
            // reflection is built from these values.
            e[j] = a(kk, j);
        }
        // The reflection vectors are kept in u, and those of the rows in v, until the accumulation
        // loops below turn them into the factors.
        if (kk <= k)
            for (int i = kk; i <= m; ++i)
                u(i, kk) = a(i, kk);
        if (kk <= l) {
            double d = 0.0;
            for (int i = kk + 1; i <= n; ++i)
                d += e[i] * e[i];
            d = std::sqrt(d);
            if (d != 0.0) {
                if (e[kk + 1] != 0.0)
                    d = WithSignOf(d, e[kk + 1]);
                for (int i = kk + 1; i <= n; ++i)
                    e[i] /= d;
                e[kk + 1] = 1.0 + e[kk + 1];
            }
            e[kk] = -d;
            if (kk + 1 <= m && e[kk] != 0.0) {
                // w gathers the product of the remaining rows with the row vector, so the
                // reflection can then be subtracted column by column.
                for (int i = kk + 1; i <= m; ++i)
                    w[i] = 0.0;
                for (int j = kk + 1; j <= n; ++j)
                    for (int i = kk + 1; i <= m; ++i)
                        w[i] += e[j] * a(i, j);
                for (int j = kk + 1; j <= n; ++j)
                    for (int i = kk + 1; i <= m; ++i)
                        a(i, j) -= w[i] * e[j] / e[kk + 1];
            }
            for (int i = kk + 1; i <= n; ++i)
                v(i, kk) = e[i];
        }
    }

    // Order of the bidiagonal problem. A matrix wider than it is high gets one extra position,
    // whose diagonal value is set to 0 below.
    int p = std::min(n, m + 1);
    // Here the last diagonal element had no reflection of its own and is taken over directly.
    if (k < n)
        s[k + 1] = a(k + 1, k + 1);
    if (m < p)
        s[p] = 0.0;
    if (l + 1 < p)
        e[l + 1] = a(l + 1, p);
    e[p] = 0.0;

    const int nn = std::min(m, n);
    for (int j = k + 1; j <= nn; ++j)
        SetUnitColumn(u, m, j);
    // Going from the last reflection to the first means that each one only has to touch columns
    // from kk on. Column kk supplies its vector to the later columns first and is then overwritten
    // with its own result.
    for (int kk = k; kk >= 1; --kk) {
        if (s[kk] != 0.0) {
            for (int j = kk + 1; j <= nn; ++j) {
                double d = 0.0;
                for (int i = kk; i <= m; ++i)
                    d += u(i, kk) * u(i, j) / u(kk, kk);
                d = -d;
                for (int i = kk; i <= m; ++i)
                    u(i, j) += d * u(i, kk);
            }
            for (int i = kk; i <= m; ++i)
                u(i, kk) = -u(i, kk);
            u(kk, kk) = 1.0 + u(kk, kk);
            for (int i = 1; i < kk; ++i)
                u(i, kk) = 0.0;
        } else {
            SetUnitColumn(u, m, kk);
        }
    }
    for (int kk = n; kk >= 1; --kk) {
        if (kk <= l && e[kk] != 0.0)
            for (int j = kk + 1; j <= n; ++j) {
                double d = 0.0;
                for (int i = kk + 1; i <= n; ++i)
                    d += v(i, kk) * v(i, j) / v(kk + 1, kk);
                d = -d;
                for (int i = kk + 1; i <= n; ++i)
                    v(i, j) += d * v(i, kk);
            }
        // Reflection kk acts only on rows after kk, so column kk is still a unit column at this
        // point, and its stored vector is no longer needed.
        SetUnitColumn(v, n, kk);
    }
    std::fill_n(m_data.get(), Count(m) * Count(n), 0.0);

    constexpr int kSweepsPerValue = 60;
    int it = kSweepsPerValue;
    // Keeps the original order as the end of the list of settled values, while p shrinks.
    const int m1 = p;
    double fg[2];
    double cs[2];
    for (;;) {
        // p is the number of values still to settle.
        if (p == 0) {
            ppp(m_data.get(), e, s, V.m_data.get(), m, n);
            return 1;
        }
        if (it == 0) {
            ppp(m_data.get(), e, s, V.m_data.get(), m, n);
            return 0;
        }
        // Walks up from the end to the nearest superdiagonal entry that is zero or negligible
        // beside its two diagonal neighbours. Positions kk + 1 to p then form a block that can be
        // treated alone.
        int kk = p - 1;
        while (kk != 0 && e[kk] != 0.0) {
            if (std::fabs(e[kk]) <= eps * (std::fabs(s[kk]) + std::fabs(s[kk + 1])))
                e[kk] = 0.0;
            else
                --kk;
        }
        // The block holds a single value, so s[p] has settled.
        if (kk == p - 1) {
            int q = p;
            // Singular values are nonnegative; negating the matching column of v keeps the product
            // unchanged.
            if (s[q] < 0.0) {
                s[q] = -s[q];
                for (int i = 1; i <= n; ++i)
                    v(i, q) = -v(i, q);
            }
            // Inserts the new value among the settled ones behind it: 3 in front of 5 and 2 ends
            // as 5, 3, 2. The singular vectors move with it.
            while (q != m1 && s[q] < s[q + 1]) {
                std::swap(s[q], s[q + 1]);
                if (q < n)
                    SwapColumns(v, n, q, q + 1);
                // There may be one more value than u has columns, so the exchange is limited to
                // existing ones.
                if (q < m)
                    SwapColumns(u, m, q, q + 1);
                ++q;
            }
            it = kSweepsPerValue;
            --p;
            continue;
        }
        int ks = p;
        while (ks > kk && s[ks] != 0.0) {
            // Sums the neighbours of s[ks] inside the block only: e[p] lies beyond its end and
            // e[kk] before its start.
            double d = 0.0;
            if (ks != p)
                d += std::fabs(e[ks]);
            if (ks != kk + 1)
                d += std::fabs(e[ks - 1]);
            if (std::fabs(s[ks]) <= eps * d)
                s[ks] = 0.0;
            else
                --ks;
        }
        // No diagonal value in the block is negligible, so one shifted QR sweep is made.
        if (ks == kk) {
            ++kk;
            // Dividing by the largest of these magnitudes keeps the squares below from
            // overflowing. It is nonzero, since a zero diagonal value would have led to another
            // branch.
            const double d = std::max({std::fabs(s[p]), std::fabs(s[p - 1]), std::fabs(e[p - 1]),
                std::fabs(s[kk]), std::fabs(e[kk])});
            const double sm = s[p] / d;
            const double sm1 = s[p - 1] / d;
            const double em1 = e[p - 1] / d;
            const double sk = s[kk] / d;
            const double ek = e[kk] / d;
            const double b = ((sm1 + sm) * (sm1 - sm) + em1 * em1) * 0.5;
            double c = sm * em1;
            c = c * c;
            double shift = 0.0;
            // With both terms zero the quotient would be 0/0, so the shift stays 0.
            if (b != 0.0 || c != 0.0) {
                // sigma takes the sign of b, so their sum cannot cancel: b = −3 and c = 16 give
                // sigma = −5 and a divisor of −8.
                double sigma = std::sqrt(b * b + c);
                if (b < 0.0)
                    sigma = -sigma;
                shift = c / (b + sigma);
            }
            fg[0] = (sk + sm) * (sk - sm) - shift;
            fg[1] = sk * ek;
            // Chases an unwanted element down the block. The first rotation of each pass acts on v
            // and the second on u, and fg[1] carries the element from one to the next.
            for (int i = kk; i <= p - 1; ++i) {
                sss(fg, cs);
                // In the first pass fg holds the starting pair of the sweep rather than an entry
                // of the matrix, so there is nothing to store.
                if (i != kk)
                    e[i - 1] = fg[0];
                fg[0] = cs[0] * s[i] + cs[1] * e[i];
                e[i] = cs[0] * e[i] - cs[1] * s[i];
                fg[1] = cs[1] * s[i + 1];
                s[i + 1] = cs[0] * s[i + 1];
                RotateColumns(v, n, i, i + 1, cs);
                sss(fg, cs);
                s[i] = fg[0];
                fg[0] = cs[0] * e[i] + cs[1] * s[i + 1];
                s[i + 1] = -cs[1] * e[i] + cs[0] * s[i + 1];
                fg[1] = cs[1] * e[i + 1];
                e[i + 1] = cs[0] * e[i + 1];
                if (i < m)
                    RotateColumns(u, m, i, i + 1, cs);
            }
            e[p - 1] = fg[0];
            // Only QR sweeps count against the limit; the two branches below do not.
            --it;
        } else if (ks == p) {
            ++kk;
            // The last diagonal value is zero. Its neighbour e[p − 1] is rotated upwards out of
            // the block through v, after which the next pass finds s[p] settled.
            fg[1] = e[p - 1];
            e[p - 1] = 0.0;
            for (int i = p - 1; i >= kk; --i) {
                fg[0] = s[i];
                sss(fg, cs);
                s[i] = fg[0];
                if (i != kk) {
                    fg[1] = -cs[1] * e[i - 1];
                    e[i - 1] = cs[0] * e[i - 1];
                }
                RotateColumns(v, n, i, p, cs);
            }
        } else {
            // A diagonal value inside the block is zero. Rotating the entry beside it out to the
            // right through u leaves a zero in e, at which the next pass splits the block.
            kk = ks + 1;
            fg[1] = e[kk - 1];
            e[kk - 1] = 0.0;
            for (int i = kk; i <= p; ++i) {
                fg[0] = s[i];
                sss(fg, cs);
                s[i] = fg[0];
                fg[1] = -cs[1] * e[i];
                e[i] = cs[0] * e[i];
                RotateColumns(u, m, i, kk - 1, cs);
            }
        }
    }
}

// Builds the generalized inverse, of size n × m, in AP from the factors of SplitUV. This matrix
// ends up holding the singular values, and AP must be a separate object because all the factors
// are read while it is filled.
int CMatrix::GInvertUV(CMatrix& AP, CMatrix& U, CMatrix& V, double eps)
{
    if (!Expect(&AP != this && &AP != &U && &AP != &V))
        return 0;
    if (!SplitUV(U, V, eps))
        return 0;
    const int m = m_numRows;
    const int n = m_numColumns;
    if (!AP.Init(n, m))
        return 0;
    const std::size_t rows = Count(m);
    const std::size_t cols = Count(n);
    const std::size_t diagonal = std::min(rows, cols);
    const double* a = m_data.get();
    std::size_t rank = 0;
    // The values are in descending order, so the first 0.0 ends the nonzero ones: 5, 2, 0 gives
    // rank 2. Stopping there also keeps zero out of the division below.
    while (rank < diagonal && a[rank * cols + rank] != 0.0)
        ++rank;
    const double* u = U.m_data.get();
    const double* v = V.m_data.get();
    double* ap = AP.m_data.get();
    for (std::size_t i = 0; i < cols; ++i)
        for (std::size_t j = 0; j < rows; ++j) {
            double sum = 0.0;
            // Row q of v pairs with column q of u, because SplitUV returns V transposed. With rank
            // 0 every element of AP becomes 0.
            for (std::size_t q = 0; q < rank; ++q)
                sum += v[q * cols + i] * u[j * rows + q] / a[q * cols + q];
            ap[i * rows + j] = sum;
        }
    return 1;
}

} // namespace CurveStandardSpace
