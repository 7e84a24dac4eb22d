// Symmetric eigenproblems of CMatrix: Householder tridiagonalization with implicitly
// shifted QR on the tridiagonal matrix, and the Jacobi method in two variants.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "matrix/Matrix.h"
#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;
using detail::SwapColumns;

namespace {

// (x, y) := (x·cn + y·sn, −x·sn + y·cn)
void Rotate(double& x, double& y, double cn, double sn)
{
    const double oldX = x;
    x = oldX * cn + y * sn;
    y = -oldX * sn + y * cn;
}

// One Jacobi rotation that zeroes a(p, q) of the symmetric n × n matrix a and is
// accumulated into the columns p and q of v.
void JacobiRotate(double* a, std::size_t n, std::size_t p, std::size_t q, double* v)
{
    double& app = a[p * n + p];
    double& aqq = a[q * n + q];
    double& apq = a[p * n + q];
    const double x = -apq;
    const double y = (aqq - app) * 0.5;
    double omega = x / std::sqrt(x * x + y * y);
    if (y < 0.0)
        omega = -omega;
    const double sn = omega / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - omega * omega)));
    const double cn = std::sqrt(1.0 - sn * sn);
    const double t = app;
    app = t * cn * cn + aqq * sn * sn + apq * omega;
    aqq = t * sn * sn + aqq * cn * cn - apq * omega;
    apq = 0.0;
    a[q * n + p] = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        if (j == p || j == q)
            continue;
        Rotate(a[p * n + j], a[q * n + j], cn, sn);
        Rotate(a[j * n + p], a[j * n + q], cn, sn);
    }
    for (std::size_t j = 0; j < n; ++j)
        Rotate(v[j * n + p], v[j * n + q], cn, sn);
}

void CopyDiagonal(const double* a, std::size_t n, double* values)
{
    for (std::size_t i = 0; i < n; ++i)
        values[i] = a[i * n + i];
}

// √(2 × sum of the squared strictly lower elements), scaled when the plain sum overflows;
// empty when an element is not finite.
std::optional<double> InitialThreshold(const double* a, std::size_t n)
{
    double sum = 0.0;
    double largest = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const double x = a[i * n + j];
            if (!std::isfinite(x))
                return std::nullopt;
            sum += x * x;
            largest = std::fabs(x) > largest ? std::fabs(x) : largest;
        }
    const double plain = std::sqrt(2.0 * sum);
    if (std::isfinite(plain))
        return plain;
    double scaledSum = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const double x = a[i * n + j] / largest;
            scaledSum += x * x;
        }
    const double scaled = largest * std::sqrt(2.0 * scaledSum);
    return std::isfinite(scaled) ? std::optional<double>(scaled) : std::nullopt;
}

// The largest |a(i, j)| of the strictly lower triangle, first in row-major order among
// equals, kept per row so that a rotation costs a few row scans instead of a full search.
class LowerTriangleMaximum {
public:
    LowerTriangleMaximum(const double* a, std::size_t n) : m_a(a), m_n(n), m_value(n, 0.0), m_col(n, 0)
    {
        for (std::size_t i = 1; i < n; ++i)
            ScanRow(i);
    }

    // Largest magnitude and its position (p, q), p > q; 0 when the triangle is all zero.
    double Find(std::size_t& p, std::size_t& q) const
    {
        double largest = 0.0;
        for (std::size_t i = 1; i < m_n; ++i)
            if (m_value[i] > largest) {
                largest = m_value[i];
                p = i;
                q = m_col[i];
            }
        return largest;
    }

    // A rotation in the plane (p, q) changed rows p and q and columns p and q.
    void AfterRotation(std::size_t p, std::size_t q)
    {
        ScanRow(p);
        ScanRow(q);
        for (std::size_t i = q + 1; i < m_n; ++i) {
            if (i == p)
                continue;
            if (m_col[i] == q || (i > p && m_col[i] == p)) {
                ScanRow(i);
                continue;
            }
            Offer(i, q);
            if (i > p)
                Offer(i, p);
        }
    }

private:
    void ScanRow(std::size_t i)
    {
        double best = 0.0;
        std::size_t col = 0;
        const double* row = m_a + i * m_n;
        for (std::size_t j = 0; j < i; ++j)
            if (std::fabs(row[j]) > best) {
                best = std::fabs(row[j]);
                col = j;
            }
        m_value[i] = best;
        m_col[i] = col;
    }

