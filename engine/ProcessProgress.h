#pragma once
// Progress of one pass through the host's progress window. The window is opened only
// when the pass is still in its first half after 300 ms, so quick passes never flash
// one, and it receives about a hundred position updates at most.
#include <cstdint>
#include <functional>
#include <string>

#include "host/ProcessDialog.h"

namespace CurveStandardSpace {

class CProcessProgress {
public:
    using Clock = std::function<std::uint32_t()>; // milliseconds, may wrap around

    CProcessProgress(); // the host's tick count
    explicit CProcessProgress(Clock clock);
    ~CProcessProgress();
    CProcessProgress(const CProcessProgress&) = delete;
    CProcessProgress& operator=(const CProcessProgress&) = delete;

    void SetTitle(const std::string& title);
    void SetMaxValue(int maximum);
    void StepTo(int position);
    void Close();
    // Whether the user asked the pass to stop; asked of the installed window even before
    // this pass opened it, so that a stop requested outside it (a signal) counts too.
    bool IsCancelled() const;

    bool IsWindowOpen() const { return window_ != nullptr; }

private:
    static constexpr std::int32_t kDelayMs = 300;

    Clock clock_;
    host::CProcessDialog* window_ = nullptr;
    std::uint32_t startTime_ = 0;
    int maximum_ = 0;
    std::string title_;
};

} // namespace CurveStandardSpace
