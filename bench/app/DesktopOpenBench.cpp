// The desktop application on a large field: a generated field of 10 000 wells (1 000
// samples a well) opened in the host window on Qt's offscreen platform, timed to the filled
// well list, with the process's peak memory after it.
// usage: bench_desktop_open [--wells N] [--samples N] [--keep]
#include "app/MainWindow.h"
#include "demo/FieldGenerator.h"
#include "host/TextConvert.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtToolkit.h"
#include "host/ui/ResourceChain.h"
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
    QSettings settings(FromUtf8((scratch / "settings.ini").string()), QSettings::IniFormat);
    CMainWindow window(toolkit, &settings);
    const auto start = std::chrono::steady_clock::now();
    const bool opened = window.OpenProject(FromUtf8(field.string()));
    QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int listed = window.WellList().topLevelItemCount();

    std::printf("\n%d wells x %d samples, opened in the host window (offscreen)\n", options.wells, options.samples);
    std::printf("%-46s %10s  %s\n", "", "figure", "target");
    std::printf("%-46s %10.2f  %s\n", "seconds to the filled well list", seconds, "<= 2");
    std::printf("%-46s %10.0f  %s\n", "peak memory (MB, whole process)", PeakMegabytes(), "<= 2048");
    std::printf("%-46s %10.0f\n", "  of which before the window (MB, generating)", beforeOpen);
    std::printf("%-46s %10d\n", "wells listed", listed);
    if (!options.keep)
        fs::remove_all(scratch);
    return opened && listed == options.wells ? 0 : 1;
}
