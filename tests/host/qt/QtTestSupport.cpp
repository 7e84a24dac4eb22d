/*
 * Provides the shared application object and the means to answer modal dialogs from a test. A
 * modal dialog blocks the code that opened it, so the answers are set up beforehand and run from a
 * timer inside the dialog's own event loop. CMessageBoxAnswer builds on CModalAnswer and records
 * the box before clicking a button.
 */
#include "tests/host/qt/QtTestSupport.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QTextEdit>
#include <QTest>

#include "host/qt/QtToolkit.h"

using namespace host;

QApplication& TestApplication()
{
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "curvestd-tests";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process, like a program's application object.
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        QApplication::setFont(CjkApplicationFont());
        return made;
    }();
    return *application;
}

CModalAnswer::CModalAnswer(std::function<void(QWidget&)> answer, std::function<bool(QWidget&)> accepts)
    : answer_(std::move(answer)), timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(10);
    QObject::connect(timer_.get(), &QTimer::timeout, [this, accepts = std::move(accepts)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || (accepts && !accepts(*modal)))
            return;
        // Stopped before the answer runs, since the answer may let events run and would otherwise
        // be started again for the same window.
        timer_->stop();
        answered_ = true;
        answer_(*modal);
    });
    timer_->start();
}

CModalAnswer::~CModalAnswer() = default;

namespace {

bool IsMessageBox(QWidget& modal)
{
    return qobject_cast<QMessageBox*>(&modal) != nullptr;
}

} // namespace

// modal_ is the last member, so the fields this handler fills exist before its timer starts.
CMessageBoxAnswer::CMessageBoxAnswer(QMessageBox::StandardButton button)
    : modal_(
          [this, button](QWidget& modal) {
              auto& box = dynamic_cast<QMessageBox&>(modal);
              title_ = box.windowTitle();
              text_ = box.text();
              details_ = box.detailedText();
              frame_ = box.frameGeometry();
              for (const QTextEdit* details : box.findChildren<QTextEdit*>())
                  detailsShown_ = detailsShown_ || details->isVisible();
              const QRect available = box.screen()->availableGeometry();
              fitOnScreen_ = available.contains(frame_);
              for (QAbstractButton* shown : box.buttons())
                  fitOnScreen_ = fitOnScreen_ && shown->isVisible() &&
                                 available.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()));
              // The click closes the box, so everything about it is read before.
              box.button(button)->click();
          },
          IsMessageBox)
{
}

QString CMessageBoxAnswer::WholeText() const
{
    if (details_.isEmpty())
        return text_;
    // Replaces the last shown line by the details: "a\nb\n(more)" with details "c" gives
    // "a\nb\nc".
    return text_.left(text_.lastIndexOf(QLatin1Char('\n')) + 1) + details_;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    // Asked once more, so a condition met during the last wait still counts.
    return condition();
}
