/*
 * Builds the main window around the one installed well store and carries out what its menus ask.
 * OpenProject replaces the store, and ShowProject then fills the tree, track, warning panel and
 * status line from it. Work that may write into the project takes the project lock, reads the
 * project again if its files changed on disk, does its work and refreshes the window. A background
 * check posts its warnings back to the window's thread, where they join the store's list. Since a
 * reopening replaces the store, pointers to it or to tree rows must not be kept across one.
 */
#include "app/MainWindow.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/HelpTexts.h"
#include "app/RunsView.h"
#include "app/WellListView.h"
#include "app/WellTrackView.h"
#include "app/WorkerSetting.h"
#include "host/qt/QtChoiceStore.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtMessageBox.h"
#include "host/ui/Dialog.h"
#include "host/wells/LasLogStorage.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"
#include "host/runs/CurveManager.h"
#include "host/runs/RunUndo.h"
#include "host/wells/ProjectLock.h"

using namespace host;

namespace {

constexpr const char* kLastProjectKey = "project/lastFolder";

} // namespace

// Gives an empty string when no project was ever opened with these settings.
QString RememberedProject(const QSettings& settings)
{
    return settings.value(QString::fromLatin1(kLastProjectKey)).toString();
}

CMainWindow::CMainWindow(CToolkit& toolkit, QSettings* settings)
    : host_(toolkit, *this), settings_(settings), wells_(new QTreeWidget), filter_(new QLineEdit),
      warnings_(new QListWidget), track_(new CWellTrackView)
{
    openFolder_ = [this](const QString& folder) { host_.Toolkit()->ShellOpen(ToUtf8(folder)); };
    wells_->setAlternatingRowColors(true);
    wells_->setUniformRowHeights(true);
    // Pick labels are longer than well names.
    connect(wells_, &QTreeWidget::itemExpanded, this, [this] { wells_->resizeColumnToContents(kWellColumnName); });
    // Several wells can be selected at once; SelectedWells turns the selection into the scope of
    // the curve actions.
    wells_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    wells_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(wells_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position is in the viewport's coordinates, hence the mapping through the viewport.
        // The temporary menu lives until exec returns, because the whole statement has to end
        // first.
        if (QTreeWidgetItem* item = wells_->itemAt(at))
            WellMenu(*item)->exec(wells_->viewport()->mapToGlobal(at));
    });
    filter_->setPlaceholderText(QStringLiteral("筛选井名"));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, this, [this] { ApplyWellFilter(); });
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(filter_);
    column->addWidget(wells_);
    setCentralWidget(centre);
    auto* panel = new QDockWidget(QStringLiteral("工区警告"), this);
    panel->setObjectName(QStringLiteral("warnings"));
    // Movable only: without the closable and floatable features the panel cannot be closed or
    // detached by the user.
    panel->setFeatures(QDockWidget::DockWidgetMovable);
    panel->setWidget(warnings_);
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    resizeDocks({panel}, {150}, Qt::Vertical);
    auto* trackPanel = new QDockWidget(QStringLiteral("测井道"), this);
    trackPanel->setObjectName(QStringLiteral("track"));
    trackPanel->setFeatures(QDockWidget::DockWidgetMovable);
    trackPanel->setWidget(track_);
    addDockWidget(Qt::RightDockWidgetArea, trackPanel);
    resizeDocks({trackPanel}, {260}, Qt::Horizontal);
    connect(wells_, &QTreeWidget::currentItemChanged, this, [this] { ShowCurrentWellTrack(); });
    // Set before a project can be opened from this window, since opening one starts the data check
    // on the worker pool.
    if (settings_ != nullptr)
        UseWorkerCount(nullptr, RememberedWorkerCount(*settings_));
    // The menus come first because ShowProject enables or disables the actions that BuildMenus
    // creates.
    BuildMenus();
    ShowProject();
    OpenWithinScreen();
}

void CMainWindow::OpenWithinScreen()
{
    // Room for the window manager's frame, which is not known before the window shows.
    const QSize frame(16, 40);
    QSize size(1200, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // With 1366 × 728 available, the limit is 1350 × 688, so the window becomes 1200 × 688. It
        // is then placed 75 to the right of the area's left edge and at its top, which leaves the
        // frame its 16 and 40. Without a screen the size stays 1200 × 760 and no position is set.
        size = size.boundedTo(available.size() - frame);
        move(available.topLeft() + QPoint((available.width() - size.width() - frame.width()) / 2,
                                          (available.height() - size.height() - frame.height()) / 2));
    }
    resize(size);
}

