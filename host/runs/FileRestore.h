#pragma once
// Putting one recorded file back as it was before its run.
#include "host/runs/RunBackup.h"

#include <filesystem>
#include <string>

namespace host {

enum class RestoreOutcome {
    Restored,  // it held the run's bytes (or, forced, other bytes, kept first) and is back as before
    WasBefore, // it already holds the bytes it had before the run (or, made by the run, is gone)
    LeftAlone, // it could not be put back; why says why
};

struct FileRestore {
    RestoreOutcome outcome = RestoreOutcome::LeftAlone;
    std::string why;
    bool forced = false; // its bytes were neither the run's nor the earlier ones: kept in `forced` first
};

// The file of the run as it was, from its backup, while it still holds the bytes the run
// wrote. With `forced`, a file changed since is backed up there and put back all the same.
// Every path comes from a record and is confined to the project and the run's backups.
FileRestore RestoreRecordedFile(const std::filesystem::path& project, const std::string& runId,
                                const ReplacedFile& file, RunBackup* forced);

} // namespace host
