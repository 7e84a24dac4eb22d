/*
 * Runs dialogs without a screen by taking prepared scripts and answers from queues and recording
 * what would have been shown. Each modal run, message box or file dialog uses up at most one
 * queued item, so items must be queued in the order the code will ask for them. With an empty
 * queue each call still finishes, by a fallback, and never waits.
 */
#include "host/ui/HeadlessToolkit.h"

#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessDialogWindow.h"

namespace host {

CHeadlessToolkit::CHeadlessToolkit(const CResourceChain& resources, DialogBaseUnits baseUnits)
    : CToolkit(resources), baseUnits_(baseUnits), desktop_(*this)
{
}

CHeadlessToolkit::~CHeadlessToolkit() = default;

// The parent window is ignored. The dialog and the sink are passed on as references and must live
// as long as the window.
std::unique_ptr<IDialogWindow> CHeadlessToolkit::CreateDialogWindow(const DialogTemplate& dialog, IWindow*,
                                                                    IDialogEventSink& sink)
{
    return std::make_unique<CHeadlessDialogWindow>(dialog, sink, baseUnits_);
}

int CHeadlessToolkit::RunModal(IDialogWindow& window)
{
    auto* headless = dynamic_cast<CHeadlessDialogWindow*>(&window);
    if (headless == nullptr)
        return -1;
    // A window that is already closed takes no script, which stays queued for the next modal run.
    if (headless->IsOpen() && !modalScripts_.empty()) {
        // The script leaves the queue before it runs, so a dialog opened from within it gets the
        // next script and not the same one again.
        auto script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
        CDialogScript player(*headless);
        script(player);
    }
    if (headless->IsOpen())
        CDialogScript(*headless).PressEscape();
    // A dialog that refuses to close on Escape is closed all the same: nobody is left to close it.
    if (headless->IsOpen())
        headless->Close(kIdCancel);
    // The result is certain to be set here, because Close stores one whenever the window is still
    // open.
    return *headless->Result();
}

MessageResult CHeadlessToolkit::MessageBox(IWindow*, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    MessageResult answer = SafeAnswer(buttons);
    if (!answers_.empty()) {
        // The queued answer is used up even when it does not fit the buttons; the box then returns
        // the safe answer, and the next box gets the next entry.
        const MessageResult queued = answers_.front();
        answers_.pop_front();
        if (IsAnswerOf(queued, buttons))
            answer = queued;
    }
    // Recorded before the observer is called, so the observer sees the message with its final
    // answer already in the list.
    messages_.push_back(ShownMessage{ApplicationName(), std::string(text), buttons, icon, answer});
    if (observer_)
        observer_(messages_.back());
    return answer;
}

std::optional<std::string> CHeadlessToolkit::SaveFileDialog(IWindow*, const SaveFileOptions& options)
{
    std::optional<std::string> answer;
    if (!fileAnswers_.empty()) {
        answer = std::move(fileAnswers_.front());
        fileAnswers_.pop_front();
    }
    // The extension is added before recording, so the record and the caller get the same path.
    // With no queued answer the result stays empty.
    if (answer)
        answer = WithDefaultExtension(std::move(*answer), options.defaultExtension);
    fileDialogs_.push_back(ShownFileDialog{options, answer});
    return answer;
}

// Only notes the path and reports success; nothing is opened.
bool CHeadlessToolkit::ShellOpen(const std::string& path)
{
    openedFiles_.push_back(path);
    return true;
}

} // namespace host
