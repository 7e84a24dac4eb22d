#pragma once
// Our own messages, looked up by id in one table per language. A text names its arguments
// {1} … {9}; the tables of both languages take the same arguments.
#include "host/text/Language.h"
#include "host/text/MessageId.h"

#include <array>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace host {

struct MessageEntry {
    MessageId id;
    std::string_view text;
};
using MessageTable = std::array<MessageEntry, kMessageCount>;

// Every id in its place, each with a text: checked where each table is defined.
constexpr bool IsCompleteTable(const MessageTable& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].id) != i || table[i].text.empty())
            return false;
    return true;
}

const MessageTable& ChineseMessages();
const MessageTable& EnglishMessages();
const MessageTable& MessagesOf(Language language);

// One argument of a message: a text, or a whole number written in decimal.
class MessageArgument {
public:
    MessageArgument(std::string_view text) : text_(text) {}
    MessageArgument(const std::string& text) : text_(text) {}
    MessageArgument(const char* text) : text_(text) {}
    template <std::integral Number>
        requires(!std::is_same_v<Number, char> && !std::is_same_v<Number, bool>)
    MessageArgument(Number number) : text_(std::to_string(number))
    {
    }

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The pattern with {1} … {9} replaced by the arguments; a placeholder without an argument
// stays as it is, so a missing argument shows instead of vanishing.
std::string SubstituteArguments(std::string_view pattern, std::initializer_list<MessageArgument> arguments);

// The message in the given language, or in the current one.
std::string MessageText(Language language, MessageId id, std::initializer_list<MessageArgument> arguments = {});
std::string MessageText(MessageId id, std::initializer_list<MessageArgument> arguments = {});

} // namespace host
