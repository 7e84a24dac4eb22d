/*
 * Adds index-checked access and re-dimensioning to the host matrix by working directly on its
 * counts and row vectors, which Init replaces together and assignment rebuilds through Init.
 */
#include "matrix/MyNeMatrix.h"

#include "matrix/detail/MatrixSupport.h"

using namespace host;

namespace CurveStandardSpace {

using detail::Count;
using detail::Expect;

MyNeMatrix::MyNeMatrix(int rows, int cols) : NeFullMatrix(rows, cols) {}

MyNeMatrix::~MyNeMatrix() = default;

void MyNeMatrix::Init(int rows, int cols)
{
    m_rowNum = rows;
    m_colNum = cols;
    // Clearing first drops the old row vectors; resize alone would keep the leading ones with
    // their old elements.
    m_rows.clear();
    m_rows.resize(Count(rows));
    for (NeVector& row : m_rows)
        row.Resize(cols);
}

// Null is an ordinary answer for an index outside the matrix, with no Expect, so callers must test
// it.
double* MyNeMatrix::Element(int row, int col)
{
    return Contains(row, col) ? &m_rows[static_cast<std::size_t>(row)][col] : nullptr;
}

double MyNeMatrix::GetElement(int row, int col) const
{
    if (!Expect(Contains(row, col)))
        return detail::kNotANumber;
    return m_rows[static_cast<std::size_t>(row)][col];
}

void MyNeMatrix::SetElement(int row, int col, double value)
{
    if (Expect(Contains(row, col)))
        m_rows[static_cast<std::size_t>(row)][col] = value;
}

MyNeMatrix& MyNeMatrix::operator=(const MyNeMatrix& other)
{
    // Init below empties the rows, so self-assignment would erase the source before the copy.
    if (this == &other)
        return *this;
    Init(other.m_rowNum, other.m_colNum);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        for (int j = 0; j < m_rows[i].Size(); ++j)
            m_rows[i][j] = other.m_rows[i][j];
    return *this;
}

NeVector MyNeMatrix::RowSegment(int, int) const
{
    return {};
}

} // namespace CurveStandardSpace
