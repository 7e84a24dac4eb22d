// Inversion, determinant and rank of CMatrix. Every singularity test compares with
// exactly 0.0; every pivot search runs row by row, column by column, and only a strictly
// larger magnitude replaces the running maximum, so the first maximum wins.
#include <cmath>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;
using detail::SwapColumns;
using detail::SwapRows;
using detail::TryAllocate;

namespace {

// A magnitude of 0.0 means that the search met no nonzero entry; row and col then keep their
// defaults and must not be used.
struct Pivot {
    double magnitude = 0.0;
    std::size_t row = 0;
    std::size_t col = 0;
};

// Largest |x| of row[first … last−1] (NaN never wins); the whole row is compared
// without branches so the loop vectorises.
double RowMaximum(const double* row, std::size_t first, std::size_t last)
{
    double lanes[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t j = first;
    for (; j + 4 <= last; j += 4)
        for (std::size_t l = 0; l < 4; ++l) {
            const double v = std::fabs(row[j + l]);
            // Comparing with > makes a NaN lose, because the test is false and the old maximum
            // stays.
            lanes[l] = v > lanes[l] ? v : lanes[l];
        }
    double best = 0.0;
    for (double lane : lanes)
        best = lane > best ? lane : best;
    // Takes the up to three elements the blocks of four left over: with first = 1 and last = 8 the
    // blocks cover 1 to 4 and this loop 5 to 7.
    for (; j < last; ++j) {
        const double v = std::fabs(row[j]);
        best = v > best ? v : best;
    }
    return best;
}

// Offers row i's part first … last−1 to the pivot search; rows must be offered in order.
void OfferRow(Pivot& pivot, const double* row, std::size_t i, std::size_t first, std::size_t last)
{
    const double best = RowMaximum(row, first, last);
    // The strict test lets the earlier row win a tie. It also turns away a row whose maximum is
    // 0.0, so the search below runs only when best really occurs in the row.
    if (!(best > pivot.magnitude))
        return;
    std::size_t j = first;
    // Exact comparison is sound here, since best is an unrounded copy of one of these magnitudes;
    // the scan stops at the leftmost one.
    while (std::fabs(row[j]) != best)
        ++j;
    pivot = {best, i, j};
}

// Searches only the trailing block that starts at (fromRow, fromCol); the position returned counts
// from the start of the whole matrix.
Pivot FindPivot(const double* a, std::size_t rows, std::size_t cols, std::size_t fromRow, std::size_t fromCol)
{
    Pivot pivot;
    for (std::size_t i = fromRow; i < rows; ++i)
        OfferRow(pivot, a + i * cols, i, fromCol, cols);
    return pivot;
}

// The row and the column at which each elimination step found its pivot.
struct PivotRecord {
    explicit PivotRecord(std::size_t n) : rows(TryAllocate<std::size_t>(n)), cols(TryAllocate<std::size_t>(n)) {}
    // Must be checked before the arrays are indexed, as either allocation may have failed.
    bool Obtained() const { return rows && cols; }

    std::unique_ptr<std::size_t[]> rows;
    std::unique_ptr<std::size_t[]> cols;
};

struct Complex {
    double re;
    double im;
};

// p × q with three real multiplications.
Complex Multiply(Complex p, Complex q)
{
    const double rr = p.re * q.re;
    const double ii = p.im * q.im;
    // The product of the sums equals rr + ii plus the imaginary part, so subtracting both leaves
    // the latter. For (1 + 2i)(3 + 4i): rr = 3, ii = 8, real part −5, imaginary part 3 · 7 − 3 − 8
    // = 10.
    return {rr - ii, (p.re + p.im) * (q.re + q.im) - rr - ii};
}

// Undoes the pivoting of a Gauss-Jordan inversion: the row swaps of the elimination
// become column swaps of the inverse and vice versa, in reverse order.
void Unpermute(double* a, std::size_t n, const PivotRecord& pivots)
{
    // The test-then-decrement form visits n − 1 down to 0 without the unsigned index wrapping
    // below zero.
    for (std::size_t k = n; k-- > 0;) {
        if (pivots.cols[k] != k)
            SwapRows(a, n, k, pivots.cols[k], 0, n);
        if (pivots.rows[k] != k)
            SwapColumns(a, n, k, pivots.rows[k], 0, n);
    }
}

} // namespace

// Replaces the matrix by its inverse in place, using full pivoting. Returns 1 on success and 0 on
// a failed precondition, failed allocation or singular matrix; in the singular case earlier steps
// have already overwritten elements and swapped rows and columns.
int CMatrix::InvertGaussJordan()
{
    if (!Expect(IsUsableSquare()))
        return 0;
    const std::size_t n = Count(m_numColumns);
    // The const covers the two owning pointers, not the entries, which the loop fills in.
    const PivotRecord pivots(n);
    if (!pivots.Obtained())
        return 0;
    double* a = m_data.get();

    Pivot pivot = FindPivot(a, n, n, 0, 0);
    // Trace for rows (2, 1) and (1, 1): step 0 takes pivot 2 and leaves (0.5, 0.5) and (−0.5,
    // 0.5); step 1 takes pivot 0.5 and leaves (1, −1) and (−1, 2), which is the inverse.
    for (std::size_t k = 0; k < n; ++k) {
        if (pivot.magnitude == 0.0)
            return 0;
        pivots.rows[k] = pivot.row;
        pivots.cols[k] = pivot.col;
        // Whole rows and columns are swapped, because the columns before k already hold parts of
        // the inverse that must move along.
        if (pivot.row != k)
            SwapRows(a, n, k, pivot.row, 0, n);
        if (pivot.col != k)
            SwapColumns(a, n, k, pivot.col, 0, n);

        double* rowK = a + k * n;
        const double diagonal = 1.0 / rowK[k];
        for (std::size_t j = 0; j < n; ++j)
            rowK[j] *= diagonal;
        // With a zero in column k the update below runs over whole rows and leaves column
        // k as it was; column k is then overwritten from the saved factors.
        rowK[k] = 0.0;
        // The next step's pivot search rides along: rows below k are scanned right after
        // their update, while they are still in cache.
        Pivot next;
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            double* rowI = a + i * n;
            // Saved before the update, since column k of this row is replaced afterwards and still
            // needs the old value.
            const double factor = rowI[k];
            for (std::size_t j = 0; j < n; ++j)
                rowI[j] -= factor * rowK[j];
            rowI[k] = -factor * diagonal;
            // Only the block below and right of k may supply the next pivot; rows above k are
            // updated too but are already used up as pivot rows.
            if (i > k)
                OfferRow(next, rowI, i, k + 1, n);
        }
        rowK[k] = diagonal;
        pivot = next;
    }
    Unpermute(a, n, pivots);
    return 1;
}