    // Element (i, col) changed while it was not the row's maximum.
    void Offer(std::size_t i, std::size_t col)
    {
        const double v = std::fabs(m_a[i * m_n + col]);
        if (v > m_value[i] || (v == m_value[i] && v != 0.0 && col < m_col[i])) {
            m_value[i] = v;
            m_col[i] = col;
        }
    }

    const double* m_a;
    std::size_t m_n;
    std::vector<double> m_value;
    std::vector<std::size_t> m_col;
};

struct Position {
    std::size_t row;
    std::size_t col;
};

// First strictly lower element, in row-major order from row `fromRow`, with |a| > threshold.
std::optional<Position> FirstAbove(const double* a, std::size_t n, std::size_t fromRow, double threshold)
{
    for (std::size_t i = fromRow; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (std::fabs(a[i * n + j]) > threshold)
                return Position{i, j};
    return std::nullopt;
}

} // namespace

int CMatrix::MakeSymTri(CMatrix& Q, CMatrix& T, double* b, double* c) const
{
    if (!Expect(IsUsableSquare() && b != nullptr && c != nullptr && &Q != this && &T != this && &Q != &T))
        return 0;
    const int order = m_numColumns;
    if (!Q.Init(order, order) || !T.Init(order, order))
        return 0;
    const std::size_t n = Count(order);
    if (n == 0)
        return 1;
    double* q = Q.m_data.get();
    std::copy_n(m_data.get(), n * n, q);
    auto at = [q, n](std::size_t i, std::size_t j) -> double& { return q[i * n + j]; };

    for (std::size_t i = n - 1; i >= 1; --i) {
        double h = 0.0;
        if (i > 1)
            for (std::size_t k = 0; k < i; ++k)
                h += at(i, k) * at(i, k);
        if (h == 0.0) {
            c[i] = i == 1 ? at(1, 0) : 0.0;
            b[i] = 0.0;
            continue;
        }
        c[i] = std::sqrt(h);
        if (at(i, i - 1) > 0.0)
            c[i] = -c[i];
        h -= at(i, i - 1) * c[i];
        at(i, i - 1) -= c[i];
        double f = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            at(j, i) = at(i, j) / h;
            double g = 0.0;
            for (std::size_t k = 0; k <= j; ++k)
                g += at(j, k) * at(i, k);
            for (std::size_t k = j + 1; k < i; ++k)
                g += at(k, j) * at(i, k);
            c[j] = g / h;
            f += g * at(j, i);
        }
        const double h2 = f / (h + h);
        for (std::size_t j = 0; j < i; ++j) {
            f = at(i, j);
            const double g = c[j] - h2 * f;
            c[j] = g;
            for (std::size_t k = 0; k <= j; ++k)
                at(j, k) = at(j, k) - f * c[k] - g * at(i, k);
        }
        b[i] = h;
    }
    for (std::size_t i = 0; i + 1 < n; ++i)
        c[i] = c[i + 1];
    c[n - 1] = 0.0;
    b[0] = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0.0)
            for (std::size_t j = 0; j < i; ++j) {
                double g = 0.0;
                for (std::size_t k = 0; k < i; ++k)
                    g += at(i, k) * at(k, j);
                for (std::size_t k = 0; k < i; ++k)
                    at(k, j) -= g * at(k, i);
            }
        b[i] = at(i, i);
        at(i, i) = 1.0;
        for (std::size_t j = 0; j < i; ++j) {
            at(i, j) = 0.0;
            at(j, i) = 0.0;
        }
    }
    double* t = T.m_data.get();
    for (std::size_t i = 0; i < n; ++i) {
        t[i * n + i] = b[i];
        if (i + 1 < n) {
            t[(i + 1) * n + i] = c[i];
            t[i * n + i + 1] = c[i];
        }
    }
    return 1;
}

