#pragma once
// Makes a synthetic field in the project folder format: wells on a UTM-like grid,
// curves GR, SP and AC sharing one lithology signal, each well's calibration
// disturbed by a known shift and gain (written to truth.csv in the folder).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

struct FieldOptions {
    int wells = 12;
    int samples = 2000;          // per curve
    std::uint64_t seed = 20261218;
    double depthStep = 0.125;    // metres
    double firstDepth = 1500.0;  // metres, in the middle of the field
    // The GR shift of each well in order, in place of the drawn ones (a field with known
    // outliers); wells beyond the list keep theirs.
    std::vector<double> grShifts;
};

// Writes wells.csv, tops.csv, strata.csv, logs/*.las and truth.csv; without a
// curve_types.csv the registry starts as the curve names of the logs.
// The folder is created; one that exists must be empty (else nothing is written).
bool GenerateField(const std::filesystem::path& folder, const FieldOptions& options, std::string& error);

} // namespace demo