// Inverts the complex matrix whose real part is this object and whose imaginary part is imag,
// overwriting both. The two must be distinct objects of equal size. A zero pivot returns 0 with
// both parts already changed by the earlier steps.
int CMatrix::InvertGaussJordan(CMatrix& imag)
{
    if (!Expect(IsUsableSquare() && imag.IsUsable() && imag.HasSizeOf(*this) && &imag != this))
        return 0;
    const std::size_t n = Count(m_numColumns);
    const PivotRecord pivots(n);
    if (!pivots.Obtained())
        return 0;
    double* re = m_data.get();
    double* im = imag.m_data.get();

    for (std::size_t k = 0; k < n; ++k) {
        double maximum = 0.0;
        std::size_t pivotRow = k;
        std::size_t pivotCol = k;
        for (std::size_t i = k; i < n; ++i)
            for (std::size_t j = k; j < n; ++j) {
                const double x = re[i * n + j];
                const double y = im[i * n + j];
                // The squared modulus orders candidates as the modulus would and is reused below
                // as the divisor for the reciprocal.
                const double modulus = x * x + y * y;
                if (modulus > maximum) {
                    maximum = modulus;
                    pivotRow = i;
                    pivotCol = j;
                }
            }
        if (maximum == 0.0)
            return 0;
        pivots.rows[k] = pivotRow;
        pivots.cols[k] = pivotCol;
        if (pivotRow != k) {
            SwapRows(re, n, k, pivotRow, 0, n);
            SwapRows(im, n, k, pivotRow, 0, n);
        }
        if (pivotCol != k) {
            SwapColumns(re, n, k, pivotCol, 0, n);
            SwapColumns(im, n, k, pivotCol, 0, n);
        }

        const std::size_t kk = k * n + k;
        // The reciprocal of z is its conjugate over |z|², and maximum is |z|² of the pivot just
        // moved here: 3 + 4i gives 25, hence 0.12 − 0.16i.
        re[kk] = re[kk] / maximum;
        im[kk] = -im[kk] / maximum;
        const Complex diagonal{re[kk], im[kk]};
        for (std::size_t j = 0; j < n; ++j)
            if (j != k) {
                const Complex scaled = Multiply({re[k * n + j], im[k * n + j]}, diagonal);
                re[k * n + j] = scaled.re;
                im[k * n + j] = scaled.im;
            }
        // Column k is left alone during this update because it supplies the factors; the loop
        // after it turns that column into the inverse's entries.
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const Complex factor{re[i * n + k], im[i * n + k]};
            for (std::size_t j = 0; j < n; ++j)
                if (j != k) {
                    const Complex term = Multiply(factor, {re[k * n + j], im[k * n + j]});
                    re[i * n + j] -= term.re;
                    im[i * n + j] -= term.im;
                }
        }
        for (std::size_t i = 0; i < n; ++i)
            if (i != k) {
                const Complex product = Multiply({re[i * n + k], im[i * n + k]}, diagonal);
                re[i * n + k] = -product.re;
                im[i * n + k] = -product.im;
            }
    }
    // Both parts went through the same swaps, so both need the same undoing.
    Unpermute(re, n, pivots);
    Unpermute(im, n, pivots);
    return 1;
}