int CMatrix::SymTriEigenv(double* b, double* c, CMatrix& Q, int maxIt, double eps)
{
    if (!Expect(b != nullptr && c != nullptr && Q.IsUsable()))
        return 0;
    const std::size_t n = Count(Q.m_numColumns);
    const std::size_t rows = Count(Q.m_numRows);
    if (n == 0)
        return 1;
    double* q = Q.m_data.get();
    c[n - 1] = 0.0;
    double d = 0.0;
    double f = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        int it = 0;
        const double tolerance = eps * (std::fabs(b[j]) + std::fabs(c[j]));
        if (tolerance > d)
            d = tolerance;
        // c[n − 1] = 0 ends the search; the bound also holds when c holds NaN.
        std::size_t m = j;
        while (m + 1 < n && !(std::fabs(c[m]) <= d))
            ++m;
        if (m != j) {
            while (!(std::fabs(c[j]) <= d)) {
                if (it >= maxIt)
                    return 0;
                ++it;
                double g = b[j];
                double p = (b[j + 1] - g) / (2.0 * c[j]);
                double r = std::sqrt(p * p + 1.0);
                b[j] = p >= 0.0 ? c[j] / (p + r) : c[j] / (p - r);
                double h = g - b[j];
                for (std::size_t i = j + 1; i < n; ++i)
                    b[i] -= h;
                f += h;
                p = b[m];
                double e = 1.0;
                double s = 0.0;
                for (std::size_t i = m; i-- > j;) {
                    g = e * c[i];
                    h = e * p;
                    if (std::fabs(p) >= std::fabs(c[i])) {
                        e = c[i] / p;
                        r = std::sqrt(e * e + 1.0);
                        c[i + 1] = s * p * r;
                        s = e / r;
                        e = 1.0 / r;
                    } else {
                        e = p / c[i];
                        r = std::sqrt(e * e + 1.0);
                        c[i + 1] = s * c[i] * r;
                        s = 1.0 / r;
                        e = e / r;
                    }
                    p = e * b[i] - s * g;
                    b[i + 1] = h + s * (e * g + s * b[i]);
                    for (std::size_t k = 0; k < rows; ++k) {
                        double* row = q + k * n;
                        const double t = row[i + 1];
                        row[i + 1] = s * row[i] + e * t;
                        row[i] = e * row[i] - s * t;
                    }
                }
                c[j] = s * p;
                b[j] = e * p;
            }
        }
        b[j] += f;
    }
    // Moves the end of each non-increasing run to the front of it; not a full sort.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t k = i;
        double p = b[i];
        while (k + 1 <= n - 1 && b[k + 1] <= p) {
            ++k;
            p = b[k];
        }
        if (k != i) {
            b[k] = b[i];
            b[i] = p;
            SwapColumns(q, n, i, k, 0, rows);
        }
    }
    return 1;
}

int CMatrix::JacobiEigenv(double* values, CMatrix& V, int maxIt, double eps)
{
    if (!Expect(IsUsableSquare() && values != nullptr && &V != this && eps > 0.0))
        return 0;
    if (!V.MakeUnitMatrix(m_numColumns))
        return 0;
    const std::size_t n = Count(m_numColumns);
    double* a = m_data.get();
    LowerTriangleMaximum maximum(a, n);
    for (int rotations = 0;; ++rotations) {
        std::size_t p = 0;
        std::size_t q = 0;
        if (maximum.Find(p, q) < eps) {
            CopyDiagonal(a, n, values);
            return 1;
        }
        if (rotations >= maxIt)
            return 0;
        JacobiRotate(a, n, p, q, V.m_data.get());
        maximum.AfterRotation(p, q);
    }
}

int CMatrix::JacobiEigenv2(double* values, CMatrix& V, double eps)
{
    if (!Expect(IsUsableSquare() && values != nullptr && &V != this && eps > 0.0))
        return 0;
    if (!V.MakeUnitMatrix(m_numColumns))
        return 0;
    const std::size_t n = Count(m_numColumns);
    if (n == 0)
        return 1;
    double* a = m_data.get();
    const std::optional<double> start = InitialThreshold(a, n);
    if (!start)
        return 0;
    // Each rotation removes an element above the threshold, so the loop ends; the cap only
    // guards against a pathological cycle of rounding.
    const std::size_t maxRotations = 1000 * n * n;
    std::size_t rotations = 0;
    const double divisor = static_cast<double>(n);
    double threshold = *start / divisor;
    std::size_t fromRow = 1;
    for (;;) {
        const std::optional<Position> found = FirstAbove(a, n, fromRow, threshold);
        if (found) {
            if (++rotations > maxRotations)
                return 0;
            JacobiRotate(a, n, found->row, found->col, V.m_data.get());
            // The rotation touches rows and columns row and col only; nothing before row
            // col (or row 1) in scan order changed, and all of it was below the threshold.
            fromRow = found->col > 1 ? found->col : 1;
            continue;
        }
        if (threshold < eps) {
            CopyDiagonal(a, n, values);
            return 1;
        }
        threshold /= divisor;
        fromRow = 1;
    }
}

} // namespace CurveStandardSpace
