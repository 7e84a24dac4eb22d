#pragma once
// IMatrix: the abstract matrix the trend surface fit works with, so that the fit does not
// depend on one matrix implementation. Both operands of operator= and operator* must come
// from the same factory.
//
// operator* and Transpose return a new matrix of the implementing class, owned by the
// caller: results never share storage, so the interface is reentrant.
#include <memory>

namespace CurveStandardSpace {

// GetElement's answer when the implementation holds no elements.
inline constexpr double kNoMatrixValue = 3.4028234663852886e38;

class IMatrix {
public:
    IMatrix() = default;
    IMatrix(const IMatrix&) {}
    virtual ~IMatrix();

    virtual int Init(int rows, int cols);
    virtual int SetElement(int row, int col, double value) = 0;
    virtual double GetElement(int row, int col) const;
    virtual int GetNumColumns() const;
    virtual int GetNumRows() const;
    virtual IMatrix& operator=(const IMatrix& other) = 0;
    virtual std::unique_ptr<IMatrix> operator*(const IMatrix& other) const = 0;
    virtual std::unique_ptr<IMatrix> Transpose() const = 0;
    // Inverts in place: 1 when inverted, 0 when singular (the content is then undefined).
    virtual int Invert();
};

} // namespace CurveStandardSpace
