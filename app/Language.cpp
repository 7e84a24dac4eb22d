#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

UiLanguage ChooseLanguage(const QString& option, const QString& locale)
{
    const QString chosen = option.isEmpty() ? locale : option;
    return chosen.startsWith(QStringLiteral("en"), Qt::CaseInsensitive) ? UiLanguage::English : UiLanguage::Chinese;
}

QString MessageLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, UiLanguage language)
{
    if (language != UiLanguage::Chinese)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    application.installTranslator(translator.get());
    return translator;
}
