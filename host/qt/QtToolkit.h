#pragma once
// The widget toolkit: dialogs as QDialogs built from the templates, message boxes titled
// with the application's name, QFileDialog for saving and QDesktopServices for the
// shell's open. It needs a QApplication; without one no dialog window can be made.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QFont>
#include <QStringList>

#include "host/qt/QtPictureMaker.h"
#include "host/ui/Toolkit.h"

class QWidget;

namespace host {

class CQtToolkit final : public CToolkit {
public:
    explicit CQtToolkit(const CResourceChain& resources);

    std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog, IWindow* parent,
                                                      IDialogEventSink& sink) override;
    int RunModal(IDialogWindow& window) override;
    MessageResult MessageBox(IWindow* owner, std::string_view text, MessageButtons buttons,
                             MessageIcon icon) override;
    std::optional<std::string> SaveFileDialog(IWindow* owner, const SaveFileOptions& options) override;
    bool ShellOpen(const std::string& path) override;

private:
    CQtPictureMaker pictures_;
};

// A Qt widget of the host (its main window) as the parent of dialogs.
class CQtWindow final : public IWindow {
public:
    CQtWindow(CToolkit& toolkit, QWidget& widget) : toolkit_(toolkit), widget_(widget) {}
    CToolkit* Toolkit() override { return &toolkit_; }
    QWidget& Widget() const { return widget_; }

private:
    CToolkit& toolkit_;
    QWidget& widget_;
};

// The widget that stands for a window: a CQtWindow's, or an open dialog's; else null.
QWidget* WidgetOf(IWindow* window);

// The font of the application and its dialogs: a CJK face, so that Chinese captions,
// well names and messages render, at the host's dialog size.
QFont CjkApplicationFont();

// The host's filter text ("description|pattern|...||") as QFileDialog name filters.
QStringList NameFiltersOf(std::string_view filter);

} // namespace host
