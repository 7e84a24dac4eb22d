/*
 * Holds the process-wide progress window and the clock behind GetTickCount; each install hands
 * back the previous pointer so that the caller can restore it.
 */
#include "host/ProcessDialog.h"

#include <chrono>

namespace host {

namespace {
CProcessDialog* installedDialog = nullptr;
TickSource installedClock = nullptr;
}

CProcessDialog* AfxGetProcessDialog()
{
    return installedDialog;
}

CProcessDialog* InstallProcessDialog(CProcessDialog* dialog)
{
    CProcessDialog* previous = installedDialog;
    installedDialog = dialog;
    return previous;
}

TickSource InstallTickSource(TickSource source)
{
    TickSource previous = installedClock;
    installedClock = source;
    return previous;
}

std::uint32_t GetTickCount()
{
    if (installedClock != nullptr)
        return installedClock();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Keeps the low 32 bits: the count restarts at 0 after 4294967296 ms, about 49.7 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

} // namespace host
