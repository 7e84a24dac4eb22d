#pragma once
// NeMatrixAdapter: IMatrix over the host math library's full matrix (through MyNeMatrix).
// Offered to other modules; the module itself works with CMatrixAdapter.
#include "matrix/IMatrix.h"
#include "matrix/MyNeMatrix.h"

namespace CurveStandardSpace {

class NeMatrixAdapter : public IMatrix {
public:
    NeMatrixAdapter() = default;
    NeMatrixAdapter(const NeMatrixAdapter& other) = default;
    ~NeMatrixAdapter() override;

    // Always 1: the host matrix takes any counts (0 or less holds no elements).
    int Init(int rows, int cols) override;
    // Always 1; an index outside the matrix is a caller error and stores nothing.
    int SetElement(int row, int col, double value) override;
    double GetElement(int row, int col) const override;
    int GetNumColumns() const override;
    int GetNumRows() const override;
    // other must be a NeMatrixAdapter; anything else is a caller error and changes nothing.
    IMatrix& operator=(const IMatrix& other) override;
    NeMatrixAdapter& operator=(const NeMatrixAdapter& other);
    // this × other as a new adapter (empty when the sizes do not fit).
    std::unique_ptr<IMatrix> operator*(const IMatrix& other) const override;
    // The transpose as a new adapter.
    std::unique_ptr<IMatrix> Transpose() const override;
    int Invert() override;

private:
    MyNeMatrix m_matrix;
};

} // namespace CurveStandardSpace
