#pragma once
// curvestd runs PROJECT [--json]: the run record, newest first.
// curvestd undo PROJECT [RUN]: puts back the files of a run (default the last one not undone).
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

struct RunsOptions {
    std::filesystem::path project;
    bool json = false;
};
int RunRuns(const RunsOptions& options, std::ostream& out, std::ostream& err);

struct UndoOptions {
    std::filesystem::path project;
    std::optional<std::string> run;
    bool force = false;
};
int RunUndo(const UndoOptions& options, std::ostream& out, std::ostream& err);

} // namespace cli
