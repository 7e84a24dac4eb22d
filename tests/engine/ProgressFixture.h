#pragma once
// Progress windows for tests: one that records what it is told, one whose 取消 is pressed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/ProcessDialog.h"

namespace testfield {

class RecordingProgressWindow : public host::CProcessDialog {
public:
    void SetMaxValue(int maximum) override { calls.push_back("max " + std::to_string(maximum)); }
    void SetTitle(const std::string& title) override { calls.push_back("title " + title); }
    void SetPos(int position) override { positions.push_back(position); }
    void Uninitialize() override { calls.push_back("close"); }

    std::vector<std::string> calls;
    std::vector<int> positions;
};

// A progress window whose 取消 the user presses when the condition holds.
class StoppingWindow : public host::CProcessDialog {
public:
    explicit StoppingWindow(std::function<bool()> stopWhen) : stopWhen_(std::move(stopWhen)) {}
    void SetMaxValue(int) override {}
    void SetTitle(const std::string&) override {}
    void SetPos(int) override {}
    void Uninitialize() override {}
    bool IsCancelled() const override { return stopWhen_(); }

private:
    std::function<bool()> stopWhen_;
};

} // namespace testfield
