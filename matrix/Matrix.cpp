/*
 * Gives the dense matrix its storage, element access, comparison and basic arithmetic. Everything
 * rests on Init, which sets the counts and allocates zeroed elements. A null array can mean either
 * an empty matrix or a failed Init, and IsUsable tells the two apart, so it is asked before
 * elements are touched in bulk. The arithmetic operators check their operands, compute into a
 * fresh matrix and return it by value. Unfit operands give a 0 × 0 result, while a result that
 * could not get storage comes back with its counts set but unusable.
 */
#include "matrix/Matrix.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;

namespace {

// Storage is limited to what a 32-bit byte count can address; this also keeps every
// element index within int.
constexpr std::int64_t kMaxBytes = 0xFFFFFFFF;

std::size_t ElementCount(const CMatrix& m)
{
    return Count(m.GetNumRows()) * Count(m.GetNumColumns());
}

CMatrix EmptyResult()
{
    return CMatrix(0, 0);
}

// Element (i, j) := operation(a(i, j), b(i, j)) for two usable matrices of one size.
template <class Operation>
CMatrix Combine(const CMatrix& a, const CMatrix& b, Operation operation)
{
    CMatrix result(a.GetNumRows(), a.GetNumColumns());
    double* target = result.GetData();
    // Null either because the matrices are empty or because the result got no storage; in both
    // cases there is nothing to fill.
    if (!target)
        return result;
    const double* x = a.GetData();
    const double* y = b.GetData();
    for (std::size_t i = 0; i < ElementCount(a); ++i)
        target[i] = operation(x[i], y[i]);
    return result;
}

} // namespace

CMatrix::CMatrix()
{
    Init(1, 1);
}

CMatrix::CMatrix(int rows, int cols)
{
    Init(rows, cols);
}

CMatrix::CMatrix(int rows, int cols, const double values[])
{
    if (Init(rows, cols))
        SetData(values);
}

CMatrix::CMatrix(int size) : CMatrix(size, size) {}

CMatrix::CMatrix(int size, const double values[]) : CMatrix(size, size, values) {}

CMatrix::CMatrix(const CMatrix& other)
{
    CopyFrom(other);
}

CMatrix::~CMatrix() = default;

int CMatrix::Init(int rows, int cols)
{
    // The old elements go before anything can fail, so a failed call never leaves old data under
    // new counts.
    m_data.reset();
    m_numRows = rows;
    m_numColumns = cols;
    if (rows < 0 || cols < 0)
        return 0;
    // Widened before multiplying, since 65536 × 65536 would overflow int. With 8-byte doubles the
    // limit is 536 870 911 elements, so the largest square matrix has order 23170.
    const std::int64_t count = std::int64_t{rows} * cols;
    if (count > kMaxBytes / static_cast<std::int64_t>(sizeof(double)))
        return 0;
    if (count == 0)
        return 1;
    // The trailing parentheses zero the elements, which MakeUnitMatrix and the matrix product rely
    // on. The nothrow form turns a lack of memory into the return value 0.
    m_data.reset(new (std::nothrow) double[static_cast<std::size_t>(count)]());
    return m_data ? 1 : 0;
}

int CMatrix::MakeUnitMatrix(int size)
{
    if (!Init(size, size))
        return 0;
    // Only the diagonal needs writing: for size 3 these are the elements 0, 4 and 8.
    for (std::size_t i = 0; i < Count(size); ++i)
        m_data[i * Count(size) + i] = 1.0;
    return 1;
}

bool CMatrix::IsUsable() const
{
    // A 0 × 5 matrix is usable with a null array; a 2 × 2 matrix with a null array is not.
    return m_numRows >= 0 && m_numColumns >= 0 && (m_data || m_numRows == 0 || m_numColumns == 0);
}

bool CMatrix::IsUsableSquare() const
{
    return IsUsable() && m_numRows == m_numColumns;
}

bool CMatrix::HasSizeOf(const CMatrix& other) const
{
    return m_numRows == other.m_numRows && m_numColumns == other.m_numColumns;
}

void CMatrix::SetData(const double values[])
{
    if (!IsUsable())
        return;
    const std::size_t count = ElementCount(*this);
    // Zeroing first means that a null values array, where Expect lets the call continue, leaves
    // zeros and not the previous elements.
    std::fill_n(m_data.get(), count, 0.0);
    if (Expect(values != nullptr || count == 0))
        std::copy_n(values, count, m_data.get());
}

int CMatrix::SetElement(int row, int col, double value)
{
    // The storage test matters even for an index within the counts, because a failed Init keeps
    // the counts it was given.
    if (col < 0 || col >= m_numColumns || row < 0 || row >= m_numRows || !m_data)
        return 0;
    m_data[Count(row) * Count(m_numColumns) + Count(col)] = value;
    return 1;
}

double CMatrix::GetElement(int row, int col) const
{
    // Stricter than SetElement: a bad index is treated as a caller error here, while SetElement
    // just answers 0.
    if (!Expect(col >= 0 && col < m_numColumns && row >= 0 && row < m_numRows && m_data))
        return detail::kNotANumber;
    return m_data[Count(row) * Count(m_numColumns) + Count(col)];
}

// Must not be called with this matrix as the source: Init would release the elements before they
// are copied. operator= tests for that.
void CMatrix::CopyFrom(const CMatrix& other)
{
    // A source without storage, or a copy that cannot get storage, leaves this matrix
    // with the counts and no storage, as a failed Init does.
    if (Init(other.m_numRows, other.m_numColumns) && other.IsUsable())
        std::copy_n(other.m_data.get(), ElementCount(other), m_data.get());
    else if (!other.IsUsable())
        m_data.reset();
}

