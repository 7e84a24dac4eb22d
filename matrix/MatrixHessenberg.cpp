// Eigenvalues of a general CMatrix: Gaussian similarity reduction to upper Hessenberg
// form, then the double-shift QR method deflating from the bottom.
#include <cmath>

#include "matrix/Matrix.h"
#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;
using detail::SwapColumns;
using detail::SwapRows;

namespace {

// The reflection of one Francis step: with (u, v, w) an element triple along a row or a
// column, the new triple is (x u + e v + f w, e u + y v + g w, f u + g v + z w).
struct Reflector {
    double x, e, f, y, g, z;

    // A null w is the last step of a sweep, where only two rows or columns remain. The new values
    // are computed in full before u and v, which are references into the matrix, are overwritten.
    void Apply(double& u, double& v, double* w) const
    {
        double first = x * u + e * v;
        double second = e * u + y * v;
        if (w) {
            double third = f * u + g * v;
            first = first + f * *w;
            second = second + g * *w;
            third = third + z * *w;
            *w = third;
        }
        u = first;
        v = second;
    }
};

} // namespace

void CMatrix::MakeHberg()
{
    if (!Expect(IsUsableSquare()))
        return;
    const std::size_t n = Count(m_numColumns);
    double* a = m_data.get();
    // Step k clears column k − 1 below row k. The form k + 2 <= n avoids unsigned wrap for orders
    // below 2.
    for (std::size_t k = 1; k + 2 <= n; ++k) {
        double d = 0.0;
        std::size_t pivot = k;
        for (std::size_t j = k; j < n; ++j) {
            const double t = a[j * n + k - 1];
            // The largest element becomes the pivot, which keeps every multiplier t at magnitude 1
            // or less.
            if (std::fabs(t) > std::fabs(d)) {
                d = t;
                pivot = j;
            }
        }
        if (d == 0.0)
            continue;
        if (pivot != k) {
            // Swapping the same two columns after the rows makes this a similarity transformation,
            // so the eigenvalues stay. Left of column k − 1 both rows are already zero.
            SwapRows(a, n, pivot, k, k - 1, n);
            SwapColumns(a, n, pivot, k, 0, n);
        }
        const double* rowK = a + k * n;
        for (std::size_t i = k + 1; i < n; ++i) {
            double* rowI = a + i * n;
            const double t = rowI[k - 1] / d;
            rowI[k - 1] = 0.0;
            for (std::size_t j = k; j < n; ++j)
                rowI[j] -= t * rowK[j];
            // The column step undoes the row step from the other side: t times row k was
            // subtracted from row i, so t times column i is added to column k. Leaving it out
            // would change the eigenvalues.
            for (std::size_t j = 0; j < n; ++j)
                a[j * n + k] += t * a[j * n + i];
        }
    }
}

