// The desktop application on a large field: a generated field of 10 000 wells (1 000
// samples a well) opened in the host window on Qt's offscreen platform, timed to the filled
// well list, with the process's peak memory after it; then a first 分析 over all wells in
// the histogram dialog (the first well the key well, every other one corrected), timed
// with the pass that first reads the logs, and the peak memory after it.
// usage: bench_desktop_open [--wells N] [--samples N] [--keep]
#include "app/MainWindow.h"
#include "app/MethodDialogs.h"
#include "demo/FieldGenerator.h"
#include "host/TextConvert.h"
#include "host/ProcessDialog.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogDriver.h"
#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtProgressWindow.h"
#include "host/qt/QtToolkit.h"
#include "host/ui/Dialog.h"
#include "host/ui/Controls.h"
#include "host/ui/ResourceChain.h"
#include "resources/ResourceIds.h"
#include "resources/Module.h"

#include <QApplication>
#include <QSettings>
#include <QTreeWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace host;

namespace fs = std::filesystem;

namespace {

struct Options {
    int wells = 10000;
    int samples = 1000;
    bool keep = false;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--wells" && i + 1 < argc)
            options.wells = std::atoi(argv[++i]);
        else if (argument == "--samples" && i + 1 < argc)
            options.samples = std::atoi(argv[++i]);
        else if (argument == "--keep")
            options.keep = true;
    }
    return options;
}

double PeakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The histogram dialog over the open field: grade 一级, the first well's 标准层, the first
// well the key well, every other well corrected (the pass that first reads the logs), then
// 分析. The seconds from the dialog's opening to the filled table; false when a step cannot
// be taken or no correction was filled.
bool FirstAnalysis(CMainWindow& window, double& seconds, int& filled)
{
    using namespace ResourceId;
    constexpr int kResultColumn = 7;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CDialog> dialog = MakeMethodDialog(Method::Histogram, window.HostWindow());
    if (!dialog->Create())
        return false;
    auto& screen = dynamic_cast<CQtDialogWindow&>(*dialog->Window());
    screen.Widget().show();
    QCoreApplication::processEvents();
    CQtDialogDriver user(screen);
    const bool done = user.SelectEntry(kComboLayerGrade, "一级") && user.EditCell(kGridWell, 1, 4, "标准层") &&
                      user.ToggleCheckCell(kGridWell, 1, 2) && user.ClickHeader(kGridWell, 3) &&
                      user.Click(kButtonAnalyse);
    QCoreApplication::processEvents();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    IGridCtrl& grid = *dialog->Grid(kGridWell);
    filled = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        filled += grid.GetItemText(row, kResultColumn).empty() ? 0 : 1;
    return done && filled > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const fs::path scratch = fs::temp_directory_path() / ("curvestd-bench-desktop-" + std::to_string(::getpid()));
    const fs::path field = scratch / "field";
    fs::create_directories(scratch);
    std::printf("generating %d wells x %d samples in %s ...\n", options.wells, options.samples, field.c_str());
    demo::FieldOptions made;
    made.wells = options.wells;
    made.samples = options.samples;
    std::string error;
    if (!demo::GenerateField(field, made, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double beforeOpen = PeakMegabytes();

    CResourceChain resources;
    StartCurveStdModule(resources);
    CQtToolkit toolkit(resources);
    CQtProgressWindow progress;
    const ScopedProcessDialog installed(&progress);
    QSettings settings(FromUtf8((scratch / "settings.ini").string()), QSettings::IniFormat);
    CMainWindow window(toolkit, &settings);
    const auto start = std::chrono::steady_clock::now();
    const bool opened = window.OpenProject(FromUtf8(field.string()));
    QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int listed = window.WellList().topLevelItemCount();
    const double afterOpen = PeakMegabytes();
    double analysed = 0.0;
    int filled = 0;
    const bool analysedAll = opened && FirstAnalysis(window, analysed, filled);

    std::printf("\n%d wells x %d samples, opened in the host window (offscreen)\n", options.wells, options.samples);
    std::printf("%-46s %10s  %s\n", "", "figure", "target");
    std::printf("%-46s %10.2f  %s\n", "seconds to the filled well list", seconds, "<= 2");
    std::printf("%-46s %10.0f  %s\n", "peak memory after opening (MB, whole process)", afterOpen, "<= 2048");
    std::printf("%-46s %10.0f\n", "  of which before the window (MB, generating)", beforeOpen);
    std::printf("%-46s %10d\n", "wells listed", listed);
    std::printf("%-46s %10.2f\n", "seconds to a first 分析 over all wells", analysed);
    std::printf("%-46s %10.0f  %s\n", "peak memory after it (MB, whole process)", PeakMegabytes(), "<= 2048");
    std::printf("%-46s %10d\n", "corrections filled", filled);
    if (!options.keep)
        fs::remove_all(scratch);
    return opened && listed == options.wells && analysedAll ? 0 : 1;
}
