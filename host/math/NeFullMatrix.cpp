/*
 * Stores a dense matrix as rows of NeVector and multiplies, transposes and inverts it. The base
 * class's counts and m_rows have to change together, since the loops use the counts of one to
 * index the other. Mul, Transpose and Inverse therefore build their result in separate storage and
 * put it in place at the end, which also keeps a failed call from leaving a half-changed matrix.
 */
#include "host/math/NeFullMatrix.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace host {

namespace {

// Converting a negative int straight to size_t would ask for an enormous number of rows.
std::size_t CountOf(int count)
{
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::vector<NeVector> ZeroRows(int rows, int cols)
{
    return std::vector<NeVector>(CountOf(rows), NeVector(cols));
}

// Largest absolute row sum: the scale against which a pivot counts as zero.
double InfinityNorm(const std::vector<NeVector>& rows)
{
    double norm = 0.0;
    for (const NeVector& row : rows) {
        double sum = 0.0;
        for (int j = 0; j < row.Size(); ++j)
            sum += std::fabs(row[j]);
        if (!(sum <= norm))
            norm = sum;
    }
    return norm;
}

// The source must have at least as many elements as the target.
void SubtractMultiple(NeVector& target, double factor, const NeVector& source)
{
    for (int j = 0; j < target.Size(); ++j)
        target[j] -= factor * source[j];
}

void Scale(NeVector& row, double factor)
{
    for (int j = 0; j < row.Size(); ++j)
        row[j] *= factor;
}

} // namespace

NeFullMatrix::NeFullMatrix(int rows, int cols) : NeMatrix(rows, cols), m_rows(ZeroRows(rows, cols)) {}

void NeFullMatrix::Clear()
{
    // The base resets only the counts; the rows must go with them to keep the two in step.
    NeMatrix::Clear();
    m_rows.clear();
}

bool NeFullMatrix::Contains(int row, int col) const
{
    // The row is checked first because the column check reads that row's size.
    return row >= 0 && row < static_cast<int>(m_rows.size()) && col >= 0
        && col < m_rows[static_cast<std::size_t>(row)].Size();
}

double* NeFullMatrix::Element(int row, int col)
{
    return Contains(row, col) ? &m_rows[static_cast<std::size_t>(row)][col] : nullptr;
}

NeVector NeFullMatrix::RowSegment(int row, int firstCol) const
{
    if (!Contains(row, firstCol))
        return {};
    const NeVector& source = m_rows[static_cast<std::size_t>(row)];
    NeVector segment(source.Size() - firstCol);
    for (int j = firstCol; j < source.Size(); ++j)
        segment[j - firstCol] = source[j];
    return segment;
}

// Each element is the dot product of a row with x. A matrix with rows but no columns accepts an
// empty x and gives a zero per row.
NeVector NeFullMatrix::operator*(const NeVector& x) const
{
    if (m_colNum < 0 || x.Size() != m_colNum)
        return {};
    NeVector y(static_cast<int>(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        double sum = 0.0;
        for (int j = 0; j < m_colNum; ++j)
            sum += m_rows[i][j] * x[j];
        y[static_cast<int>(i)] = sum;
    }
    return y;
}

bool NeFullMatrix::Mul(const NeFullMatrix& a, const NeFullMatrix& b, NeFullMatrix& c)
{
    if (a.m_colNum < 0 || b.m_colNum < 0 || a.m_colNum != b.m_rowNum)
        return false;
    NeFullMatrix product(a.m_rowNum, b.m_colNum);
    for (std::size_t i = 0; i < product.m_rows.size(); ++i) {
        NeVector& target = product.m_rows[i];
        // Adds multiples of b's rows to the target row, which starts as zeros: row {1, 2} of a
        // gives 1 × b's row 0 plus 2 × b's row 1.
        for (int k = 0; k < a.m_colNum; ++k) {
            const double factor = a.m_rows[i][k];
            const NeVector& source = b.m_rows[static_cast<std::size_t>(k)];
            for (int j = 0; j < target.Size(); ++j)
                target[j] += factor * source[j];
        }
    }
    c = std::move(product);
    return true;
}

void NeFullMatrix::Transpose()
{
    // The counts go in swapped, so 0 × 3 becomes three empty rows.
    std::vector<NeVector> transposed = ZeroRows(m_colNum, m_rowNum);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        for (int j = 0; j < m_rows[i].Size(); ++j)
            transposed[static_cast<std::size_t>(j)][static_cast<int>(i)] = m_rows[i][j];
    m_rows = std::move(transposed);
    std::swap(m_rowNum, m_colNum);
}

// Turns work into the identity while applying the same row operations to an identity matrix, which
// thereby becomes the inverse. A 0 × 0 matrix succeeds and stays empty.
bool NeFullMatrix::Inverse()
{
    if (m_rowNum != m_colNum || m_rowNum < 0)
        return false;
    const int n = m_rowNum;
    std::vector<NeVector> work = m_rows;
    std::vector<NeVector> inverse = ZeroRows(n, n);
    for (int i = 0; i < n; ++i)
        inverse[static_cast<std::size_t>(i)][i] = 1.0;

    // A pivot at rounding level of the matrix means it is singular to working precision.
    const double negligible = n * std::numeric_limits<double>::epsilon() * InfinityNorm(work);
    for (int k = 0; k < n; ++k) {
        std::size_t pivot = static_cast<std::size_t>(k);
        // Takes the largest remaining entry of the column, to limit the growth of rounding errors.
        for (std::size_t i = pivot + 1; i < work.size(); ++i)
            if (std::fabs(work[i][k]) > std::fabs(work[pivot][k]))
                pivot = i;
        // Written negated so that a NaN pivot is refused too. For {1, 2}, {2, 4} the first step
        // leaves the second row all zeros, so the next pivot is 0 and the matrix is reported
        // singular.
        if (!(std::fabs(work[pivot][k]) > negligible))
            return false;
        const std::size_t row = static_cast<std::size_t>(k);
        std::swap(work[row], work[pivot]);
        std::swap(inverse[row], inverse[pivot]);
        const double reciprocal = 1.0 / work[row][k];
        Scale(work[row], reciprocal);
        Scale(inverse[row], reciprocal);
        for (std::size_t i = 0; i < work.size(); ++i) {
            // Copied before the subtraction, which clears work[i][k] while the inverse still needs
            // the same factor.
            const double factor = work[i][k];
            if (i == row || factor == 0.0)
                continue;
            SubtractMultiple(work[i], factor, work[row]);
            SubtractMultiple(inverse[i], factor, inverse[row]);
        }
    }
    m_rows = std::move(inverse);
    return true;
}

} // namespace host
