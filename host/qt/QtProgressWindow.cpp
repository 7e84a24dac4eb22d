#include "host/qt/QtProgressWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include "host/qt/QtControls.h"

namespace {

int openWindows = 0;

// Esc and the close button ask for a stop instead of hiding the window of a pass that
// is still running.
class CStoppableProgressDialog final : public QProgressDialog {
public:
    explicit CStoppableProgressDialog(QWidget* owner) : QProgressDialog(owner) {}

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        emit canceled();
    }
};

} // namespace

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
    dialog_ = new CStoppableProgressDialog(owner);
    cancelled_ = false;
    // Modal, so that the events processed while it shows cannot reach the dialog
    // whose pass is running.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setCancelButtonText(QStringLiteral("取消"));
    // The pass stops at its next well; until then the window stays and says so.
    QObject::disconnect(dialog_.data(), SIGNAL(canceled()), dialog_.data(), SLOT(cancel()));
    QObject::connect(dialog_.data(), &QProgressDialog::canceled, dialog_.data(), [this] { Cancel(); });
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

void CQtProgressWindow::Cancel()
{
    if (cancelled_ || dialog_ == nullptr)
        return;
    cancelled_ = true;
    dialog_->setLabelText(dialog_->labelText() + QStringLiteral("\n正在取消……"));
    if (auto* button = dialog_->findChild<QPushButton*>())
        button->setEnabled(false);
}

void CQtProgressWindow::Uninitialize()
{
    cancelled_ = false;
    if (counted_) {
        --openWindows;
        counted_ = false;
    }
    delete dialog_.data();
}
