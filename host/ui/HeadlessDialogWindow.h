#pragma once
// An open dialog of the headless toolkit: its controls built from the template and the
// sink its events go to. Painting happens only when a script asks for it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ui/DialogTemplate.h"
#include "host/ui/HeadlessControls.h"
#include "host/ui/Toolkit.h"

namespace host {

class CHeadlessDialogWindow : public IDialogWindow {
public:
    CHeadlessDialogWindow(const DialogTemplate& dialog, IDialogEventSink& sink, DialogBaseUnits base);

    IControl* FindControl(int id) override;
    CRect ClientRect() const override;
    void Invalidate() override { ++repaintRequests_; }
    void Close(int result) override;
    bool IsOpen() const override { return !result_.has_value(); }

    // The result the dialog was closed with; nothing while it is open.
    std::optional<int> Result() const { return result_; }
    const DialogTemplate& Template() const { return template_; }
    const std::string& Title() const { return template_.title; }
    int RepaintRequests() const { return repaintRequests_; }
    IDialogEventSink& Sink() { return sink_; }
    CHeadlessControl* FindHeadlessControl(int id);

private:
    const DialogTemplate& template_;
    IDialogEventSink& sink_;
    CSize size_;
    std::vector<std::unique_ptr<CHeadlessControl>> controls_;
    std::optional<int> result_;
    int repaintRequests_ = 0;
};

} // namespace host