CMainWindow::~CMainWindow()
{
    // Joined before anything else goes, because the delivery uses this window. A call already
    // queued for the window is dropped when the QObject is destroyed.
    dataCheck_.Stop();
    // The toolkit may outlive this window and must not keep a pointer to its choice store. A store
    // that someone else has set since is left in place.
    if (host_.Toolkit()->ChoiceStore() == choices_.get())
        host_.Toolkit()->SetChoiceStore(nullptr);
}

void CMainWindow::BuildMenus()
{
    QMenu* project = menuBar()->addMenu(QStringLiteral("工区(&F)"));
    QAction* open = project->addAction(QStringLiteral("打开工区(&O)..."), this, [this] { ChooseProject(); });
    open->setShortcut(QKeySequence::Open);
    project->addSeparator();
    project->addAction(QStringLiteral("并行线程数(&J)..."), this, [this] { AskWorkerCount(this, settings_); });
    project->addSeparator();
    QAction* quit = project->addAction(QStringLiteral("退出(&X)"), this, [this] { close(); });
    quit->setShortcut(QKeySequence::Quit);

    QToolBar* tools = addToolBar(QStringLiteral("工具"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->addAction(open);
    tools->addSeparator();

    QMenu* methods = menuBar()->addMenu(QStringLiteral("曲线标准化(&S)"));
    int number = 1;
    for (const MethodEntry& entry : Methods()) {
        QAction* action = methods->addAction(FromUtf8(entry.menuText), this, [this, method = entry.method] {
            RunMethod(method);
        });
        // Ctrl+1 .. Ctrl+4 in the menu's order.
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number++)));
        tools->addAction(action);
        // Indexed by the method's enum value, not by its place in the menu; MethodAction looks it
        // up the same way.
        methodActions_[static_cast<std::size_t>(entry.method)] = action;
    }

    QMenu* runs = menuBar()->addMenu(QStringLiteral("运行记录(&R)"));
    runsAction_ = runs->addAction(QStringLiteral("运行记录..."), this, [this] { ShowRuns(); });
    undoAction_ = runs->addAction(QStringLiteral("撤销上次操作"), this, [this] { UndoLastRun(); });
    BuildHelpMenu();
}

// A selected child row counts as its parent well, and each well is named once: two selected curves
// of one well give one name. The names follow the order in which the tree returns its selection.
std::vector<std::string> CMainWindow::SelectedWells() const
{
    std::vector<std::string> wells;
    for (const QTreeWidgetItem* item : wells_->selectedItems()) {
        const QTreeWidgetItem* well = item->parent() != nullptr ? item->parent() : item;
        const std::string name = ToUtf8(well->text(kWellColumnName));
        if (std::find(wells.begin(), wells.end(), name) == wells.end())
            wells.push_back(name);
    }
    return wells;
}

void CMainWindow::AddCurveActions(QMenu& menu, const QTreeWidgetItem& item)
{
    // Only curve rows get these actions, and only with a project folder, since the change is made
    // to the project's files.
    if (!item.data(kWellColumnName, kCurveItemRole).toBool() || folder_.isEmpty())
        return;
    const std::string curve = ToUtf8(item.text(kWellColumnName));
    std::vector<std::string> wells = SelectedWells();
    // A right click on a well outside the selection is about that well alone.
    const std::string clicked = ToUtf8((item.parent() != nullptr ? item.parent() : &item)->text(kWellColumnName));
    if (!wells.empty() && std::find(wells.begin(), wells.end(), clicked) == wells.end())
        wells = {clicked};
    // An empty list stands for all wells and is passed on empty. One name gives that well's name
    // in the text, and three names give only the count, 3.
    const QString scope = wells.empty()       ? QStringLiteral("所有井")
                          : wells.size() == 1 ? QStringLiteral("井 %1").arg(FromUtf8(wells.front()))
                                              : QStringLiteral("所选 %1 口井").arg(wells.size());
    menu.addSeparator();
    // The lambda copies the curve, the wells and the scope text, because it runs after this
    // function has returned. What the question names is therefore exactly what gets changed.
    menu.addAction(QStringLiteral("在%1中删除曲线 %2").arg(scope, FromUtf8(curve)), this, [=, this] {
        if (QMessageBox::question(this, FromUtf8(host_.Toolkit()->ApplicationName()),
                                  QStringLiteral("在%1中删除曲线 %2？可用“撤销上次操作”恢复。").arg(scope, FromUtf8(curve))) ==
            QMessageBox::Yes)
            RemoveCurve(curve, wells);
    });
    menu.addAction(QStringLiteral("在%1中重命名曲线 %2...").arg(scope, FromUtf8(curve)), this, [=, this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("重命名曲线"), QStringLiteral("新名称："),
                                                   QLineEdit::Normal, FromUtf8(curve), &ok);
        // Cancelling, or a name of blanks only, leaves the curve as it is; spaces around a name
        // are cut off.
        if (ok && !name.trimmed().isEmpty())
            RenameCurve(curve, ToUtf8(name.trimmed()), wells);
    });
}

