#pragma once
// Ctrl+C while a pass runs with the interpreter released: the signal asks the pass to stop at
// its next well instead of cutting a file short, as the command line does; the caller raises
// KeyboardInterrupt once the pass has returned.
#include "host/ProcessDialog.h"

#include <csignal>

namespace pycurvestd {

class InterruptStop : public host::CProcessDialog {
public:
    // Takes SIGINT from the interpreter while the call runs on its main thread.
    explicit InterruptStop(bool mainThread);
    ~InterruptStop() override; // gives it back
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    void SetMaxValue(int) override {}
    void SetTitle(const std::string&) override {}
    void SetPos(int) override {}
    void Uninitialize() override {}
    bool IsCancelled() const override { return Interrupted(); }

    static bool Interrupted();

private:
    bool installed_ = false;
    struct sigaction previous_ = {};
};

} // namespace pycurvestd
