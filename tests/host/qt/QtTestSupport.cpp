/*
 * Supplies the widget tests with one QApplication and with ways to act while Qt's event loop runs.
 * A modal call blocks its caller, so CModalAnswer is made beforehand and its timer fires inside
 * the dialog's own loop; CMessageBoxAnswer builds on it.
 */
#include "tests/host/qt/QtTestSupport.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include "host/qt/QtToolkit.h"

QApplication& TestApplication()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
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
    : answer_(std::move(answer)), accepts_(std::move(accepts)), timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(10);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || (accepts_ && !accepts_(*modal)))
            return;
        // Stopped before answering, because the answer may run events itself and would otherwise
        // be called again.
        timer_->stop();
        answered_ = true;
        answer_(*modal);
    });
    timer_->start();
}

CModalAnswer::~CModalAnswer() = default;

CMessageBoxAnswer::CMessageBoxAnswer(QMessageBox::StandardButton button)
    : modal_([this, button](QWidget& modal) {
          auto& box = dynamic_cast<QMessageBox&>(modal);
          // Read before the click, which ends the box.
          title_ = box.windowTitle();
          text_ = box.text();
          box.button(button)->click();
      },
             [](QWidget& modal) { return qobject_cast<QMessageBox*>(&modal) != nullptr; })
{
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return condition();
}
