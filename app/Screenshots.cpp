/*
 * Drives the real window and dialogs as a user would and saves what they show as PNG files.
 * SaveScreenshots takes the main window first, then for each method creates the dialog, sizes it,
 * runs the scripted analysis and grabs up to three views of that one analysis. Events have to be
 * processed before each grab, as no event loop runs in between to lay out and paint the widgets.
 * The first picture that fails ends the run with its reason.
 */
#include "app/Screenshots.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <QTreeWidget>

#include "app/MainWindow.h"
#include "app/WellTrackView.h"
#include "host/qt/QtDialogDriver.h"
#include "host/qt/QtDialogWindow.h"
#include "host/text/Messages.h"
#include "host/ui/Dialog.h"
#include "host/ui/DialogLayout.h"
#include "resources/ResourceIds.h"

using namespace host;

namespace {

using namespace ResourceId;

constexpr const char* kLayerGrade = "一级";
constexpr const char* kStandardLayer = "标准层";

// The layer column: 4 in the histogram and mean-variance tables, 2 in the trend table.
int LayerColumnOf(Method method)
{
    return method == Method::TrendSurface ? 2 : 4;
}

void SettleEvents()
{
    // Handling one event may post others, such as a layout followed by a paint, so several passes
    // are made; the fixed number keeps this from running forever.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Shows the widget and lets events run until its window is on screen.
void ShowAndWait(QWidget& widget)
{
    constexpr int kTimeoutMs = 5000;
    widget.show();
    QElapsedTimer clock;
    clock.start();
    // windowHandle() may be null until the widget has a native window. After five seconds the wait
    // simply ends and the caller goes on, so a window that is never exposed does not hang the run.
    while (!(widget.windowHandle() != nullptr && widget.windowHandle()->isExposed()) && clock.elapsed() < kTimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    SettleEvents();
}

bool Save(QWidget& widget, const QString& path, QString& error)
{
    // grab() renders the widget itself, not the screen, so windows lying over it do not get into
    // the picture.
    if (widget.grab().save(path, "PNG"))
        return true;
    error = QString::fromStdString(MessageText(MessageId::AppCannotWrite, {path.toStdString()}));
    return false;
}

// The row the track shows: a corrected well in every scripted analysis.
constexpr int kTrackRow = 3;

bool SelectTrackView(CQtDialogWindow& window)
{
    auto* grid = dynamic_cast<IGridCtrl*>(window.FindControl(kGridWell));
    // Row index 3 needs at least four rows. False only means that this view is left out; it is not
    // an error for the caller.
    if (grid == nullptr || grid->GetRowCount() <= kTrackRow)
        return false;
    // The row is selected before the view is switched, so the track opens on that well.
    grid->SetSelectedRow(kTrackRow);
    return CQtDialogDriver(window).Click(kRadioViewTrack);
}

} // namespace

void RunScriptedAnalysis(Method method, CQtDialogWindow& window)
{
    CQtDialogDriver user(window);
    // The grade is chosen before the layer list is read below, so the list is the one in force
    // after that choice.
    user.SelectEntry(kComboLayerGrade, kLayerGrade);
    const int layer = LayerColumnOf(method);
    auto* grid = dynamic_cast<IGridCtrl*>(window.FindControl(kGridWell));
    const auto strata = grid != nullptr ? grid->GetColumnList(layer) : std::vector<std::string>{};
    if (!strata.empty()) {
        // Without 标准层 in the list the first layer is taken, so the script also works on other
        // projects; an empty list leaves the cell alone.
        const bool hasStandard = std::find(strata.begin(), strata.end(), kStandardLayer) != strata.end();
        user.EditCell(kGridWell, 1, layer, hasStandard ? kStandardLayer : strata.front());
    }
    // Rows 1 and 2 are ticked as key wells before the click on the header of column 3, which sees
    // to the corrected ones. The trend surface method has no such step.
    if (method != Method::TrendSurface) {
        user.ToggleCheckCell(kGridWell, 1, 2);
        user.ToggleCheckCell(kGridWell, 2, 2);
        user.ClickHeader(kGridWell, 3);
    }
    user.Click(kButtonAnalyse);
}

bool SaveScreenshots(CMainWindow& window, const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QString::fromStdString(MessageText(MessageId::AppCannotCreate, {folder.toStdString()}));
        return false;
    }
    const QDir target(folder);
    // Set before the window is shown, because the track follows the current row; a project without
    // wells is pictured with nothing selected.
    if (QTreeWidgetItem* first = window.WellList().topLevelItem(0)) {
        first->setExpanded(true);
        window.WellList().setCurrentItem(first);
    }
    ShowAndWait(window);
    if (!Save(window, target.filePath(QStringLiteral("main-window.png")), error) ||
        !Save(window.WellTrack(), target.filePath(QStringLiteral("main-window-track.png")), error))
        return false;

    for (const MethodEntry& entry : Methods()) {
        std::unique_ptr<CDialog> dialog = MakeMethodDialog(entry.method, window.HostWindow());
        // A failed Create and a window that is not a Qt one both end as null and give the same
        // error.
        auto* open = dialog->Create() ? dynamic_cast<CQtDialogWindow*>(dialog->Window()) : nullptr;
        if (open == nullptr) {
            error = QString::fromStdString(MessageText(MessageId::AppCannotOpenDialog, {std::string(entry.menuText)}));
            return false;
        }
        ShowAndWait(open->Widget());
        // The template's size, or the screen's free area where that is smaller: the dialog
        // as a user of that screen sees it.
        const CSize size = CDialogLayout(open->Template(), open->BaseUnits()).TemplateSize();
        QSize shown(size.cx, size.cy);
        // Each dimension is limited on its own: a 1200 x 900 template on a free area of 1366 x 728
        // becomes 1200 x 688. The 16 and 40 pixels leave room for the frame, which resize() does
        // not count.
        if (const QScreen* screen = open->Widget().screen())
            shown = shown.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
        open->Widget().resize(shown);
        SettleEvents();
        RunScriptedAnalysis(entry.method, *open);
        open->PaintNow();
        SettleEvents();
        const QString stem = QString::fromLatin1(entry.fileStem);
        // Once false, the remaining views are skipped. A view the dialog does not offer leaves it
        // true, so a missing radio button is no failure.
        bool saved = Save(open->Widget(), target.filePath(stem + QStringLiteral(".png")), error);
        // The same analysis seen after correction (the trend map's residuals too), where the
        // dialog offers the view.
        if (saved && CQtDialogDriver(*open).Click(kRadioAfterCorrection)) {
            open->PaintNow();
            SettleEvents();
            saved = Save(open->Widget(), target.filePath(stem + QStringLiteral("-after.png")), error);
        }
        // The log track of the third row's well (a corrected one), from the same analysis.
        if (saved && SelectTrackView(*open)) {
            open->PaintNow();
            SettleEvents();
            saved = Save(open->Widget(), target.filePath(stem + QStringLiteral("-track.png")), error);
        }
        // Closed before the result is looked at, so a failed save does not leave the dialog open.
        dialog->EndDialog(kIdCancel);
        if (!saved)
            return false;
    }
    return true;
}