// Inverts a symmetric matrix in place from its lower triangle alone; the upper one is ignored
// until the end. Each stage eliminates the top-left element and shifts the rest one place up and
// left, so after n stages every row is back in its position. Rows (2, 1) and (1, 1) become lower
// entries 0.5, −0.5, 0.5 after stage 0 and 1, −1, 2 after stage 1.
int CMatrix::InvertSsgj()
{
    if (!Expect(IsUsableSquare()))
        return 0;
    const std::size_t n = Count(m_numColumns);
    auto t = TryAllocate<double>(n);
    if (!t)
        return 0;
    double* a = m_data.get();
    for (std::size_t stage = 0; stage < n; ++stage) {
        // The shift brings the next pivot to this corner in each stage; there is no row exchange,
        // so a zero here ends the inversion.
        const double w = a[0];
        if (w == 0.0)
            return 0;
        const std::size_t m = n - stage - 1;
        for (std::size_t i = 1; i < n; ++i) {
            const double g = a[i * n];
            // Rows up to m still await elimination, while later ones already belong to the inverse
            // and take the opposite sign.
            t[i] = i <= m ? -g / w : g / w;
            // Row i is written into row i − 1, which has already been read, so ascending i lets
            // the shift work without a second matrix.
            for (std::size_t j = 1; j <= i; ++j)
                a[(i - 1) * n + (j - 1)] = a[i * n + j] + g * t[j];
        }
        a[(n - 1) * n + (n - 1)] = 1.0 / w;
        for (std::size_t i = 1; i < n; ++i)
            a[(n - 1) * n + (i - 1)] = t[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            a[i * n + j] = a[j * n + i];
    return 1;
}

// Inverts a Toeplitz matrix, one constant along each diagonal, from its first row and first
// column; the other elements are assumed to match and are not read. There is no pivoting, so t[0]
// and each later alpha must be nonzero. The matrix is written only after the last of these tests,
// so a return of 0 leaves it unchanged.
int CMatrix::InvertTrench()
{
    if (!Expect(IsUsableSquare() && m_numColumns >= 2))
        return 0;
    const std::size_t n = Count(m_numColumns);
    auto c = TryAllocate<double>(n);
    auto r = TryAllocate<double>(n);
    auto p = TryAllocate<double>(n);
    auto row = TryAllocate<double>(n);
    auto col = TryAllocate<double>(n);
    if (!c || !r || !p || !row || !col)
        return 0;
    double* a = m_data.get();
    // t: first row, tau: first column.
    double* t = row.get();
    double* tau = col.get();
    for (std::size_t k = 0; k < n; ++k) {
        t[k] = a[k];
        tau[k] = a[k * n];
    }

    if (t[0] == 0.0)
        return 0;
    c[0] = tau[1] / t[0];
    r[0] = t[1] / t[0];
    double alpha = t[0] - t[1] * c[0];
    if (alpha == 0.0)
        return 0;
    // Each pass extends the recursion vectors c and r by one entry. Writing the bound as k + 3 <=
    // n avoids unsigned underflow and skips the loop for n = 2.
    for (std::size_t k = 0; k + 3 <= n; ++k) {
        double s = 0.0;
        for (std::size_t j = 1; j <= k + 1; ++j)
            s += c[k + 1 - j] * tau[j];
        s = (s - tau[k + 2]) / alpha;
        // The new c waits in p, because the update of r below still needs the old c.
        for (std::size_t i = 0; i <= k; ++i)
            p[i] = c[i] + s * r[k - i];
        c[k + 1] = -s;

        s = 0.0;
        for (std::size_t j = 1; j <= k + 1; ++j)
            s += r[k + 1 - j] * t[j];
        s = (s - t[k + 2]) / alpha;
        for (std::size_t i = 0; i <= k; ++i) {
            r[i] += s * c[k - i];
            c[k - i] = p[k - i];
        }
        r[k + 1] = -s;

        double sum = 0.0;
        for (std::size_t j = 1; j <= k + 2; ++j)
            sum += t[j] * c[j - 1];
        alpha = t[0] - sum;
        if (alpha == 0.0)
            return 0;
    }

    a[0] = 1.0 / alpha;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        a[i + 1] = -r[i] / alpha;
        a[(i + 1) * n] = -c[i] / alpha;
    }
    // Each element builds on its upper left neighbour and on the first row, so the borders must be
    // filled first and rows taken in ascending order. For rows (2, 1) and (1, 2), alpha is 1.5,
    // the borders are 2/3 and −1/3, and the last element is 2/3 + 1/6 − 1/6 = 2/3.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = 0; j + 1 < n; ++j)
            a[(i + 1) * n + (j + 1)] = a[i * n + j] - c[i] * a[j + 1] + c[n - j - 2] * a[n - i - 1];
    return 1;
}

// Destroys the matrix by elimination with full pivoting. Returns not-a-number on a failed
// precondition and 0.0 as soon as the remaining block has no pivot.
double CMatrix::DetGauss()
{
    if (!Expect(IsUsableSquare()))
        return detail::kNotANumber;
    const std::size_t n = Count(m_numColumns);
    // The empty product is 1; returning here also keeps n − 1 below from wrapping.
    if (n == 0)
        return 1.0;
    double* a = m_data.get();
    double sign = 1.0;
    double product = 1.0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Pivot pivot = FindPivot(a, n, n, k, k);
        if (pivot.magnitude == 0.0)
            return 0.0;
        // Each exchange of two rows or columns negates the determinant, so a step with both leaves
        // the sign as it was.
        if (pivot.row != k) {
            sign = -sign;
            SwapRows(a, n, k, pivot.row, k, n);
        }
        if (pivot.col != k) {
            sign = -sign;
            SwapColumns(a, n, k, pivot.col, k, n);
        }
        const double* rowK = a + k * n;
        product *= rowK[k];
        for (std::size_t i = k + 1; i < n; ++i) {
            double* rowI = a + i * n;
            const double q = rowI[k] / rowK[k];
            for (std::size_t j = k + 1; j < n; ++j)
                rowI[j] -= q * rowK[j];
        }
    }
    // The last diagonal element needs no pivot search, as a zero simply makes the product zero.
    // For rows (1, 2) and (3, 4), pivot 4 needs two swaps, the remainder is −0.5, and the result
    // is −2.
    return sign * product * a[(n - 1) * n + (n - 1)];
}