void CMainWindow::RemoveCurve(const std::string& name, const std::vector<std::string>& wells)
{
    // The first value tells a renaming from a removal, so a removal leaves the new name empty.
    ChangeCurve({false, name, {}, wells});
}

void CMainWindow::RenameCurve(const std::string& name, const std::string& newName, const std::vector<std::string>& wells)
{
    ChangeCurve({true, name, newName, wells});
}

// Removing and renaming share this path: lock the project, bring the store up to date, change the
// files, report each well, then open the project again.
void CMainWindow::ChangeCurve(const CurveChange& change)
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || folder_.isEmpty())
        return;
    const std::filesystem::path project(ToUtf8(folder_));
    std::string error;
    CurveChangeResult result;
    {
        // Held over both the comparison with the disk and the change, so that another holder of
        // the lock cannot write in between. The block releases it before the result is shown and
        // the project is reopened.
        const std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(project, ProjectLock::kDefaultWait, error);
        if (!lock) {
            ShowError(FromUtf8(error));
            return;
        }
        // Returns without a message of its own, because OpenProject has already shown why the
        // reading failed.
        if (!ReadAgainWhatChanged())
            return;
        // The store is asked for again: the call above may have installed a new one, and the
        // pointer taken at the top would then be stale. The leading colons pick the free function
        // instead of this method.
        result = ::ChangeCurve(*CWellDataManager::Instance(), project, change);
    }
    QStringList lines;
    // A change can succeed in some wells and fail in others, so both lists go into the same
    // message.
    for (const std::string& well : result.changed)
        lines << (change.rename ? QStringLiteral("已重命名：") : QStringLiteral("已删除：")) + FromUtf8(well);
    for (const std::string& failure : result.failures)
        lines << QStringLiteral("未完成：") + FromUtf8(failure);
    if (!result.error.empty())
        lines << FromUtf8(result.error);
    if (result.status == CurveChangeResult::Status::Done)
        ShowMessage(this, QMessageBox::Information, FromUtf8(host_.Toolkit()->ApplicationName()), lines.join(QLatin1Char('\n')));
    else
        ShowError(lines.join(QLatin1Char('\n')));
    // A bad request is the one status that skips the reopening. After every other one, an
    // incomplete change included, the store is read afresh.
    if (result.status != CurveChangeResult::Status::BadRequest)
        OpenProject(folder_); // the files changed under the store
}

void CMainWindow::ShowRuns()
{
    if (!folder_.isEmpty())
        ShowRunRecord(*this, std::filesystem::path(ToUtf8(folder_)));
}

void CMainWindow::UndoLastRun()
{
    if (folder_.isEmpty())
        return;
    const std::filesystem::path project(ToUtf8(folder_));
    std::string error;
    {
        // Closed while the files go back: the store would hold what they were.
        const std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(project, ProjectLock::kDefaultWait, error);
        if (!lock) {
            ShowError(FromUtf8(error));
            return;
        }
        UndoReport report;
        const bool done = UndoRun(project, std::nullopt, report, error);
        const QString summary = UndoSummary(report, done, error);
        // An undo that left files alone is shown as a warning even though it was done, so that the
        // reader notices those files.
        if (done && report.leftAlone.empty())
            ShowMessage(this, QMessageBox::Information, FromUtf8(host_.Toolkit()->ApplicationName()), summary);
        else
            ShowError(summary);
    }
    // Reached after a failed undo as well, so the store is read from whatever the files hold now.
    // Only a lock that could not be had returns earlier.
    OpenProject(folder_);
}