CMatrix& CMatrix::operator=(const CMatrix& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

int CMatrix::operator==(const CMatrix& other) const
{
    if (!HasSizeOf(other) || !IsUsable() || !other.IsUsable())
        return 0;
    // Two empty matrices of the same size give an empty range and compare equal. A matrix whose
    // storage is missing was turned away above, so it is not equal even to itself.
    return std::equal(m_data.get(), m_data.get() + ElementCount(*this), other.m_data.get()) ? 1 : 0;
}

int CMatrix::operator!=(const CMatrix& other) const
{
    return *this == other ? 0 : 1;
}

CMatrix CMatrix::operator+(const CMatrix& other) const
{
    if (!Expect(HasSizeOf(other) && IsUsable() && other.IsUsable()))
        return EmptyResult();
    return Combine(*this, other, [](double x, double y) { return x + y; });
}

CMatrix CMatrix::operator-(const CMatrix& other) const
{
    if (!Expect(HasSizeOf(other) && IsUsable() && other.IsUsable()))
        return EmptyResult();
    return Combine(*this, other, [](double x, double y) { return x - y; });
}

CMatrix CMatrix::operator*(double value) const
{
    if (!Expect(IsUsable()))
        return EmptyResult();
    CMatrix scaled(m_numRows, m_numColumns);
    if (!scaled.IsUsable())
        return scaled;
    for (std::size_t i = 0; i < ElementCount(*this); ++i)
        scaled.m_data[i] = value * m_data[i];
    return scaled;
}

CMatrix CMatrix::operator*(const CMatrix& other) const
{
    if (!Expect(m_numColumns == other.m_numRows && IsUsable() && other.IsUsable()))
        return EmptyResult();
    CMatrix product(m_numRows, other.m_numColumns);
    if (!product.IsUsable())
        return product;
    const std::size_t rows = Count(m_numRows);
    const std::size_t inner = Count(m_numColumns);
    const std::size_t cols = Count(other.m_numColumns);
    // i-k-j order keeps the inner loop contiguous; each element still sums over k upwards.
    for (std::size_t i = 0; i < rows; ++i) {
        // The row starts at zero and collects one multiple of a row of other per k. For the row [1
        // 2] and the rows [3 4] and [5 6] it is [3 4] after k = 0 and [13 16] after k = 1.
        double* target = &product.m_data[i * cols];
        for (std::size_t k = 0; k < inner; ++k) {
            const double factor = m_data[i * inner + k];
            const double* source = &other.m_data[k * cols];
            for (std::size_t j = 0; j < cols; ++j)
                target[j] += factor * source[j];
        }
    }
    return product;
}

int CMatrix::CMul(const CMatrix& AR, const CMatrix& AI, const CMatrix& BR, const CMatrix& BI, CMatrix& CR,
    CMatrix& CI) const
{
    // Sizes that do not fit are answered quietly with 0; only missing storage counts as a caller
    // error.
    if (!AR.HasSizeOf(AI) || !BR.HasSizeOf(BI) || AR.m_numColumns != BR.m_numRows)
        return 0;
    if (!Expect(AR.IsUsable() && AI.IsUsable() && BR.IsUsable() && BI.IsUsable()))
        return 0;
    const std::size_t rows = Count(AR.m_numRows);
    const std::size_t inner = Count(AR.m_numColumns);
    const std::size_t cols = Count(BR.m_numColumns);
    CMatrix real(AR.m_numRows, BR.m_numColumns);
    CMatrix imag(AR.m_numRows, BR.m_numColumns);
    if (!real.IsUsable() || !imag.IsUsable())
        return 0;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < cols; ++j) {
            double sumReal = 0.0;
            double sumImag = 0.0;
            for (std::size_t k = 0; k < inner; ++k) {
                const double ar = AR.m_data[i * inner + k];
                const double ai = AI.m_data[i * inner + k];
                const double br = BR.m_data[k * cols + j];
                const double bi = BI.m_data[k * cols + j];
                // Three multiplications do the work of four, as (ar + ai)(br + bi) − rr − ii
                // equals ar·bi + ai·br. For (1 + 2i)(3 + 4i), rr is 3 and ii is 8, giving −5 for
                // the real part and 21 − 3 − 8 = 10 for the imaginary part.
                const double rr = ar * br;
                const double ii = ai * bi;
                sumReal += rr - ii;
                sumImag += (ar + ai) * (br + bi) - rr - ii;
            }
            real.m_data[i * cols + j] = sumReal;
            imag.m_data[i * cols + j] = sumImag;
        }
    // The outputs are written only after all sums are done, so CR and CI may be the same objects
    // as inputs, and the failure returns above leave them unchanged.
    CR = real;
    CI = imag;
    return 1;
}

CMatrix CMatrix::Transpose() const
{
    if (!Expect(IsUsable()))
        return EmptyResult();
    CMatrix transposed(m_numColumns, m_numRows);
    if (!transposed.IsUsable())
        return transposed;
    const std::size_t rows = Count(m_numRows);
    const std::size_t cols = Count(m_numColumns);
    // The result has rows columns, hence the index j * rows + i: in a 2 × 3 matrix the element (0,
    // 2) moves from index 2 to index 4.
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < cols; ++j)
            transposed.m_data[j * rows + i] = m_data[i * cols + j];
    return transposed;
}

} // namespace CurveStandardSpace
