#pragma once
// Values of the module as Python sees them.
#include <pybind11/pybind11.h>

#include <optional>

namespace pycurvestd {

// A number, or None where there is none.
inline pybind11::object OptionalNumber(const std::optional<double>& value)
{
    return value ? pybind11::object(pybind11::float_(*value)) : pybind11::object(pybind11::none());
}

} // namespace pycurvestd
