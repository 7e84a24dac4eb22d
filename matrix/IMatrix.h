#pragma once
// IMatrix: the abstract matrix the trend surface fit works with, so that the fit does not
// depend on one matrix implementation. Both operands of operator= and operator* must come
// from the same factory.
//
// operator* and Transpose return a reference to a result object shared by every matrix of
// the implementing class: the next call of the same operation overwrites it, so copy the
// result (operator= into a matrix of your own) before calling it again. This makes them
// non-reentrant; use the interface from one thread at a time.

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
    virtual IMatrix& operator*(const IMatrix& other) const = 0;
    virtual IMatrix& Transpose() const = 0;
    // Inverts in place: 1 when inverted, 0 when singular (the content is then undefined).
    virtual int Invert();
};

} // namespace CurveStandardSpace
