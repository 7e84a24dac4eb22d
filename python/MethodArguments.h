#pragma once
// A method call's keyword arguments, named and ruled as the command line's options are, and
// the standardization request they make: the same wells, roles, windows and settings the
// command line gives its dialog for the same options.
#include <optional>
#include <string>
#include <vector>

#include "standardize/Standardization.h"

namespace host {
class CWellDataManager;
} // namespace host

namespace pycurvestd {

struct MethodArguments {
    std::string method; // "histogram", "meanvar", "twopoint" or "trend"
    std::optional<std::string> curve;
    std::optional<std::string> result;
    std::optional<std::string> grade; // 1..5 or 一级..五级
    std::optional<std::string> layer;
    std::vector<std::string> range; // FROM, TO
    std::vector<std::string> thick; // BASE, THICKNESS
    std::optional<std::string> window; // TOP:BOTTOM or all
    std::vector<std::string> depths;   // WELL=TOP:BOTTOM
    std::vector<std::string> keyWells;
    std::vector<std::string> correctedWells = {"rest"};
    std::vector<std::string> trendWells = {"all"};
    std::optional<std::string> minimum;
    std::optional<std::string> maximum;
    std::optional<int> bins;
    std::optional<std::string> step;
    std::optional<std::string> lowPercent;
    std::optional<std::string> highPercent;
    std::optional<std::string> feature; // peak or mean
    std::optional<int> degree;
};

// A well's depth cells in the command line's dialog: what the way the standard layer was given
// fills in, and what the table shows after the windows typed over it. Under a window typed over
// every well, what the whole log fills in (its logged range) is left to be read when wanted.
struct DepthCells {
    std::optional<CurveStandardSpace::WindowText> filled;
    CurveStandardSpace::WindowText shown;
};

// The request for the store; a UsageError with the command line's text for an option that
// names what the project does not offer or breaks the option's form. depths gets one entry per
// well of the request's selection.
CurveStandardSpace::StandardizationRequest MakeRequest(host::CWellDataManager& store, const MethodArguments& arguments,
                                                       std::vector<DepthCells>& depths);

} // namespace pycurvestd
