#pragma once
// The host's progress window, shown by long passes. The application, the command line
// tool or a test installs one; without one, progress is simply not shown.
#include <cstdint>
#include <string>

namespace host {

class CProcessDialog {
public:
    virtual ~CProcessDialog() = default;
    virtual void SetMaxValue(int maximum) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetPos(int position) = 0;
    // Closes the window; it may be shown again by a later pass.
    virtual void Uninitialize() = 0;
    // True once the user asked the running pass to stop (取消 in the window, a signal to
    // the command line tool). A pass asks between wells, so every file stays whole.
    virtual bool IsCancelled() const { return false; }
};

// The installed window, or null.
CProcessDialog* AfxGetProcessDialog();

// Installs a window (not owned; null removes it) and returns the previous one.
CProcessDialog* InstallProcessDialog(CProcessDialog* dialog);

// Installs a window for a scope and puts the previous one back afterwards.
class ScopedProcessDialog {
public:
    explicit ScopedProcessDialog(CProcessDialog* dialog) : previous_(InstallProcessDialog(dialog)) {}
    ~ScopedProcessDialog() { InstallProcessDialog(previous_); }
    ScopedProcessDialog(const ScopedProcessDialog&) = delete;
    ScopedProcessDialog& operator=(const ScopedProcessDialog&) = delete;

private:
    CProcessDialog* previous_;
};

// Milliseconds of a steady clock; wraps around like the host's tick count, so compare
// two readings by their signed difference.
std::uint32_t GetTickCount();

// Makes GetTickCount read another clock (null: the steady clock again) and returns the
// previous one; a test makes every pass slow enough to show its progress window.
using TickSource = std::uint32_t (*)();
TickSource InstallTickSource(TickSource source);

} // namespace host
