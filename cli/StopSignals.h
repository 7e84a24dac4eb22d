#pragma once
// SIGINT and SIGTERM during a method command: instead of killing the process in the
// middle of a file, they ask the running pass to stop at its next well. The file in
// hand is finished (its temporary file renamed into place), the run says what it
// wrote, and the command exits 128 + the signal number.
namespace cli {

class CStopSignals {
public:
    CStopSignals();  // installs the handlers
    ~CStopSignals(); // puts the previous ones back
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

    // The signal that asked for a stop, 0 while none did.
    static int Received();
};

} // namespace cli
