/*
 * Default answers for an implementation without elements: zero counts, failure from Init and
 * Invert, and kNoMatrixValue for an element.
 */
#include "matrix/IMatrix.h"

namespace CurveStandardSpace {

IMatrix::~IMatrix() = default;

int IMatrix::Init(int, int)
{
    return 0;
}

double IMatrix::GetElement(int, int) const
{
    return kNoMatrixValue;
}

int IMatrix::GetNumColumns() const
{
    return 0;
}

int IMatrix::GetNumRows() const
{
    return 0;
}

int IMatrix::Invert()
{
    return 0;
}

} // namespace CurveStandardSpace