void CMainWindow::BuildHelpMenu()
{
    help_ = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    QAction* howTo = help_->addAction(QStringLiteral("使用说明(&U)"), this, [this] { ShowHowTo(); });
    howTo->setShortcut(QKeySequence::HelpContents);
    help_->addSeparator();
    help_->addAction(QStringLiteral("关于(&A)"), this, [this] { ShowAbout(); });
}

void CMainWindow::ShowAbout()
{
    QMessageBox::about(this, QStringLiteral("关于 %1").arg(FromUtf8(host_.Toolkit()->ApplicationName())), AboutText());
}

void CMainWindow::ShowHowTo()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("使用说明"), HowToText(), QMessageBox::Ok, this);
    // Set outright, because the default format guesses from the content whether a text is rich.
    box.setTextFormat(Qt::RichText);
    box.exec();
}

// Follows the tree's current row, not its selection. A curve row shows its well with that curve
// named; a row without the curve role passes an empty curve name.
void CMainWindow::ShowCurrentWellTrack()
{
    CWellDataManager* store = CWellDataManager::Instance();
    const QTreeWidgetItem* item = wells_->currentItem();
    if (store == nullptr || item == nullptr) {
        track_->Clear();
        return;
    }
    const QTreeWidgetItem* well = item->parent() != nullptr ? item->parent() : item;
    const QString curve = item->data(kWellColumnName, kCurveItemRole).toBool() ? item->text(kWellColumnName) : QString();
    track_->ShowWell(*store, well->text(kWellColumnName), curve);
}

// Matches any part of a well's name, whatever the case: "w-1" keeps both W-1 and W-10. A blank
// filter shows every well. Rows are only hidden, so clearing the text brings them back without
// reading the project.
void CMainWindow::ApplyWellFilter()
{
    const QString text = filter_->text().trimmed();
    for (int i = 0; i < wells_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* well = wells_->topLevelItem(i);
        well->setHidden(!text.isEmpty() && !well->text(kWellColumnName).contains(text, Qt::CaseInsensitive));
    }
}

// Accepts a row at any depth. The result is empty without a store, a log, LAS storage or a path,
// and WellMenu then disables the folder action.
QString CMainWindow::WellFile(const QTreeWidgetItem& item) const
{
    const QTreeWidgetItem* well = &item;
    while (well->parent() != nullptr)
        well = well->parent();
    CWellDataManager* store = CWellDataManager::Instance();
    CWellLog* log = store != nullptr ? store->GetWellLog(ToUtf8(well->text(kWellColumnName))) : nullptr;
    const auto* las = log != nullptr ? dynamic_cast<const LasLogStorage*>(log->GetStorage()) : nullptr;
    return las != nullptr && !las->File().empty() ? FromUtf8(las->File().string()) : QString();
}

// The first two actions concern the whole well, so they use its top row, while the curve actions
// get the row that was clicked. The menu holds a pointer to the tree row and must not be used
// after the tree is filled again.
std::unique_ptr<QMenu> CMainWindow::WellMenu(QTreeWidgetItem& item)
{
    QTreeWidgetItem* well = &item;
    while (well->parent() != nullptr)
        well = well->parent();
    auto menu = std::make_unique<QMenu>(this);
    QAction* curves = menu->addAction(QStringLiteral("显示曲线(&C)"), this, [this, well] {
        wells_->expandItem(well);
        // Making the first child current also updates the track, through the currentItemChanged
        // signal.
        wells_->setCurrentItem(well->childCount() > 0 ? well->child(0) : well);
        wells_->scrollToItem(well);
    });
    curves->setEnabled(well->childCount() > 0);
    const QString file = WellFile(*well);
    QAction* folder = menu->addAction(QStringLiteral("打开所在文件夹(&F)"), this, [this, file] {
        openFolder_(QFileInfo(file).absolutePath());
    });
    folder->setEnabled(!file.isEmpty());
    AddCurveActions(*menu, item);
    return menu;
}

// Valid only after BuildMenus, and for a method that Methods() lists, since the pointer is
// dereferenced unchecked.
QAction& CMainWindow::MethodAction(Method method)
{
    return *methodActions_[static_cast<std::size_t>(method)];
}

void CMainWindow::ShowError(const QString& text)
{
    ShowMessage(this, QMessageBox::Warning, FromUtf8(host_.Toolkit()->ApplicationName()), text);
}

