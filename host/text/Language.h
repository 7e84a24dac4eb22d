#pragma once
// The language of our own messages, chosen once at start-up: Chinese unless `--lang en` or
// an English locale asks for English. The library never reads the environment itself, so a
// program that chooses nothing speaks Chinese.
#include <string>
#include <string_view>

namespace host {

enum class Language { Chinese, English };

// option: the value of --lang, empty when not given; locale: what MessageLocale() gives.
Language ChooseLanguage(std::string_view option, std::string_view locale);
// The locale variables as the C library reads them for messages: the first set of LC_ALL,
// LC_MESSAGES and LANG; empty when none is.
std::string MessageLocale();

Language CurrentLanguage();
// Set before any work starts; reads from worker threads see it.
void SetCurrentLanguage(Language language);

// Sets the language for a scope and restores the previous one (tests, one-off tools).
class ScopedLanguage {
public:
    explicit ScopedLanguage(Language language) : previous_(CurrentLanguage()) { SetCurrentLanguage(language); }
    ~ScopedLanguage() { SetCurrentLanguage(previous_); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    Language previous_;
};

} // namespace host
