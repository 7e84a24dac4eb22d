#pragma once
// A progress window that records what it is told.
#include <string>
#include <vector>

#include "host/ProcessDialog.h"

namespace testfield {

class RecordingProgressWindow : public CProcessDialog {
public:
    void SetMaxValue(int maximum) override { calls.push_back("max " + std::to_string(maximum)); }
    void SetTitle(const std::string& title) override { calls.push_back("title " + title); }
    void SetPos(int position) override { positions.push_back(position); }
    void Uninitialize() override { calls.push_back("close"); }

    std::vector<std::string> calls;
    std::vector<int> positions;
};

} // namespace testfield
