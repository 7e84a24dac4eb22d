#pragma once
// Depth units: the project's one unit (metres unless its settings say feet) and the unit a
// LAS file indexes its depths in. A log in another unit is read converted where depths meet
// (windows, picks, tracks); its file keeps its own depths.
#include "host/wells/LasParser.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr double kMetresPerFoot = 0.3048;

// Metres per unit of a length unit as LAS files write it (M, METRE, F, FT, FEET, .1IN ...,
// any case); nothing for a text that names no length.
std::optional<double> MetresPerDepthUnit(std::string_view unit);

struct ProjectDepthUnit {
    std::string name = "m"; // "m" or "ft"
    double metres = 1.0;
};

// The depth_unit of .curvestd/settings.json ("m" or "ft"); metres without the file or the
// key. A value that is neither is warned about and read as metres.
ProjectDepthUnit ReadProjectDepthUnit(const std::filesystem::path& folder, std::vector<ProjectWarning>& warnings);

// The unit a log's depths are in: its index curve's, else that of STRT, STOP or STEP.
struct LogDepthUnit {
    std::string unit;     // as written; empty when no item has one
    std::string item;     // the item it was read from ("DEPT", "STRT"); the index's name when none has it
    long line = 0;        // that item's line, 0 when none
    std::optional<double> metres; // nothing when unknown
};

LogDepthUnit DepthUnitOf(const LasHeader& header);

} // namespace host
