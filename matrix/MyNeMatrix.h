#pragma once
// MyNeMatrix: the host's full matrix with element access by (row, col) and a
// re-dimensioning Init, for NeMatrixAdapter.
#include "host/math/NeFullMatrix.h"

namespace CurveStandardSpace {

class MyNeMatrix : public host::NeFullMatrix {
public:
    MyNeMatrix() = default;
    MyNeMatrix(const MyNeMatrix& other) = default;
    MyNeMatrix(int rows, int cols);
    ~MyNeMatrix() override;

    // Stores the counts as given; a count of 0 or less holds no elements. All elements 0.
    void Init(int rows, int cols);
    // An index outside the matrix is a caller error: NaN, and no store.
    double GetElement(int row, int col) const;
    void SetElement(int row, int col, double value);
    MyNeMatrix& operator=(const MyNeMatrix& other);

protected:
    double* Element(int row, int col) override;
    // A MyNeMatrix offers no row segments: always an empty vector.
    host::NeVector RowSegment(int row, int firstCol) const override;
};

} // namespace CurveStandardSpace
