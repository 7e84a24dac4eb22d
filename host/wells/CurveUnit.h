#pragma once
// Units of curve values: which spellings mean the same unit (API, GAPI), and which units
// of one quantity convert into each other (US/F and US/M, G/CC and KG/M3), so that the
// wells of one standardization are compared on one scale or left out.
#include <optional>
#include <string_view>

namespace host {

// The factor that turns a value in `from` into one in `to`: 1 for the same unit (up to
// known spellings and case, or the same text), another number for a known conversion;
// nothing when the units measure different things or one of them is unknown.
std::optional<double> CurveUnitFactor(std::string_view from, std::string_view to);

// Whether the unit is one of the known spellings.
bool IsKnownCurveUnit(std::string_view unit);

} // namespace host
