#pragma once
// Factories of IMatrix implementations. The caller owns each created matrix and deletes
// it through IMatrix's virtual destructor; CreateMatrix returns null when memory is short.
// Factories hold no state and are not deleted through the interface.

namespace CurveStandardSpace {

class IMatrix;

class IMatrixFactory {
public:
    virtual IMatrix* CreateMatrix() = 0;

protected:
    ~IMatrixFactory() = default;
};

// Creates CMatrixAdapter objects (1 × 1 zero matrices).
class CMatrixFactory : public IMatrixFactory {
public:
    IMatrix* CreateMatrix() override;
};

// Creates NeMatrixAdapter objects (empty host matrices).
class NeMatrixFactory : public IMatrixFactory {
public:
    IMatrix* CreateMatrix() override;
};

} // namespace CurveStandardSpace
