#include "host/qt/QtProgressWindow.h"

#include <algorithm>

#include <QApplication>

#include "host/qt/QtControls.h"

namespace {
int openWindows = 0;
}

CQtProgressWindow::CQtProgressWindow() = default;

CQtProgressWindow::~CQtProgressWindow()
{
    Uninitialize();
}

bool CQtProgressWindow::AnyOpen()
{
    return openWindows > 0;
}

QProgressDialog& CQtProgressWindow::Open()
{
    if (dialog_ != nullptr)
        return *dialog_;
    Uninitialize(); // a window deleted by its owner is closed all the same
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    dialog_ = new QProgressDialog(owner);
    // Modal, so that the events processed while it shows cannot reach the dialog
    // whose pass is running.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setCancelButton(nullptr);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setMinimumWidth(320);
    ++openWindows;
    counted_ = true;
    dialog_->show();
    return *dialog_;
}

void CQtProgressWindow::SetMaxValue(int maximum)
{
    Open().setRange(0, std::max(maximum, 0));
}

void CQtProgressWindow::SetTitle(const std::string& title)
{
    QProgressDialog& dialog = Open();
    dialog.setWindowTitle(FromUtf8(title));
    dialog.setLabelText(FromUtf8(title));
}

void CQtProgressWindow::SetPos(int position)
{
    QProgressDialog& dialog = Open();
    // setValue of a modal progress dialog processes events, which paints it.
    dialog.setValue(std::clamp(position, dialog.minimum(), dialog.maximum()));
}

void CQtProgressWindow::Uninitialize()
{
    if (counted_) {
        --openWindows;
        counted_ = false;
    }
    delete dialog_.data();
}
