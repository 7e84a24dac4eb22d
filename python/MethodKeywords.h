#pragma once
// A method call's keywords, ruled as the command line rules its options: the arguments of the
// request, how its chart is drawn, whether it only analyses and whether it may write over an
// existing curve type. A keyword the method does not take is a usage error.
#include <pybind11/pybind11.h>

#include <string>

#include "python/ChartFile.h"
#include "python/MethodArguments.h"

namespace pycurvestd {

struct MethodCall {
    MethodArguments arguments;
    ChartChoice chart;
    bool analyseOnly = false;
    bool yes = false;
};

// histogram, meanvar or twopoint.
MethodCall KeyWellCall(const std::string& method, const pybind11::kwargs& keywords);
MethodCall TrendCall(const pybind11::kwargs& keywords);

} // namespace pycurvestd
