#pragma once
// The dialog toolkit the module is written against: it builds dialog windows from the
// templates of the resource chain, runs them modally and offers message boxes, the
// save-file dialog and the shell's open. The headless and the widget toolkits
// implement it; dialog code reaches it through CDialog only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/draw/Geometry.h"
#include "host/ui/Controls.h"
#include "host/ui/ChoiceStore.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/GridTypes.h"

namespace host {

class CResourceChain;
class CToolkit;
class IPictureMaker;

// Identifiers of the standard buttons; a modal dialog ends with one of them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Question, Warning, Error };
// Values as the host's message box returns them.
enum class MessageResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The answer that changes nothing: OK for a notice, otherwise No or Cancel.
MessageResult SafeAnswer(MessageButtons buttons);
bool IsAnswerOf(MessageResult answer, MessageButtons buttons);

struct SaveFileOptions {
    // "description|pattern|description|pattern||", as the host writes file filters.
    std::string filter;
    std::string defaultExtension; // without the dot; added when the chosen name has none
    std::string proposedName;
    bool promptOverwrite = true;
    bool hideReadOnly = true;
};

struct FileFilter {
    std::string description;
    std::string pattern; // "*.bmp", or several joined by ';'
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// What a save-file dialog returns for a typed name: the default extension is added
// when the file name has no extension of its own.
std::string WithDefaultExtension(std::string path, std::string_view defaultExtension);

// Anything that can own a dialog: the host's main window, another dialog.
class IWindow {
public:
    virtual ~IWindow();
    // The toolkit the window lives in; null for a window that has none.
    virtual CToolkit* Toolkit() = 0;
};

// What a dialog window reports to the dialog object behind it.
class IDialogEventSink {
public:
    virtual ~IDialogEventSink();
    virtual void OnControlEvent(int controlId, ControlEvent event) = 0;
    virtual void OnGridNotify(const CGridNotification& notification) = 0;
    // A cell refused what the user typed and kept its text; reason says why.
    virtual void OnGridEditRefused(int gridId, int row, int column, const std::string& reason);
    // The picture areas' contexts are available while this runs.
    virtual void OnPaintRequest() = 0;
};

// One open dialog as the toolkit shows it.
class IDialogWindow {
public:
    virtual ~IDialogWindow();
    virtual IControl* FindControl(int id) = 0; // null when the template has no such control
    virtual CRect ClientRect() const = 0;       // pixels, left = top = 0
    virtual void Invalidate() = 0;              // asks for a repaint of the whole dialog
    // Closes the dialog; a modal run returns the result.
    virtual void Close(int result) = 0;
    virtual bool IsOpen() const = 0;
};

class CToolkit {
public:
    explicit CToolkit(const CResourceChain& resources);
    virtual ~CToolkit();
    CToolkit(const CToolkit&) = delete;
    CToolkit& operator=(const CToolkit&) = delete;

    const CResourceChain& Resources() const { return resources_; }

    // The title of every message box.
    const std::string& ApplicationName() const { return applicationName_; }
    void SetApplicationName(std::string name) { applicationName_ = std::move(name); }

    // Builds the window with every control of the template in its initial state; the
    // window reports to the sink. Template and sink must outlive the window.
    virtual std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog, IWindow* parent,
                                                              IDialogEventSink& sink) = 0;
    // Shows the window modally until it is closed and gives the result it was closed with.
    virtual int RunModal(IDialogWindow& window) = 0;

    virtual MessageResult MessageBox(IWindow* owner, std::string_view text, MessageButtons buttons,
                                     MessageIcon icon) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> SaveFileDialog(IWindow* owner, const SaveFileOptions& options) = 0;
    // Opens the file with the program the system associates with it.
    virtual bool ShellOpen(const std::string& path) = 0;

    // Where dialogs remember their choices; null (the default) remembers nothing. The
    // store must outlive its use.
    IChoiceStore* ChoiceStore() const { return choices_; }
    void SetChoiceStore(IChoiceStore* store) { choices_ = store; }

    // What paints pictures for files (a report's charts); null (the default) paints none.
    // The maker must outlive its use.
    IPictureMaker* PictureMaker() const { return pictures_; }
    void SetPictureMaker(IPictureMaker* maker) { pictures_ = maker; }

private:
    const CResourceChain& resources_;
    IChoiceStore* choices_ = nullptr;
    IPictureMaker* pictures_ = nullptr;
    std::string applicationName_ = "curvestd";
};

} // namespace host
