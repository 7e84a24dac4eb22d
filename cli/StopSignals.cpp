#include "cli/StopSignals.h"

#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t received = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

void OnStopSignal(int signal)
{
    received = signal;
}

} // namespace

CStopSignals::CStopSignals()
{
    received = 0;
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted writes and waits resume: the file in hand is finished, not cut short.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

CStopSignals::~CStopSignals()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int CStopSignals::Received()
{
    return received;
}

} // namespace cli
