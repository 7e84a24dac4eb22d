#pragma once
// CMatrixAdapter: IMatrix over the module's own CMatrix; inversion is Gauss-Jordan with
// full pivoting.
#include "matrix/IMatrix.h"
#include "matrix/Matrix.h"

namespace CurveStandardSpace {

class CMatrixAdapter : public IMatrix {
public:
    // A 1 × 1 zero matrix.
    CMatrixAdapter() = default;
    CMatrixAdapter(const CMatrixAdapter& other) = default;
    ~CMatrixAdapter() override;

    int Init(int rows, int cols) override;
    int SetElement(int row, int col, double value) override;
    double GetElement(int row, int col) const override;
    int GetNumColumns() const override;
    int GetNumRows() const override;
    // other must be a CMatrixAdapter; anything else is a caller error and changes nothing.
    IMatrix& operator=(const IMatrix& other) override;
    CMatrixAdapter& operator=(const CMatrixAdapter& other);
    // this × other as a new adapter; a size mismatch or another kind of operand gives 0 × 0.
    std::unique_ptr<IMatrix> operator*(const IMatrix& other) const override;
    // The transpose as a new adapter.
    std::unique_ptr<IMatrix> Transpose() const override;
    int Invert() override;
    // The transpose as an adapter by value.
    CMatrixAdapter Transpose2() const;

    const CMatrix& GetMatrix() const { return m_matrix; }

private:
    CMatrix m_matrix;
};

} // namespace CurveStandardSpace
