#pragma once
// The decision aids in --json: the figures the statistics view and the report show, as numbers.
#include <nlohmann/json.hpp>

#include "advice/DegreeAdvice.h"
#include "advice/WellAdvice.h"

namespace cli {

// "degrees" and "recommended_degree" only with a degree advice (the trend method).
nlohmann::ordered_json AdviceJson(const CurveStandardSpace::FieldAdvice& advice,
                                  const CurveStandardSpace::DegreeAdvice* degrees);

} // namespace cli
