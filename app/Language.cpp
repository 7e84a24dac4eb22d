/*
 * Loads Qt's Chinese texts from the library's own translations folder and installs them for the
 * whole application.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace host;

std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, Language language)
{
    if (language != Language::Chinese)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    // The application does not take ownership, and a destroyed translator removes itself, so the
    // returned pointer decides how long the texts last.
    application.installTranslator(translator.get());
    return translator;
}