void CMainWindow::ChooseProject()
{
    // The dialog starts in the open project, or else in the remembered one. Cancelling returns an
    // empty string and changes nothing.
    QString start = folder_;
    if (start.isEmpty() && settings_ != nullptr)
        start = RememberedProject(*settings_);
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("打开工区"), start);
    if (!folder.isEmpty())
        OpenProject(folder);
}

bool CMainWindow::OpenProject(const QString& folder)
{
    // Opened into a local result first: if that fails, the current store, folder and data check
    // all stay as they were.
    ProjectOpenResult opened = OpenProjectFolder(std::filesystem::path(ToUtf8(folder)));
    if (opened.store == nullptr) {
        ShowError(QStringLiteral("无法打开工区 %1：\n%2").arg(folder, FromUtf8(opened.error)));
        return false;
    }
    // Ends the check of the earlier project before its store is replaced. A delivery it had
    // already queued is refused later by its number.
    dataCheck_.Stop();
    // The panel lists a well that has no log with the file problems: it is one to the reader.
    CWellDataManager& store = *opened.store;
    for (int i = 0; i < store.GetWellPosition()->GetCount(); ++i)
        if (const std::string well = store.GetWellPosition()->GetName(i); store.GetWellLog(well) == nullptr)
            store.Warnings().push_back({"wells.csv", std::nullopt, MessageText(MessageId::WellWithoutLogFile, {well})});
    // The store stays open over many passes: each keeps of a log the curve it reads, so a
    // large field's memory follows the curves in use, not every curve of every well.
    store.SetLetGoUnusedCurves(true);
    // From here on, a caller that took a store pointer before this call must ask Instance() again.
    CWellDataManager::Install(std::move(opened.store));
    folder_ = folder;
    if (settings_ != nullptr) {
        auto choices = std::make_unique<CQtChoiceStore>(*settings_, folder);
        // The toolkit is pointed at the new choice store before the assignment below destroys the
        // old one, so it never holds a dangling pointer.
        host_.Toolkit()->SetChoiceStore(choices.get());
        choices_ = std::move(choices);
    }
    // Absolute, so that the next start finds it from any working folder.
    if (settings_ != nullptr)
        settings_->setValue(QString::fromLatin1(kLastProjectKey), QFileInfo(folder).absoluteFilePath());
    ShowProject();
    StartDataCheck();
    return true;
}

void CMainWindow::StartDataCheck()
{
    checkedWarnings_.reset();
    dataChecked_ = false;
    // Each check gets its own number. If check 3 queued its result just before check 4 started, 3
    // no longer equals the member and the result is dropped.
    const int number = ++dataCheckNumber_;
    dataCheck_.Start(*CWellDataManager::Instance(), [this, number](std::vector<ProjectWarning> warnings) {
        // The delivery arrives on the check's thread, while the store and the widgets belong to
        // the window's. The queued call carries the warnings over to it.
        QMetaObject::invokeMethod(
            this,
            [this, number, warnings = std::move(warnings)]() mutable {
                if (number != dataCheckNumber_)
                    return;
                checkedWarnings_ = std::move(warnings);
                // A dialog may be reading the store: the list waits for it to close.
                if (QApplication::activeModalWidget() == nullptr)
                    ListCheckedWarnings();
            },
            Qt::QueuedConnection);
    });
}

// The warnings a read of the logs gives that the store does not list yet.
void CMainWindow::ListCheckedWarnings()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (!checkedWarnings_ || store == nullptr)
        return;
    bool added = false;
    // AddWarningOnce stands left of the "or" on purpose: the other way round, the first warning
    // added would keep all later ones from being tried.
    for (ProjectWarning& warning : *checkedWarnings_)
        added = store->AddWarningOnce(std::move(warning)) || added;
    // Emptied so that a second call does nothing; ShowProject calls this on every refresh.
    checkedWarnings_.reset();
    dataChecked_ = true;
    if (added) {
        ShowWarnings(*warnings_, *store);
        ShowStatus();
    }
}

