#include "host/qt/QtProgressWindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "host/qt/QtControls.h"

namespace host {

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

// A click or key the user gave before a pass's window appeared waits in the window
// system's queue; processed once the modal window shows, it would reach a blocked dialog
// and be lost. So the input already queued when a window opens is taken aside and
// delivered after the pass, as a busy dialog without a progress window receives it.
class CInputQueuedBeforePass final : public QObject {
public:
    // One per application, gone with it together with what it keeps.
    static CInputQueuedBeforePass& Instance()
    {
        static QPointer<CInputQueuedBeforePass> instance;
        if (instance == nullptr)
            instance = new CInputQueuedBeforePass(qApp);
        return *instance;
    }

    // Processes the events already queued, keeping the user's input aside.
    void TakeQueued()
    {
        qApp->installEventFilter(this);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(this);
    }

    // Delivers what was kept once no pass is running.
    void DeliverWhenIdle()
    {
        if (!held_.empty())
            QTimer::singleShot(0, this, [this] { Deliver(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(*event) || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        held_.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    static constexpr int kBusyRetryMs = 50;

    explicit CInputQueuedBeforePass(QObject* application) : QObject(application) {}

    struct HeldEvent {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };

    static bool IsUserInput(const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }

    // Input for a window that another modal window blocks now is dropped, as it would have been.
    static bool Blocked(const QObject& target)
    {
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* window = static_cast<const QWidget&>(target).window();
        return modal != nullptr && modal != window && !modal->isAncestorOf(window);
    }

    void Deliver()
    {
        if (CQtProgressWindow::AnyOpen()) {
            QTimer::singleShot(kBusyRetryMs, this, [this] { Deliver(); });
            return;
        }
        // A delivered click may run a pass that keeps input of its own.
        std::vector<HeldEvent> held = std::move(held_);
        held_.clear();
        for (HeldEvent& input : held)
            if (input.target != nullptr && !Blocked(*input.target))
                QCoreApplication::sendEvent(input.target, input.event.get());
    }

    std::vector<HeldEvent> held_;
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
    CInputQueuedBeforePass::Instance().TakeQueued();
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
        CInputQueuedBeforePass::Instance().DeliverWhenIdle();
    }
    delete dialog_.data();
}

} // namespace host
