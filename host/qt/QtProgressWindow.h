#pragma once
// The host's progress window on screen: a modal QProgressDialog without a cancel
// button. CProcessProgress decides when it opens (a pass still in its first half after
// 300 ms); any call opens it and Uninitialize closes it.
#include <memory>
#include <string>

#include <QPointer>
#include <QProgressDialog>

#include "host/ProcessDialog.h"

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

    // The open dialog, or null.
    QProgressDialog* Dialog() const { return dialog_; }
    // True while any progress window is open: a pass is running and processing events.
    static bool AnyOpen();

private:
    QProgressDialog& Open();

    QPointer<QProgressDialog> dialog_;
    bool counted_ = false; // in the count of open windows
};
