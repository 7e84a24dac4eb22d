#include "app/MainWindow.h"

#include <filesystem>

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "app/WellListView.h"
#include "app/WorkerSetting.h"
#include "host/qt/QtControls.h"
#include "host/ui/Dialog.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/ProjectLock.h"

namespace {

constexpr const char* kLastProjectKey = "project/lastFolder";

} // namespace

QString RememberedProject(const QSettings& settings)
{
    return settings.value(QString::fromLatin1(kLastProjectKey)).toString();
}

CMainWindow::CMainWindow(CToolkit& toolkit, QSettings* settings)
    : host_(toolkit, *this), settings_(settings), wells_(new QTreeWidget(this)), warnings_(new QListWidget)
{
    wells_->setAlternatingRowColors(true);
    wells_->setUniformRowHeights(true);
    // Pick labels are longer than well names.
    connect(wells_, &QTreeWidget::itemExpanded, this, [this] { wells_->resizeColumnToContents(kWellColumnName); });
    setCentralWidget(wells_);
    auto* panel = new QDockWidget(QStringLiteral("工区警告"), this);
    panel->setObjectName(QStringLiteral("warnings"));
    panel->setFeatures(QDockWidget::DockWidgetMovable);
    panel->setWidget(warnings_);
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    resizeDocks({panel}, {150}, Qt::Vertical);
    if (settings_ != nullptr)
        UseWorkerCount(nullptr, RememberedWorkerCount(*settings_));
    BuildMenus();
    ShowProject();
    resize(1200, 760);
}

CMainWindow::~CMainWindow() = default;

void CMainWindow::BuildMenus()
{
    QMenu* project = menuBar()->addMenu(QStringLiteral("工区"));
    QAction* open = project->addAction(QStringLiteral("打开工区..."), this, [this] { ChooseProject(); });
    open->setShortcut(QKeySequence::Open);
    project->addSeparator();
    project->addAction(QStringLiteral("并行线程数..."), this, [this] { AskWorkerCount(this, settings_); });
    project->addSeparator();
    project->addAction(QStringLiteral("退出"), this, [this] { close(); });

    QToolBar* tools = addToolBar(QStringLiteral("工具"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->addAction(open);
    tools->addSeparator();

    QMenu* methods = menuBar()->addMenu(QStringLiteral("曲线标准化"));
    for (const MethodEntry& entry : Methods()) {
        QAction* action = methods->addAction(FromUtf8(entry.menuText), this, [this, method = entry.method] {
            RunMethod(method);
        });
        tools->addAction(action);
        methodActions_[static_cast<std::size_t>(entry.method)] = action;
    }
}

QAction& CMainWindow::MethodAction(Method method)
{
    return *methodActions_[static_cast<std::size_t>(method)];
}

void CMainWindow::ShowError(const QString& text)
{
    QMessageBox::warning(this, FromUtf8(host_.Toolkit()->ApplicationName()), text);
}

void CMainWindow::ChooseProject()
{
    QString start = folder_;
    if (start.isEmpty() && settings_ != nullptr)
        start = RememberedProject(*settings_);
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("打开工区"), start);
    if (!folder.isEmpty())
        OpenProject(folder);
}

bool CMainWindow::OpenProject(const QString& folder)
{
    ProjectOpenResult opened = OpenProjectFolder(std::filesystem::path(ToUtf8(folder)));
    if (opened.store == nullptr) {
        ShowError(QStringLiteral("无法打开工区 %1：\n%2").arg(folder, FromUtf8(opened.error)));
        return false;
    }
    CWellDataManager::Install(std::move(opened.store));
    folder_ = folder;
    // Absolute, so that the next start finds it from any working folder.
    if (settings_ != nullptr)
        settings_->setValue(QString::fromLatin1(kLastProjectKey), QFileInfo(folder).absoluteFilePath());
    ShowProject();
    return true;
}

void CMainWindow::RunMethod(Method method)
{
    if (CWellDataManager::Instance() == nullptr)
        return;
    // A dialog may write into the project: it holds it as a command-line run that writes does.
    std::unique_ptr<ProjectLock> lock;
    if (!folder_.isEmpty()) {
        std::string error;
        lock = ProjectLock::Acquire(std::filesystem::path(ToUtf8(folder_)), ProjectLock::kDefaultWait, error);
        if (!lock) {
            ShowError(FromUtf8(error));
            return;
        }
    }
    std::unique_ptr<CDialog> dialog = MakeMethodDialog(method, host_);
    if (dialog == nullptr || dialog->DoModal() < 0)
        ShowError(QStringLiteral("无法打开对话框。"));
    ShowProject();
}

void CMainWindow::ShowProject()
{
    CWellDataManager* store = CWellDataManager::Instance();
    const QString application = FromUtf8(host_.Toolkit()->ApplicationName());
    for (QAction* action : methodActions_)
        action->setEnabled(store != nullptr);
    if (store == nullptr) {
        wells_->clear();
        warnings_->clear();
        setWindowTitle(application);
        statusBar()->showMessage(QStringLiteral("未打开工区"));
        return;
    }
    ShowWells(*wells_, *store);
    ShowWarnings(*warnings_, *store);
    wells_->header()->resizeSections(QHeaderView::ResizeToContents);
    setWindowTitle(QStringLiteral("%1 - %2").arg(application, folder_));
    statusBar()->showMessage(QStringLiteral("工区 %1 · %2 口井 · %3 条警告")
                                 .arg(folder_)
                                 .arg(store->GetWellPosition()->GetCount())
                                 .arg(store->Warnings().size()));
}
