#pragma once
// An open dialog of the widget toolkit: a QDialog with one widget per template entry,
// placed by converting the template's dialog units with the dialog font's base units.
//
// The dialog's paint handler runs from the event loop, never inside a Qt paint event
// (it may show the progress window, which processes events): it draws each picture
// area into a fresh surface, which the area then shows until the next run.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QFont>
#include <QPointer>

#include "host/qt/QtControls.h"
#include "host/ui/DialogLayout.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/Toolkit.h"

namespace host {

// Base units as the host computes them for a dialog font: the average width of the 52
// Latin letters, rounded, and the font's height.
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);
// The template's face, or the application font's family, at the template's point size.
QFont DialogFontOf(const DialogTemplate& dialog);

// The QDialog behind a window. Escape, the window's close button and Enter go to the
// dialog's handlers as clicks of the cancel and OK buttons; only Close ends it.
class CQtDialogWindow;

class CQtDialogWidget final : public QDialog {
public:
    struct Hooks {
        std::function<void()> cancel;
        std::function<void()> ok;
        std::function<void()> shown;
    };

    CQtDialogWidget(QWidget* parent, CQtDialogWindow& window, Hooks hooks);
    void reject() override { hooks_.cancel(); }
    void accept() override { hooks_.ok(); }
    // The window this widget shows, e.g. for a script that finds the active modal widget.
    CQtDialogWindow& Window() const { return window_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CQtDialogWindow& window_;
    Hooks hooks_;
    bool placedOnScreen_ = false;
};

// The pane that holds a dialog's controls, inside a scroll area that scrolls only when
// the dialog is smaller than its growing controls allow.
class CQtDialogContents final : public QWidget {
public:
    CQtDialogContents(QWidget* parent, std::function<void()> resized);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> resized_;
};

class CQtDialogWindow final : public IDialogWindow {
public:
    // Template and sink must outlive the window.
    CQtDialogWindow(const DialogTemplate& dialog, QWidget* parent, IDialogEventSink& sink);
    ~CQtDialogWindow() override;
    CQtDialogWindow(const CQtDialogWindow&) = delete;
    CQtDialogWindow& operator=(const CQtDialogWindow&) = delete;

    IControl* FindControl(int id) override;
    CRect ClientRect() const override;
    void Invalidate() override;
    void Close(int result) override;
    bool IsOpen() const override { return !result_.has_value(); }

    // Shows the dialog modally until it is closed; the result it was closed with.
    int RunModal();
    // Runs the paint handler at once instead of from the event loop.
    void PaintNow();

    QDialog& Widget() { return *widget_; }
    // The pane the controls sit on.
    QWidget& Contents() { return *contents_; }
    DialogBaseUnits BaseUnits() const { return base_; }
    const DialogTemplate& Template() const { return template_; }
    std::optional<int> Result() const { return result_; }
    CQtControl* FindQtControl(int id);

private:
    static constexpr int kBusyRetryMs = 50;

    std::unique_ptr<CQtControl> MakeControl(const ControlTemplate& control);
    void PlaceControls();
    static void Place(const CRect& pixels, QWidget& widget);
    // Template size, or the screen's available area when that is smaller.
    void FitToScreen();
    // Enter: the default button's click, when it is usable; OK without one.
    void PressEnter();
    void OnRadioClicked(int id);
    bool AcceptsEvents() const;
    void Report(int id, ControlEvent event);
    void ScheduleRender(int delayMs = 0);
    void Render();

    const DialogTemplate& template_;
    IDialogEventSink& sink_;
    QPointer<CQtDialogWidget> widget_;
    QWidget* contents_ = nullptr;
    DialogBaseUnits base_;
    std::optional<CDialogLayout> layout_;
    std::vector<std::unique_ptr<CQtControl>> controls_;
    std::vector<CQtPictureArea*> pictureAreas_;
    std::optional<int> result_;
    bool renderScheduled_ = false;
    bool rendering_ = false;
};

} // namespace host
