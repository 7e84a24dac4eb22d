/*
 * Finds a message by language and id, then fills in its arguments; the overload without a language
 * uses the current one.
 */
#include "host/text/Messages.h"

namespace host {

const MessageTable& MessagesOf(Language language)
{
    return language == Language::English ? EnglishMessages() : ChineseMessages();
}

std::string SubstituteArguments(std::string_view pattern, std::initializer_list<MessageArgument> arguments)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only a single digit from 1 to 9 between braces counts; "{0}" and "{12}" are copied as
        // text.
        const bool placeholder = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
                                 pattern[i + 1] <= '9' && pattern[i + 2] == '}';
        const std::size_t number = placeholder ? static_cast<std::size_t>(pattern[i + 1] - '1') : 0;
        if (placeholder && number < arguments.size()) {
            text += arguments.begin()[number].Text();
            // Skips the rest of the placeholder; inserted text is never scanned, so braces inside
            // an argument stay.
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string MessageText(Language language, MessageId id, std::initializer_list<MessageArgument> arguments)
{
    // The id is the index, which relies on the order IsCompleteTable checks.
    return SubstituteArguments(MessagesOf(language)[static_cast<std::size_t>(id)].text, arguments);
}

std::string MessageText(MessageId id, std::initializer_list<MessageArgument> arguments)
{
    return MessageText(CurrentLanguage(), id, arguments);
}

} // namespace host
