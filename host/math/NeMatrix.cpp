/*
 * Zeroes the counts only; overrides of Clear drop their own elements.
 */
#include "host/math/NeMatrix.h"

namespace host {

NeMatrix::~NeMatrix() = default;

void NeMatrix::Clear()
{
    m_rowNum = 0;
    m_colNum = 0;
}

} // namespace host
