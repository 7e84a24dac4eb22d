/*
 * Wraps std::vector behind int sizes and indexes, treating negative sizes as empty.
 */
#include "host/math/NeVector.h"

#include <cassert>
#include <cstddef>

namespace host {

NeVector::NeVector(int size)
{
    Resize(size);
}

void NeVector::Resize(int size)
{
    m_values.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
}

double& NeVector::operator[](int index)
{
    // The check disappears when NDEBUG is defined, so callers must keep the index in range
    // themselves.
    assert(index >= 0 && index < Size());
    return m_values[static_cast<std::size_t>(index)];
}

const double& NeVector::operator[](int index) const
{
    assert(index >= 0 && index < Size());
    return m_values[static_cast<std::size_t>(index)];
}

} // namespace host
