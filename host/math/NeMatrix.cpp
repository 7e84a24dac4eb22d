/*
 * Provides the base destructor and resets both counts to zero.
 */
#include "host/math/NeMatrix.h"

NeMatrix::~NeMatrix() = default;

void NeMatrix::Clear()
{
    m_rowNum = 0;
    m_colNum = 0;
}
