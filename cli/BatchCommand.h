#pragma once
// curvestd batch PLAN.json PROJECT [--dry-run]: runs a plan of standardizations in order.
// A plan is {"runs": [{"method": "histogram", "options": {"curve": "GR", ...}}, ...],
// "keep_going": false} (or the list of runs alone); the options are those of the method's
// command by their long names: a text or number is the option's value, true a flag, a list
// the values one after the other (the well lists of key, correct and wells joined by commas).
// Every run is checked before any starts: on the command line, then on the project with
// nothing written. Each run is then its own recorded run; the first failure stops the plan
// unless keep_going.
#include <filesystem>
#include <iosfwd>

namespace cli {

struct BatchOptions {
    std::filesystem::path plan;
    std::filesystem::path project;
    bool dryRun = false;
};

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
