/*
 * Forwards matrix operations to one CMatrix held by value and passes its 1/0 codes through
 * unchanged. Operands arrive as IMatrix, so assignment and multiplication first recover the
 * concrete adapter and then use its CMatrix directly. Products and transposes go into a new
 * adapter, leaving the operands as they were.
 */
#include "matrix/MatrixAdapter.h"

#include "matrix/detail/MatrixSupport.h"

namespace CurveStandardSpace {

using detail::Expect;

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
    // The cast pointer makes the assignment below pick the CMatrixAdapter overload; with the
    // IMatrix reference this operator would call itself.
    const auto* adapter = dynamic_cast<const CMatrixAdapter*>(&other);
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

std::unique_ptr<IMatrix> CMatrixAdapter::operator*(const IMatrix& other) const
{
    auto result = std::make_unique<CMatrixAdapter>();
    const auto* adapter = dynamic_cast<const CMatrixAdapter*>(&other);
    if (!Expect(adapter != nullptr)) {
        // A new adapter starts as a 1 × 1 zero matrix, which would pass for a real product, so it
        // is emptied.
        result->m_matrix.Init(0, 0);
        return result;
    }
    result->m_matrix = m_matrix * adapter->m_matrix;
    return result;
}

std::unique_ptr<IMatrix> CMatrixAdapter::Transpose() const
{
    auto result = std::make_unique<CMatrixAdapter>();
    result->m_matrix = m_matrix.Transpose();
    return result;
}

int CMatrixAdapter::Invert()
{
    return m_matrix.InvertGaussJordan();
}

// Keeps the concrete type, so GetMatrix works on the result without a cast.
CMatrixAdapter CMatrixAdapter::Transpose2() const
{
    CMatrixAdapter result;
    result.m_matrix = m_matrix.Transpose();
    return result;
}

} // namespace CurveStandardSpace
