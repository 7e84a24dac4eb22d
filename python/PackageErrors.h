#pragma once
// What the package raises, as the command line says it: a usage error names an option or a
// thing the project does not offer; an error is anything else that stopped the call.
#include <stdexcept>

namespace pycurvestd {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UsageError : public Error {
public:
    using Error::Error;
};

} // namespace pycurvestd
