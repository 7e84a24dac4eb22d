#pragma once
// The host's progress window on screen: a modal QProgressDialog over the active dialog
// with a 取消 button. CProcessProgress decides when it opens (a pass still in its first
// half after 300 ms); any call opens it and Uninitialize closes it. 取消, Esc and the
// window's close button all ask the pass to stop; the window stays, modal, until the
// pass has stopped, so the dialog below cannot be used or closed under a running pass.
// A click or key given before the window appeared is not lost: it is delivered after the pass.
#include <memory>
#include <string>

#include <QPointer>
#include <QProgressDialog>

#include "host/ProcessDialog.h"

namespace host {

class CQtProgressWindow final : public CProcessDialog {
public:
    CQtProgressWindow();
    ~CQtProgressWindow() override;
    CQtProgressWindow(const CQtProgressWindow&) = delete;
    CQtProgressWindow& operator=(const CQtProgressWindow&) = delete;

    void SetMaxValue(int maximum) override;
    void SetTitle(const std::string& title) override;
    void SetPos(int position) override;
    void Uninitialize() override;
    bool IsCancelled() const override { return cancelled_; }

    // The open dialog, or null.
    QProgressDialog* Dialog() const { return dialog_; }
    // True while any progress window is open: a pass is running and processing events.
    static bool AnyOpen();

private:
    QProgressDialog& Open();

    void Cancel();

    QPointer<QProgressDialog> dialog_;
    bool counted_ = false; // in the count of open windows
    bool cancelled_ = false; // for the pass the open window belongs to
};

} // namespace host
