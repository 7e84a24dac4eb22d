#pragma once
// The host math library's abstract matrix: its counts and the operations every kind of
// matrix offers. Counts are stored as given; a negative count holds no elements.
#include "host/math/NeVector.h"

namespace host {

class NeMatrix {
public:
    NeMatrix() = default;
    NeMatrix(int rows, int cols) : m_rowNum(rows), m_colNum(cols) {}
    NeMatrix(const NeMatrix&) = default;
    NeMatrix& operator=(const NeMatrix&) = default;
    virtual ~NeMatrix();

    // Drops every element; the matrix becomes 0 × 0.
    virtual void Clear();
    // The product with a column vector; empty when the vector's size is not the column count.
    virtual NeVector operator*(const NeVector& x) const = 0;

    int GetRowNum() const { return m_rowNum; }
    int GetColNum() const { return m_colNum; }

protected:
    // Address of element (row, col), or null outside the matrix.
    virtual double* Element(int row, int col) = 0;
    // Elements firstCol … column count−1 of one row; empty outside the matrix.
    virtual NeVector RowSegment(int row, int firstCol) const = 0;

    int m_rowNum = 0;
    int m_colNum = 0;
};

} // namespace host
