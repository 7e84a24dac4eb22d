#pragma once
// The host math library's full matrix: one vector of doubles per row.
//
// Invariant: the row container holds max(row count, 0) rows of max(column count, 0)
// elements each.
#include <vector>

#include "host/math/NeMatrix.h"
#include "host/math/NeVector.h"

namespace host {

class NeFullMatrix : public NeMatrix {
public:
    NeFullMatrix() = default;
    // rows × cols zeros; a count of 0 or less holds no elements.
    NeFullMatrix(int rows, int cols);
    NeFullMatrix(const NeFullMatrix&) = default;
    NeFullMatrix& operator=(const NeFullMatrix&) = default;

    void Clear() override;
    NeVector operator*(const NeVector& x) const override;

    // c := a × b. False, with c unchanged, when a's column count is not b's row count.
    // c may be a or b.
    static bool Mul(const NeFullMatrix& a, const NeFullMatrix& b, NeFullMatrix& c);
    // Transposes in place.
    void Transpose();
    // Inverts in place by Gauss-Jordan elimination with partial pivoting. False, with the
    // matrix unchanged, when it is not square or is singular to working precision.
    bool Inverse();

protected:
    double* Element(int row, int col) override;
    NeVector RowSegment(int row, int firstCol) const override;

    bool Contains(int row, int col) const;

    std::vector<NeVector> m_rows;
};

} // namespace host
