#pragma once
// curvestd curves PROJECT rm NAME [--wells W,...] and curves PROJECT mv NAME NEW [--wells W,...]:
// deletes or renames a curve in the chosen wells' LAS files (default every well that has
// it), keeping every other byte of each file; recorded and backed up as a standardization
// is, so that undo puts it back; the curve type registry follows.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

struct CurvesOptions {
    std::filesystem::path project;
    std::string action; // rm or mv
    std::string name;
    std::string newName; // mv only
    std::vector<std::string> wells;
};

int RunCurves(const CurvesOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
