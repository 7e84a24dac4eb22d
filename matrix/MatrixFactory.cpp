/*
 * Ties each factory to its own adapter class, so callers change the matrix implementation by
 * passing another factory.
 */
#include "matrix/MatrixFactory.h"

#include <new>

#include "matrix/MatrixAdapter.h"
#include "matrix/NeMatrixAdapter.h"

namespace CurveStandardSpace {

IMatrix* CMatrixFactory::CreateMatrix()
{
    return new (std::nothrow) CMatrixAdapter();
}

IMatrix* NeMatrixFactory::CreateMatrix()
{
    return new (std::nothrow) NeMatrixAdapter();
}

} // namespace CurveStandardSpace
