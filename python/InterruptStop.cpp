#include "python/InterruptStop.h"

#include <atomic>

namespace pycurvestd {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnInterrupt(int)
{
    interrupted.store(true);
}

} // namespace

InterruptStop::InterruptStop(bool mainThread)
{
    interrupted.store(false);
    if (!mainThread)
        return; // the interpreter handles signals on its main thread alone
    struct sigaction action = {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Interrupted writes and waits resume: the file in hand is finished, not cut short.
    action.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptStop::~InterruptStop()
{
    if (installed_)
        sigaction(SIGINT, &previous_, nullptr);
}

bool InterruptStop::Interrupted()
{
    return interrupted.load();
}

} // namespace pycurvestd
