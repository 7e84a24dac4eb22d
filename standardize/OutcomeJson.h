#pragma once
// The machine-readable account of one standardization: the method, the curve, the result
// name, per well its role, window, numbers and whether it was written, the fit, the QC
// statistics and the decision aids. One writer for every front end, so that they print the same text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "advice/DegreeAdvice.h"
#include "advice/WellAdvice.h"
#include "engine/WellStatistics.h"

namespace CurveStandardSpace {

struct OutcomeWell {
    std::string name;
    std::string role; // "key", "corrected", "selected"; empty for a well that takes no part
    std::optional<double> top;
    std::optional<double> bottom;
    // The method's numbers by their names (OutcomeValueNames); empty where none is shown.
    std::vector<std::pair<std::string, std::optional<double>>> values;
    bool written = false;
};

struct OutcomeDocument {
    std::string method;
    std::string curve;
    std::string result;
    std::vector<OutcomeWell> wells;
    std::optional<double> fit; // the goodness of fit as shown
    std::optional<double> r2;  // unrounded
    FieldQc qc;
    FieldAdvice advice;                  // the decision aids on the corrections shown
    std::optional<DegreeAdvice> degrees; // the trend's degrees
};

// The role's name in the document for the method's roles (kRoleKeyWell, kRoleCorrected...).
std::string OutcomeRoleName(const std::string& method, int role);
// The names of the numbers the document gives per well: the trend's feature is shown, not
// given.
std::vector<std::string> OutcomeValueNames(const std::string& method);

// The document as indented JSON text, ending with a line break.
std::string OutcomeJsonText(const OutcomeDocument& document);

} // namespace CurveStandardSpace
