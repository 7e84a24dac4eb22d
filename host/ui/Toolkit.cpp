/*
 * Holds the toolkit code that needs no window: the interfaces' default bodies, the rules for
 * message box answers and the text handling for save-file dialogs. The free functions work on
 * their arguments alone and keep no state.
 */
#include "host/ui/Toolkit.h"

namespace host {

IControl::~IControl() = default;
IWindow::~IWindow() = default;
IDialogEventSink::~IDialogEventSink() = default;

// A sink that has nothing to do with refused edits need not override this.
void IDialogEventSink::OnGridEditRefused(int, int, int, const std::string&) {}
IDialogWindow::~IDialogWindow() = default;

CToolkit::CToolkit(const CResourceChain& resources) : resources_(resources) {}
CToolkit::~CToolkit() = default;

MessageResult SafeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
        return MessageResult::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        // Both button sets that include Cancel leave the switch here and share the final return.
        break;
    }
    return MessageResult::Cancel;
}

bool IsAnswerOf(MessageResult answer, MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageResult::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageResult::Ok || answer == MessageResult::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageResult::Yes || answer == MessageResult::No;
    case MessageButtons::YesNoCancel:
        return answer == MessageResult::Yes || answer == MessageResult::No || answer == MessageResult::Cancel;
    }
    return false;
}

std::vector<FileFilter> ParseFileFilter(std::string_view filter)
{
    std::vector<FileFilter> filters;
    while (!filter.empty()) {
        const auto bar = filter.find('|');
        // An empty description ends the list, which is how the closing "||" stops the loop:
        // "A|*.a||" yields one filter and leaves "|", whose bar is at 0. A description with no bar
        // after it is dropped.
        if (bar == 0 || bar == std::string_view::npos)
            break;
        const std::string_view description = filter.substr(0, bar);
        filter.remove_prefix(bar + 1);
        const auto end = filter.find('|');
        const std::string_view pattern = filter.substr(0, end);
        filters.push_back(FileFilter{std::string(description), std::string(pattern)});
        if (end == std::string_view::npos)
            break;
        filter.remove_prefix(end + 1);
    }
    return filters;
}

std::string WithDefaultExtension(std::string path, std::string_view defaultExtension)
{
    const auto separator = path.find_last_of("/\\");
    const std::size_t nameBegin = separator == std::string::npos ? 0 : separator + 1;
    const auto dot = path.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameBegin && dot + 1 < path.size();
    // With "csv", "a.b/log" becomes "a.b/log.csv" because a dot in a folder name does not count,
    // and "log." becomes "log.csv" because its dot is reused. A path ending in a separator has no
    // file name and stays as it is.
    if (!hasExtension && !defaultExtension.empty() && nameBegin < path.size()) {
        if (path.back() != '.')
            path += '.';
        path += defaultExtension;
    }
    return path;
}

} // namespace host
