/*
 * Picks the message language from an option or locale text and keeps the choice in one
 * process-wide atomic.
 */
#include "host/text/Language.h"

#include <atomic>
#include <cstdlib>

namespace host {

namespace {

std::atomic<Language> current{Language::Chinese};

bool StartsWithEnglish(std::string_view text)
{
    // Only the first two letters count, so "en_US.UTF-8" and "EN" both match.
    return text.size() >= 2 && (text[0] == 'e' || text[0] == 'E') && (text[1] == 'n' || text[1] == 'N');
}

} // namespace

Language ChooseLanguage(std::string_view option, std::string_view locale)
{
    // A given option hides the locale: "zh" under an English locale gives Chinese.
    return StartsWithEnglish(option.empty() ? locale : option) ? Language::English : Language::Chinese;
}

std::string MessageLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset.
        if (value && *value)
            return value;
    }
    return {};
}

Language CurrentLanguage()
{
    return current.load(std::memory_order_relaxed);
}

void SetCurrentLanguage(Language language)
{
    current.store(language, std::memory_order_relaxed);
}

} // namespace host
