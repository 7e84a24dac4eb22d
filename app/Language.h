#pragma once
// Qt's own texts (buttons, file and colour dialogs) in the language of our messages.
#include "host/text/Language.h"

#include <memory>

class QCoreApplication;
class QTranslator;

// Installs Qt's translations for the language into the application; null when there are
// none to install (English) or they cannot be found. Keep the result alive.
std::unique_ptr<QTranslator> InstallQtTranslations(QCoreApplication& application, host::Language language);
