#pragma once

namespace cli {

// One exit status per kind of outcome.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1, // bad project, I/O error, a dialog message that stops the run
    kExitUsage = 2,   // the command line itself is wrong
    kExitSignal = 128, // plus the signal that stopped the run
};

} // namespace cli
