#pragma once
// Progress window of the command line tool: one line with a bar, redrawn in place.
// It draws only on a terminal, so redirected output and logs stay clean.
#include <cstdio>
#include <functional>
#include <string>

#include "host/ProcessDialog.h"

namespace host {

class CTerminalProgress : public CProcessDialog {
public:
    // Draws on out when drawing is true; see ForStderr for the usual choice.
    CTerminalProgress(std::FILE* out, bool drawing);
    // On stderr, drawing only when stderr is a terminal.
    static CTerminalProgress ForStderr();

    void SetMaxValue(int maximum) override;
    void SetTitle(const std::string& title) override;
    void SetPos(int position) override;
    void Uninitialize() override;
    bool IsCancelled() const override { return stopRequested_ && stopRequested_(); }
    // What tells the running pass to stop (a signal received); none by default.
    void SetStopRequest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

    bool IsDrawing() const { return drawing_; }

private:
    void Redraw();

    std::FILE* out_;
    bool drawing_;
    bool shown_ = false;
    int maximum_ = 0;
    int position_ = 0;
    std::string title_;
    std::function<bool()> stopRequested_;
};

} // namespace host
