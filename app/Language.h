#pragma once
// The language of the desktop application: Chinese unless `--lang en` or an English
// locale (LANG, LC_ALL, LC_MESSAGES) asks for English. Chinese loads Qt's own Chinese
// texts (buttons, file and colour dialogs).
#include <memory>

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

enum class UiLanguage { Chinese, English };

// option: the value of --lang, empty when not given; locale: the first set of LC_ALL,
// LC_MESSAGES and LANG.
UiLanguage ChooseLanguage(const QString& option, const QString& locale);
// The locale variables as the C library reads them: LC_ALL, then LC_MESSAGES, then LANG.
QString MessageLocale();

// Installs Qt's translations for the language into the application; null when there are
// none to install (English) or they cannot be found. Keep the result alive.
std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, UiLanguage language);
