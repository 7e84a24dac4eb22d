#pragma once
#include <filesystem>
#include <iosfwd>

namespace cli {

struct InfoOptions {
    std::filesystem::path project;
    bool json = false;
};

// Lists the wells with their positions and curves, the strata per grade, the registered
// curve types and every warning about the project. Returns the exit status.
int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
