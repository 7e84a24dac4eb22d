// curvestd-gui [PROJECT] [--screenshot DIR] [--lang zh|en]: the desktop application. Without PROJECT it
// opens the folder opened last. --screenshot renders the window and the method dialogs
// into PNG files on the offscreen platform and exits.
#include <cstring>
#include <iostream>

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QTranslator>

#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Screenshots.h"
#include "host/ProcessDialog.h"
#include "host/qt/QtProgressWindow.h"
#include "host/qt/QtToolkit.h"
#include "host/text/Messages.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/WellData.h"
#include "resources/Module.h"

using namespace host;

namespace {

constexpr const char* kScreenshotOption = "--screenshot";

// Reads argv by hand, because the parser below needs the application, whose constructor already
// loads the platform.
bool AsksForScreenshots(int argc, char** argv)
{
    // 13 is the length of "--screenshot=", so "--screenshot=out" matches and "--screenshots" does
    // not.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kScreenshotOption) == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Screenshots need no display; the platform is chosen before the application starts.
    if (AsksForScreenshots(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Both names must be set before the QSettings below is built, since it takes its storage place
    // from them.
    QApplication::setOrganizationName(QStringLiteral("curvestd"));
    QApplication::setApplicationName(QStringLiteral("curvestd-gui"));
    QApplication::setFont(CjkApplicationFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("曲线标准化: standardizes a well-log curve across a field."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project folder to open."), QStringLiteral("[PROJECT]"));
    const QCommandLineOption screenshots(QStringLiteral("screenshot"),
                                         QStringLiteral("Save screenshots of the window and the dialogs into DIR and exit."),
                                         QStringLiteral("DIR"));
    parser.addOption(screenshots);
    const QCommandLineOption language(QStringLiteral("lang"),
                                      QStringLiteral("Language of the messages and of Qt's own texts: zh (default) or en; "
                                                     "an English LANG picks en too."),
                                      QStringLiteral("LANG"));
    parser.addOption(language);
    // process() ends the program itself on --help or an unknown option, so the module is not
    // started in those cases.
    parser.process(application);
    SetCurrentLanguage(ChooseLanguage(parser.value(language).toStdString(), MessageLocale()));
    // Needs the language set just above. The pointer is held to the end of main because a
    // destroyed QTranslator takes its texts away from the application.
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations(application, CurrentLanguage());

    CResourceChain resources;
    StartCurveStdModule(resources);
    CQtToolkit toolkit(resources);
    CQtProgressWindow progress;
    // Declared after progress and so destroyed before it, which keeps the pointer it was given
    // valid for its whole life.
    ScopedProcessDialog installed(&progress);
    QSettings settings;
    const bool screenshotRun = parser.isSet(screenshots);
    // A screenshot run leaves the remembered folder alone.
    CMainWindow window(toolkit, screenshotRun ? nullptr : &settings);

    // value(0) gives an empty string when no folder was named, and the remembered one is then
    // tried, in a screenshot run too.
    QString project = parser.positionalArguments().value(0);
    if (project.isEmpty())
        project = RememberedProject(settings);
    // False both without a project and when opening fails. Only a screenshot run treats that as an
    // error; otherwise the window is shown all the same.
    const bool opened = !project.isEmpty() && window.OpenProject(project);

    int status = 0;
    if (screenshotRun) {
        QString error;
        if (!opened || !SaveScreenshots(window, parser.value(screenshots), error)) {
            // SaveScreenshots is not called unless a project is open, so error has a text to give
            // only when opened is true.
            std::cerr << "curvestd-gui: " << (opened ? error.toStdString() : MessageText(MessageId::AppNoProjectToShow))
                      << '\n';
            status = 1;
        }
    } else {
        window.show();
        status = application.exec();
    }
    // Both kinds of run come through here. The window and the toolkit are destroyed after the
    // return, so their destructors run once the store is uninstalled and the module stopped, and
    // must not rely on either.
    CWellDataManager::Install(nullptr);
    StopCurveStdModule(resources);
    return status;
}
