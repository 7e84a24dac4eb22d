/*
 * Maps IMatrix onto the host matrix. Init and SetElement return 1 whatever the arguments, so only
 * Invert can signal failure through its return code. Operands must be of this same adapter type,
 * because multiplication hands both wrapped matrices straight to the host routine, which writes
 * into a newly created adapter.
 */
#include "matrix/NeMatrixAdapter.h"

#include "matrix/detail/MatrixSupport.h"

using namespace host;

namespace CurveStandardSpace {

using detail::Expect;

NeMatrixAdapter::~NeMatrixAdapter() = default;

int NeMatrixAdapter::Init(int rows, int cols)
{
    m_matrix.Init(rows, cols);
    return 1;
}

int NeMatrixAdapter::SetElement(int row, int col, double value)
{
    m_matrix.SetElement(row, col, value);
    return 1;
}

double NeMatrixAdapter::GetElement(int row, int col) const
{
    return m_matrix.GetElement(row, col);
}

int NeMatrixAdapter::GetNumColumns() const
{
    return m_matrix.GetColNum();
}

int NeMatrixAdapter::GetNumRows() const
{
    return m_matrix.GetRowNum();
}

IMatrix& NeMatrixAdapter::operator=(const IMatrix& other)
{
    const auto* adapter = dynamic_cast<const NeMatrixAdapter*>(&other);
    if (Expect(adapter != nullptr))
        *this = *adapter;
    return *this;
}

NeMatrixAdapter& NeMatrixAdapter::operator=(const NeMatrixAdapter& other)
{
    // Self-assignment needs no test here because MyNeMatrix's operator returns early for it.
    m_matrix = other.m_matrix;
    return *this;
}

std::unique_ptr<IMatrix> NeMatrixAdapter::operator*(const IMatrix& other) const
{
    auto result = std::make_unique<NeMatrixAdapter>();
    const auto* adapter = dynamic_cast<const NeMatrixAdapter*>(&other);
    if (!Expect(adapter != nullptr))
        return result;
    NeFullMatrix::Mul(m_matrix, adapter->m_matrix, result->m_matrix);
    return result;
}

std::unique_ptr<IMatrix> NeMatrixAdapter::Transpose() const
{
    auto result = std::make_unique<NeMatrixAdapter>();
    // The host transposes in place, so it is given a copy and this matrix stays unchanged.
    result->m_matrix = m_matrix;
    result->m_matrix.Transpose();
    return result;
}

int NeMatrixAdapter::Invert()
{
    return m_matrix.Inverse() ? 1 : 0;
}

} // namespace CurveStandardSpace
