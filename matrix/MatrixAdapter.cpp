/*
 * Passes the IMatrix calls on to a CMatrix held by value. The product and the two transposes each
 * write to a static object of their own, so a product and a transpose can be held at the same
 * time, but a second product replaces the first for every holder of the reference. Operands arrive
 * as IMatrix and are narrowed with dynamic_cast before their matrix is used.
 */
#include "matrix/MatrixAdapter.h"

#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Expect;

namespace {

// The shared result objects: created on first use, destroyed when the library unloads.
CMatrixAdapter& ProductResult()
{
    static CMatrixAdapter result;
    return result;
}

CMatrixAdapter& TransposeResult()
{
    static CMatrixAdapter result;
    return result;
}

CMatrixAdapter& Transpose2Result()
{
    static CMatrixAdapter result;
    return result;
}

} // namespace

CMatrixAdapter::~CMatrixAdapter() = default;

int CMatrixAdapter::Init(int rows, int cols)
{
    return m_matrix.Init(rows, cols);
}

int CMatrixAdapter::SetElement(int row, int col, double value)
{
    return m_matrix.SetElement(row, col, value);
}

double CMatrixAdapter::GetElement(int row, int col) const
{
    return m_matrix.GetElement(row, col);
}

int CMatrixAdapter::GetNumColumns() const
{
    return m_matrix.GetNumColumns();
}

int CMatrixAdapter::GetNumRows() const
{
    return m_matrix.GetNumRows();
}

IMatrix& CMatrixAdapter::operator=(const IMatrix& other)
{
    const auto* adapter = dynamic_cast<const CMatrixAdapter*>(&other);
    // The pointer's type selects the CMatrixAdapter overload below; passing other itself would
    // call this operator again without end.
    if (Expect(adapter != nullptr))
        *this = *adapter;
    return *this;
}

CMatrixAdapter& CMatrixAdapter::operator=(const CMatrixAdapter& other)
{
    if (this != &other)
        m_matrix = other.m_matrix;
    return *this;
}

IMatrix& CMatrixAdapter::operator*(const IMatrix& other) const
{
    CMatrixAdapter& result = ProductResult();
    const auto* adapter = dynamic_cast<const CMatrixAdapter*>(&other);
    if (!Expect(adapter != nullptr)) {
        // Emptied so that an earlier product cannot be taken for the answer.
        result.m_matrix.Init(0, 0);
        return result;
    }
    // Computed into a temporary first: either operand may be the result object itself.
    const CMatrix product = m_matrix * adapter->m_matrix;
    result.m_matrix = product;
    return result;
}

IMatrix& CMatrixAdapter::Transpose() const
{
    CMatrixAdapter& result = TransposeResult();
    // The transpose is complete before the assignment, so this also works on the shared object
    // itself, as in a.Transpose().Transpose().
    const CMatrix transposed = m_matrix.Transpose();
    result.m_matrix = transposed;
    return result;
}

int CMatrixAdapter::Invert()
{
    return m_matrix.InvertGaussJordan();
}

CMatrixAdapter CMatrixAdapter::Transpose2() const
{
    CMatrixAdapter& result = Transpose2Result();
    const CMatrix transposed = m_matrix.Transpose();
    result.m_matrix = transposed;
    // Returned by value, so the caller's copy survives the next call. The static object in between
    // still rules out calls from two threads at once.
    return result;
}

} // namespace CurveStandardSpace
