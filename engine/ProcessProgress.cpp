/*
 * Opens the host's progress window late and feeds it sparingly. Title and maximum are stored until
 * StepTo decides to open the window, so the maximum must be set before stepping: at 0 the window
 * stays closed.
 */
#include "engine/ProcessProgress.h"

using namespace host;

namespace CurveStandardSpace {

CProcessProgress::CProcessProgress() : CProcessProgress(Clock(&GetTickCount)) {}

// clock_ must stay declared before startTime_, because members are initialised in declaration
// order and the start time calls the clock.
CProcessProgress::CProcessProgress(Clock clock) : clock_(std::move(clock)), startTime_(clock_()) {}

CProcessProgress::~CProcessProgress()
{
    Close();
}

void CProcessProgress::SetTitle(const std::string& title)
{
    title_ = title;
    if (window_ != nullptr)
        window_->SetTitle(title_);
}

void CProcessProgress::SetMaxValue(int maximum)
{
    maximum_ = maximum;
    if (window_ != nullptr)
        window_->SetMaxValue(maximum_);
}

void CProcessProgress::StepTo(int position)
{
    if (window_ == nullptr) {
        // Unsigned subtraction, then the signed view: correct across a wrap of the tick count.
        const auto elapsed = static_cast<std::int32_t>(clock_() - startTime_);
        if (elapsed > kDelayMs && position < maximum_ / 2) {
            window_ = AfxGetProcessDialog();
            if (window_ != nullptr) {
                window_->SetMaxValue(maximum_);
                window_->SetTitle(title_);
            }
        }
    }
    if (window_ == nullptr)
        return;
    // A maximum of 1000 updates at every 10th position. Below 100 the first test also prevents a
    // remainder by zero.
    if (maximum_ < 100 || position % (maximum_ / 100) == 0)
        window_->SetPos(position);
}

bool CProcessProgress::IsCancelled() const
{
    const CProcessDialog* window = window_ != nullptr ? window_ : AfxGetProcessDialog();
    return window != nullptr && window->IsCancelled();
}

void CProcessProgress::Close()
{
    if (window_ != nullptr) {
        // The window is not deleted here, and clearing the pointer makes a second Close harmless.
        window_->Uninitialize();
        window_ = nullptr;
    }
}

} // namespace CurveStandardSpace
