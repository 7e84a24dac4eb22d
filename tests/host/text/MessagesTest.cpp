/*
 * Checks how the message language is chosen, which texts the two message tables hold and how
 * arguments are put into them. ChooseLanguage is tested as a plain function of two strings, while
 * MessageLocale reads the process environment, so its test runs each case inside a LocaleVariables
 * guard. The table tests walk both tables by index and compare entry against entry. The current
 * language is shared state as well: the test that changes it does so through a ScopedLanguage in
 * an inner block and then checks that Chinese is back.
 */
#include "host/text/Language.h"
#include "host/text/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace host;

namespace {

// The option decides when it is given, and the locale counts when the option is empty. The locale
// is matched on its leading letters without regard to case, so "EN_us" gives English, while the
// single letter "e" is too short to match and falls back to Chinese.
TEST(Language, ChineseUnlessEnglishIsAskedFor)
{
    const struct {
        const char* option;
        const char* locale;
        Language expected;
    } cases[] = {
        {"", "", Language::Chinese},
        {"", "C", Language::Chinese},
        {"", "C.UTF-8", Language::Chinese},
        {"", "POSIX", Language::Chinese},
        {"", "zh_CN.UTF-8", Language::Chinese},
        {"", "en_US.UTF-8", Language::English},
        {"", "en_GB", Language::English},
        {"", "EN_us", Language::English},
        {"", "e", Language::Chinese},
        {"en", "zh_CN.UTF-8", Language::English},
        {"zh", "en_US.UTF-8", Language::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguage(c.option, c.locale), c.expected) << c.option << " / " << c.locale;
}

// Sets the locale variables for a scope and puts the previous values back.
class LocaleVariables {
public:
    // Saves first and sets afterwards; the other way round, the destructor would restore the
    // test's values instead of the ones found. The values are copied into strings because the
    // pointer from getenv may be invalid after a later setenv.
    LocaleVariables(const char* all, const char* messages, const char* lang)
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to the empty string, so
            // that the destructor can restore either state exactly.
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set(all, messages, lang);
    }
    // Walks kNames in the order in which the constructor filled saved_, so index i means the same
    // variable in both. A missing value becomes a null pointer, which makes Put remove the
    // variable.
    ~LocaleVariables()
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            Put(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Null removes the variable and an empty string sets it to empty. The third argument of setenv
    // asks to overwrite; without it a variable already in the environment would keep its old
    // value.
    static void Put(const char* name, const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static void Set(const char* all, const char* messages, const char* lang)
    {
        Put("LC_ALL", all);
        Put("LC_MESSAGES", messages);
        Put("LANG", lang);
    }
    // Holds one entry per name in kNames, at the same index.
    std::vector<std::optional<std::string>> saved_;
};

TEST(Language, TheLocaleIsTheFirstSetOfLcAllLcMessagesAndLang)
{
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8"},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"},
        {"C", "zh_CN.UTF-8", "en_US.UTF-8", "C"},
        {"", "", "en_US.UTF-8", "en_US.UTF-8"}, // set but empty counts as not set
    };
    for (const auto& c : cases) {
        // The guard lives for one turn of the loop, so the environment is restored before the next
        // case saves and sets it again.
        const LocaleVariables variables(c.all, c.messages, c.lang);
        EXPECT_EQ(MessageLocale(), c.expected);
    }
}

// Looks at each '{' and accepts it when one digit from 1 to 9 and a '}' follow, so "{2} of {1},
// {12}" gives {1} and {2}. Being a set, the result ignores order and repetition. The size check
// comes first in the condition and keeps a '{' near the end from being read past.
std::set<std::string> PlaceholdersOf(std::string_view text)
{
    std::set<std::string> found;
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
        if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && text[at + 2] == '}')
            found.insert(std::string(text.substr(at, 3)));
    return found;
}

// The first two checks pin each entry's position to the numeric value of its id, so a new id must
// be inserted at the same place in both tables. Placeholders are compared as sets because word
// order may differ between the languages.
TEST(MessageTables, EveryIdHasATextInBothLanguagesWithTheSameArguments)
{
    const MessageTable& chinese = ChineseMessages();
    const MessageTable& english = EnglishMessages();
    for (std::size_t i = 0; i < kMessageCount; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(chinese[i].id), i);
        EXPECT_EQ(static_cast<std::size_t>(english[i].id), i);
        EXPECT_FALSE(chinese[i].text.empty()) << i;
        EXPECT_FALSE(english[i].text.empty()) << i;
        EXPECT_EQ(PlaceholdersOf(chinese[i].text), PlaceholdersOf(english[i].text))
            << chinese[i].text << " / " << english[i].text;
    }
}