// Runs a method's dialog with the project locked from before the comparison with the disk until
// the window has been refreshed.
void CMainWindow::RunMethod(Method method)
{
    if (CWellDataManager::Instance() == nullptr)
        return;
    // A dialog may write into the project: it holds it as a command-line run that writes does.
    std::unique_ptr<ProjectLock> lock;
    // The lock is declared outside this block so that it lasts while the dialog is open. A store
    // without a folder has nothing to lock.
    if (!folder_.isEmpty()) {
        std::string error;
        lock = ProjectLock::Acquire(std::filesystem::path(ToUtf8(folder_)), ProjectLock::kDefaultWait, error);
        if (!lock) {
            ShowError(FromUtf8(error));
            return;
        }
        if (!ReadAgainWhatChanged())
            return;
    }
    std::unique_ptr<CDialog> dialog = MakeMethodDialog(method, host_);
    // Only a missing dialog or a negative result counts as a failure to open; any other result
    // passes without a message.
    if (dialog == nullptr || dialog->DoModal() < 0)
        ShowError(QStringLiteral("无法打开对话框。"));
    // Refreshes after every outcome, and also lists the check's warnings that arrived while the
    // dialog was open.
    ShowProject();
}

// True means the caller may go on, whether or not anything was read again. False means the
// reopening failed and its error has been shown; the earlier store is then still installed.
bool CMainWindow::ReadAgainWhatChanged()
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr || folder_.isEmpty())
        return true;
    const std::vector<std::string> changed = FilesChangedOnDisk(*store);
    if (changed.empty())
        return true;
    if (!OpenProject(folder_))
        return false;
    // The message gives the full count but at most five names: with seven changed files it says 7,
    // lists the first five and ends with "…".
    constexpr std::size_t kNamed = 5;
    std::string named;
    for (std::size_t i = 0; i < changed.size() && i < kNamed; ++i)
        named += (i == 0 ? "" : "、") + changed[i];
    if (changed.size() > kNamed)
        named += "…";
    // The note has to go into the new store, because the reopening replaced the old one together
    // with its warnings. The panel and the status line were filled before it was added, so both
    // are refreshed.
    CWellDataManager& again = *CWellDataManager::Instance();
    again.Warnings().push_back({"", std::nullopt, MessageText(MessageId::AppProjectChangedOnDisk, {changed.size(), named})});
    ShowWarnings(*warnings_, again);
    ShowStatus();
    return true;
}

void CMainWindow::ShowProject()
{
    CWellDataManager* store = CWellDataManager::Instance();
    const QString application = FromUtf8(host_.Toolkit()->ApplicationName());
    for (QAction* action : methodActions_)
        action->setEnabled(store != nullptr);
    // Runs are recorded and undone in the project's folder, so a store alone is not enough for
    // these two.
    for (QAction* action : {runsAction_, undoAction_})
        action->setEnabled(store != nullptr && !folder_.isEmpty());
    if (store == nullptr) {
        wells_->clear();
        warnings_->clear();
        track_->Clear();
        setWindowTitle(application);
        statusBar()->showMessage(QStringLiteral("未打开工区"));
        return;
    }
    // The well shown before stays shown, with what the project now holds.
    const QString shown = track_->Well();
    // Filling the tree can change the current row and, through the signal, clear the track, which
    // is why the shown well's name is read beforehand.
    ShowWells(*wells_, *store);
    const QList<QTreeWidgetItem*> again = wells_->findItems(shown, Qt::MatchExactly, kWellColumnName);
    // Falls back to the first well when none was shown or the name is gone. In an empty tree this
    // is null, and no row is made current.
    QTreeWidgetItem* current = !shown.isEmpty() && !again.isEmpty() ? again.front() : wells_->topLevelItem(0);
    // Current without being selected: the selection is the scope of the curve actions.
    if (current != nullptr)
        wells_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    // Called directly as well: the signal fires only when the current row changes, but the data
    // behind the same well may be new.
    ShowCurrentWellTrack();
    // The filter text outlives the refilled rows, so it has to be applied to them again.
    ApplyWellFilter();
    // Comes before the panel is filled, so that warnings held back until now appear in it and in
    // the count.
    ListCheckedWarnings();
    ShowWarnings(*warnings_, *store);
    wells_->header()->resizeSections(QHeaderView::ResizeToContents);
    setWindowTitle(QStringLiteral("%1 - %2").arg(application, folder_));
    ShowStatus();
}

// Counts the wells that have a position, so a well without a log file is included. It must be
// called again after warnings are added, since the text is not updated by itself.
void CMainWindow::ShowStatus()
{
    const CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr)
        return;
    statusBar()->showMessage(QStringLiteral("工区 %1 · %2 口井 · %3 条警告")
                                 .arg(folder_)
                                 .arg(store->GetWellPosition()->GetCount())
                                 .arg(store->Warnings().size()));
}
