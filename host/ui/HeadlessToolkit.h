#pragma once
// The toolkit without a screen, for tests and the command line: dialogs keep their
// controls in memory and a script plays the user. Message boxes take their answers from
// a queue and are recorded; save-file dialogs take theirs from another; opening a file
// with the shell is recorded, nothing is started.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Toolkit.h"

namespace host {

class CDialogScript;

struct ShownMessage {
    std::string title;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageResult answer = MessageResult::Ok;
};

struct ShownFileDialog {
    SaveFileOptions options;
    std::optional<std::string> answer;
};

class CHeadlessToolkit : public CToolkit {
public:
    explicit CHeadlessToolkit(const CResourceChain& resources, DialogBaseUnits baseUnits = {});
    ~CHeadlessToolkit() override;

    // The parent to create top-level dialogs with.
    IWindow& Desktop() { return desktop_; }
    DialogBaseUnits BaseUnits() const { return baseUnits_; }

    // Answers for the next message boxes, in order. A box with no queued answer, or whose
    // queued answer is none of its buttons, gets the answer that changes nothing.
    void QueueAnswer(MessageResult answer) { answers_.push_back(answer); }
    std::size_t PendingAnswers() const { return answers_.size(); }
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // Called for every message box as it is answered (the command line prints them).
    void SetMessageObserver(std::function<void(const ShownMessage&)> observer) { observer_ = std::move(observer); }

    // The path the next save-file dialog returns (its default extension added as the
    // dialog adds it), or nothing to cancel it. Without a queued answer the dialog is cancelled.
    void QueueSaveFileAnswer(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }
    const std::vector<ShownFileDialog>& FileDialogs() const { return fileDialogs_; }
    const std::vector<std::string>& OpenedFiles() const { return openedFiles_; }

    // What the user does in the next modal dialog. A modal run without a script, or whose
    // script leaves the dialog open, ends as if Escape was pressed.
    void QueueModalScript(std::function<void(CDialogScript&)> script) { modalScripts_.push_back(std::move(script)); }

    std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog, IWindow* parent,
                                                      IDialogEventSink& sink) override;
    int RunModal(IDialogWindow& window) override;
    MessageResult MessageBox(IWindow* owner, std::string_view text, MessageButtons buttons,
                             MessageIcon icon) override;
    std::optional<std::string> SaveFileDialog(IWindow* owner, const SaveFileOptions& options) override;
    bool ShellOpen(const std::string& path) override;

private:
    class CDesktop : public IWindow {
    public:
        explicit CDesktop(CToolkit& toolkit) : toolkit_(toolkit) {}
        CToolkit* Toolkit() override { return &toolkit_; }

    private:
        CToolkit& toolkit_;
    };

    DialogBaseUnits baseUnits_;
    CDesktop desktop_;
    std::deque<MessageResult> answers_;
    std::vector<ShownMessage> messages_;
    std::function<void(const ShownMessage&)> observer_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<ShownFileDialog> fileDialogs_;
    std::vector<std::string> openedFiles_;
    std::deque<std::function<void(CDialogScript&)>> modalScripts_;
};

} // namespace host
