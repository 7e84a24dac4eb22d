#pragma once
// What the widget tests share: the application object and answers to modal dialogs.
#include <functional>
#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>

// The process's QApplication with the desktop application's font, made on first use.
QApplication& TestApplication();

// While it lives, gives the first modal widget that shows, and that accepts takes when
// given, to the answer, which closes it. Answered() tells whether one showed.
class CModalAnswer {
public:
    explicit CModalAnswer(std::function<void(QWidget&)> answer, std::function<bool(QWidget&)> accepts = {});
    ~CModalAnswer();
    CModalAnswer(const CModalAnswer&) = delete;
    CModalAnswer& operator=(const CModalAnswer&) = delete;

    bool Answered() const { return answered_; }

private:
    std::function<void(QWidget&)> answer_;
    std::function<bool(QWidget&)> accepts_;
    std::unique_ptr<QTimer> timer_;
    bool answered_ = false;
};

// Answers the first message box that shows with the button, keeping its title and text;
// other modal windows (a progress window) are left alone.
class CMessageBoxAnswer {
public:
    explicit CMessageBoxAnswer(QMessageBox::StandardButton button);

    bool Answered() const { return modal_.Answered(); }
    const QString& Title() const { return title_; }
    const QString& Text() const { return text_; }
    // The lines a long message keeps in its details area.
    const QString& Details() const { return details_; }
    // The message as given: the lines shown and the details, without the line between.
    QString WholeText() const;
    // The box as shown when it was answered: its frame, and whether it lay inside the
    // screen's available area with its buttons visible.
    QRect Frame() const { return frame_; }
    bool FitOnScreen() const { return fitOnScreen_; }
    bool DetailsShown() const { return detailsShown_; }

private:
    QString title_;
    QString text_;
    QString details_;
    QRect frame_;
    bool fitOnScreen_ = false;
    bool detailsShown_ = false;
    CModalAnswer modal_;
};

// Lets events run until the condition holds or the time is up; the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