// Accepts rectangular matrices and overwrites them. The rank is the number of elimination steps
// that find a nonzero pivot, at most the smaller dimension.
int CMatrix::RankGauss()
{
    if (!Expect(IsUsable()))
        return 0;
    const std::size_t rows = Count(m_numRows);
    const std::size_t cols = Count(m_numColumns);
    const std::size_t steps = rows < cols ? rows : cols;
    double* a = m_data.get();
    int rank = 0;
    for (std::size_t l = 0; l < steps; ++l) {
        const Pivot pivot = FindPivot(a, rows, cols, l, l);
        if (pivot.magnitude == 0.0)
            return rank;
        ++rank;
        SwapRows(a, cols, l, pivot.row, l, cols);
        // Rows above l are finished and not read again, so the exchange of columns starts at l.
        for (std::size_t i = l; i < rows; ++i)
            std::swap(a[i * cols + l], a[i * cols + pivot.col]);
        const double* rowL = a + l * cols;
        for (std::size_t i = l + 1; i < rows; ++i) {
            double* rowI = a + i * cols;
            const double q = rowI[l] / rowL[l];
            for (std::size_t j = l + 1; j < cols; ++j)
                rowI[j] -= q * rowL[j];
        }
    }
    return rank;
}

// Factors a symmetric positive definite matrix as L·Lᵀ, reading only the lower triangle and
// leaving L in place. On a return of 0, *det is not written, though a pivot failing after the
// first leaves the matrix partly factored.
int CMatrix::DetCholesky(double* det)
{
    if (!Expect(IsUsableSquare() && det != nullptr))
        return 0;
    const std::size_t n = Count(m_numColumns);
    if (n == 0) {
        *det = 1.0;
        return 1;
    }
    double* a = m_data.get();
    if (a[0] <= 0.0)
        return 0;
    // The determinant is the product of the squared diagonal of L, taken before the
    // square roots so that it carries no rounding of theirs.
    double det2 = a[0];
    a[0] = std::sqrt(a[0]);
    for (std::size_t i = 1; i < n; ++i)
        a[i * n] /= a[0];
    // Works column by column, since column j needs the finished entries of L to its left. For
    // lower entries 4, 2, 3: L starts with 2 and 1, the next pivot is 3 − 1 = 2, and the
    // determinant is 4 · 2 = 8.
    for (std::size_t j = 1; j < n; ++j) {
        double* rowJ = a + j * n;
        double sum = 0.0;
        for (std::size_t k = 0; k < j; ++k)
            sum += rowJ[k] * rowJ[k];
        rowJ[j] -= sum;
        // A pivot that is zero or negative shows that the matrix is not positive definite, and no
        // real square root could continue the factor.
        if (rowJ[j] <= 0.0)
            return 0;
        det2 *= rowJ[j];
        rowJ[j] = std::sqrt(rowJ[j]);
        for (std::size_t i = j + 1; i < n; ++i) {
            double* rowI = a + i * n;
            double dot = 0.0;
            for (std::size_t k = 0; k < j; ++k)
                dot += rowI[k] * rowJ[k];
            rowI[j] = (rowI[j] - dot) / rowJ[j];
        }
    }
    *det = det2;
    // Clears the leftover input above the diagonal so that the matrix holds exactly L.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            a[i * n + j] = 0.0;
    return 1;
}

} // namespace CurveStandardSpace