// English messages hold no Chinese of their own: Chinese comes in only through arguments
// (names the user gave) and the grade names a user may type (一级..五级).
TEST(MessageTables, EnglishTextsHoldNoChineseButTheGradeNames)
{
    for (const MessageEntry& entry : EnglishMessages()) {
        std::string text(entry.text);
        // Removes each occurrence of the range of grade names before the byte scan, which would
        // otherwise report them. The search starts again from the front after each erase and ends
        // when none is left.
        for (std::size_t at; (at = text.find("一级..五级")) != std::string::npos;)
            text.erase(at, std::string_view("一级..五级").size());
        // Hanzi and CJK punctuation are led by 0xE3..0xE9 in UTF-8, full-width forms by 0xEF 0xBC/0xBD.
        bool chinese = false;
        // Scanning byte by byte without decoding works because UTF-8 continuation bytes lie in
        // 0x80..0xBF and so can't be mistaken for the lead bytes tested here.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // The last byte has no successor; 0 stands in for it, which matches neither 0xBC nor
            // 0xBD.
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            chinese = chinese || (byte >= 0xE3 && byte <= 0xE9) || (byte == 0xEF && (next == 0xBC || next == 0xBD));
        }
        EXPECT_FALSE(chinese) << entry.text;
    }
}

TEST(MessageText, ArgumentsAreSubstitutedInBothLanguages)
{
    EXPECT_EQ(MessageText(Language::English, MessageId::LasNotSectionTitle, {7, "abc"}),
              "not a LAS file: line 7 is not a section title: \"abc\"");
    EXPECT_EQ(MessageText(Language::Chinese, MessageId::LasNotSectionTitle, {7, "abc"}),
              "不是 LAS 文件：第 7 行不是段标题：\"abc\"");
    // The order of the words may differ between the languages; the arguments follow.
    EXPECT_EQ(MessageText(Language::English, MessageId::LasWrappedStepCut, {2, 5}),
              "the data end inside a wrapped depth step: 2 of 5 values");
    // The same list {2, 5} is passed as for English, yet 5 comes first in the Chinese text:
    // placeholders pick arguments by number, not by position in the sentence.
    EXPECT_EQ(MessageText(Language::Chinese, MessageId::LasWrappedStepCut, {2, 5}), "数据在折行深度步中结束：5 个值中只有 2 个");
}

// The inner block ends the ScopedLanguage before the checks below it. Those checks need Chinese to
// have been current on entry, so a test that left another language set would make this one fail.
TEST(MessageText, FollowsTheCurrentLanguage)
{
    {
        const ScopedLanguage english(Language::English);
        EXPECT_EQ(MessageText(MessageId::CliError, {"x"}), "error: x");
    }
    EXPECT_EQ(CurrentLanguage(), Language::Chinese) << "a program that chooses nothing speaks Chinese";
    EXPECT_EQ(MessageText(MessageId::CliError, {"x"}), "错误：x");
}

TEST(SubstituteArguments, ReplacesOnlyPlaceholdersThatHaveAnArgument)
{
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{1} and {1}", "a and a"},
        {"{2}{1}", "ba"},
        {"{3} stays", "{3} stays"},        // no third argument: the fault shows
        {"{0} {x} {} {1", "{0} {x} {} {1"}, // not placeholders
        {"end {", "end {"},
        {"{1}", "a"},
    };
    // With the arguments "a" and "b", "{2}{1}" becomes "ba", and "{3}" has nothing to stand for
    // and is left in the text.
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteArguments(c.pattern, {"a", "b"}), c.expected) << c.pattern;
    // An argument that looks like a placeholder is text, not replaced again.
    EXPECT_EQ(SubstituteArguments("{1} {2}", {"{2}", "b"}), "{2} b");
    EXPECT_EQ(SubstituteArguments("{1}", {-3}), "-3");
}

} // namespace