// Expects the upper Hessenberg form that MakeHberg produces. m is the order of the part still
// unsolved; results are filled in from the end, so when the iteration limit is reached the entries
// from m on hold the eigenvalues already found.
int CMatrix::HBergEigenv(double* re, double* im, int maxIt, double eps)
{
    if (!Expect(IsUsableSquare() && re != nullptr && im != nullptr))
        return 0;
    const std::size_t n = Count(m_numColumns);
    double* data = m_data.get();
    auto a = [data, n](std::size_t i, std::size_t j) -> double& { return data[i * n + j]; };

    int it = 0;
    std::size_t m = n;
    while (m != 0) {
        // Walks up to the nearest negligible subdiagonal element. Rows l to m − 1 then form a
        // block that can be solved separately; its size decides between the direct solutions and
        // another sweep.
        std::size_t l = m - 1;
        while (l > 0 && std::fabs(a(l, l - 1)) > eps * (std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l))))
            --l;
        if (l == m - 1) {
            re[m - 1] = a(m - 1, m - 1);
            im[m - 1] = 0.0;
            m -= 1;
            it = 0;
            continue;
        }
        if (l == m - 2) {
            // The two eigenvalues solve λ² + beta·λ + gamma = 0. For [2 1; 1 2], beta is −4, gamma
            // 3 and y 2, giving 3 first and then 3 / 3 = 1.
            const double beta = -(a(m - 1, m - 1) + a(m - 2, m - 2));
            const double gamma = a(m - 1, m - 1) * a(m - 2, m - 2) - a(m - 1, m - 2) * a(m - 2, m - 1);
            const double w = beta * beta - 4.0 * gamma;
            const double y = std::sqrt(std::fabs(w));
            if (w > 0.0) {
                // The sign makes both terms add up, giving the root of larger magnitude without
                // cancellation; the other follows from the product gamma.
                const double sigma = beta < 0.0 ? -1.0 : 1.0;
                re[m - 1] = (-beta - sigma * y) * 0.5;
                re[m - 2] = gamma / re[m - 1];
                im[m - 1] = 0.0;
                im[m - 2] = 0.0;
            } else {
                // Also the case of a double root, where y is 0. A complex pair is stored with the
                // positive imaginary part at the higher index.
                re[m - 1] = -beta * 0.5;
                re[m - 2] = re[m - 1];
                im[m - 1] = y * 0.5;
                im[m - 2] = -im[m - 1];
            }
            m -= 2;
            it = 0;
            continue;
        }
        // The count restarts after each deflation, so maxIt limits the sweeps between two
        // deflations, not the total.
        if (it >= maxIt)
            return 0;
        ++it;
        // A sweep leaves old values below the subdiagonal. They must go, because the next sweep
        // reads its own fill-in from these places.
        for (std::size_t j = l + 2; j < m; ++j)
            a(j, j - 2) = 0.0;
        for (std::size_t j = l + 3; j < m; ++j)
            a(j, j - 3) = 0.0;
        for (std::size_t k = l; k + 2 <= m; ++k) {
            const bool lastStep = k == m - 2;
            double p, q, r;
            if (k == l) {
                // Both shifts are eigenvalues of the trailing 2 × 2 block. Only their sum tr and
                // product dt are used, so the arithmetic stays real even for a complex pair. The
                // block has at least 3 rows here, so row l + 2 exists.
                const double tr = a(m - 1, m - 1) + a(m - 2, m - 2);
                const double dt = a(m - 2, m - 2) * a(m - 1, m - 1) - a(m - 2, m - 1) * a(m - 1, m - 2);
                p = a(l, l) * (a(l, l) - tr) + a(l, l + 1) * a(l + 1, l) + dt;
                q = a(l + 1, l) * (a(l, l) + a(l + 1, l + 1) - tr);
                r = a(l + 1, l) * a(l + 2, l + 1);
            } else {
                p = a(k, k - 1);
                q = a(k + 1, k - 1);
                r = lastStep ? 0.0 : a(k + 2, k - 1);
            }
            // With all three zero there is nothing to reflect, and s would be a zero divisor.
            if (std::fabs(p) + std::fabs(q) + std::fabs(r) == 0.0)
                continue;
            double s = std::sqrt(p * p + q * q + r * r);
            // s takes the sign of p so that p + s cannot cancel. For p = 3, q = 4, r = 0, s is 5,
            // x is −0.6 and e is −0.8, and the triple is mapped to (−5, 0, 0).
            if (p < 0.0)
                s = -s;
            // Set directly, since the row update below starts at column k and does not reach this
            // element.
            if (k != l)
                a(k, k - 1) = -s;
            Reflector h;
            h.x = -p / s;
            h.e = -q / s;
            h.f = -r / s;
            h.y = -h.x - h.f * r / (p + s);
            h.g = h.e * r / (p + s);
            h.z = -h.x - h.e * q / (p + s);
            for (std::size_t j = k; j < m; ++j)
                h.Apply(a(k, j), a(k + 1, j), lastStep ? nullptr : &a(k + 2, j));
            // Below row k + 3 these columns hold no elements of the block. Rows above l are left
            // alone, as only the eigenvalues are wanted and not the full triangular form.
            const std::size_t lastRow = k + 3 < m - 1 ? k + 3 : m - 1;
            for (std::size_t i = l; i <= lastRow; ++i)
                h.Apply(a(i, k), a(i, k + 1), lastStep ? nullptr : &a(i, k + 2));
        }
    }
    return 1;
}

} // namespace CurveStandardSpace
