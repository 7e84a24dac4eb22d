/*
 * Turns the host's requests for dialogs, message boxes, save prompts and shell opens into Qt calls
 * and turns Qt's answers back into host values. Each request first asks HasApplication and,
 * without a QApplication, returns a fallback instead of touching a widget; RunModal needs no such
 * test because it works on a window already made. Parents pass through WidgetOf, so host windows
 * and open dialogs can both own a new one. Text crosses the border as UTF-8 through FromUtf8 and
 * ToUtf8.
 */
#include "host/qt/QtToolkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "host/qt/QtControls.h"
#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtMessageBox.h"
#include "host/ui/Dialog.h"

namespace host {

namespace {

// The return after the switch serves a value outside the enumerators, so a box has at least an Ok
// button to close it.
QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Gives nullopt for a button that has no host counterpart; MessageBox then falls back to
// SafeAnswer.
std::optional<MessageResult> ResultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return std::nullopt;
    }
}

// The cast also fails for a plain QCoreApplication or QGuiApplication, under which widgets cannot
// be created.
bool HasApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CQtToolkit::CQtToolkit(const CResourceChain& resources) : CToolkit(resources)
{
    // The base class keeps a pointer to a member of this object, so it is set in the body, once
    // pictures_ has been constructed.
    SetPictureMaker(&pictures_);
}

std::unique_ptr<IDialogWindow> CQtToolkit::CreateDialogWindow(const DialogTemplate& dialog, IWindow* parent,
                                                              IDialogEventSink& sink)
{
    if (!HasApplication())
        return nullptr;
    return std::make_unique<CQtDialogWindow>(dialog, WidgetOf(parent), sink);
}

int CQtToolkit::RunModal(IDialogWindow& window)
{
    auto* qtWindow = dynamic_cast<CQtDialogWindow*>(&window);
    // A window of another toolkit cannot be run here and gives -1.
    return qtWindow != nullptr ? qtWindow->RunModal() : -1;
}

MessageResult CQtToolkit::MessageBox(IWindow* owner, std::string_view text, MessageButtons buttons,
                                     MessageIcon icon)
{
    if (!HasApplication())
        return SafeAnswer(buttons);
    QMessageBox box(IconOf(icon), FromUtf8(ApplicationName()), QString(), ButtonsOf(buttons), WidgetOf(owner));
    SetMessageText(box, FromUtf8(text));
    const auto answer = ResultOf(box.exec());
    // An answer counts only if it belongs to the buttons that were offered: a Cancel from a Yes/No
    // box becomes the SafeAnswer of that box.
    return answer && IsAnswerOf(*answer, buttons) ? *answer : SafeAnswer(buttons);
}

std::optional<std::string> CQtToolkit::SaveFileDialog(IWindow* owner, const SaveFileOptions& options)
{
    if (!HasApplication())
        return std::nullopt;
    QFileDialog dialog(WidgetOf(owner), FromUtf8(ApplicationName()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersOf(options.filter));
    dialog.setDefaultSuffix(FromUtf8(options.defaultExtension));
    // Qt's option is a negative one, hence the inversion: promptOverwrite true leaves
    // DontConfirmOverwrite off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.promptOverwrite);
    if (!options.proposedName.empty())
        dialog.selectFile(FromUtf8(options.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return WithDefaultExtension(ToUtf8(dialog.selectedFiles().front()), options.defaultExtension);
}

bool CQtToolkit::ShellOpen(const std::string& path)
{
    return HasApplication() && QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(path)));
}

// Null goes through both casts unharmed and gives null, which Qt takes as no parent. A CDialog
// whose window is not open ends there too.
QWidget* WidgetOf(IWindow* window)
{
    if (auto* host = dynamic_cast<CQtWindow*>(window))
        return &host->Widget();
    if (auto* dialog = dynamic_cast<CDialog*>(window))
        if (auto* open = dynamic_cast<CQtDialogWindow*>(dialog->Window()))
            return &open->Widget();
    return nullptr;
}

QFont CjkApplicationFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(9);
    return font;
}

QStringList NameFiltersOf(std::string_view filter)
{
    QStringList filters;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        QString patterns = FromUtf8(entry.pattern);
        // The host separates patterns with semicolons and Qt with spaces: "*.bmp;*.png" becomes
        // "*.bmp *.png", and a description "Images" then gives "Images (*.bmp *.png)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString description = FromUtf8(entry.description);
        // QFileDialog takes the patterns from the last parentheses; "位图(*.bmp)" has them already.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

} // namespace host
