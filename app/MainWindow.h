#pragma once
// The host window: 打开工区 opens a project folder (the last one is remembered), the well
// list shows its wells, a panel lists what was wrong in its files, and the menu 曲线标准化
// opens each method's modal dialog over the open project. The well list is shown again
// after a dialog closes, so that written curves appear. Beside the list, the log track of
// the well selected in it (its curve row picks the curve).
#include <array>
#include <string>
#include <vector>
#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QString>

#include "app/LogDataCheck.h"
#include "app/MethodDialogs.h"
#include "host/qt/QtToolkit.h"

class CWellTrackView;
class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QTreeWidgetItem;
class QSettings;
class QTreeWidget;
namespace host {
struct CurveChange;
class CQtChoiceStore;
} // namespace host

// The folder opened last, empty when none was.
QString RememberedProject(const QSettings& settings);

class CMainWindow final : public QMainWindow {
public:
    // settings: where the last project folder is remembered; null remembers nothing.
    CMainWindow(host::CToolkit& toolkit, QSettings* settings);
    ~CMainWindow() override;

    // Makes the folder the open project; false, after telling the user why, when it
    // cannot be read. The project open before stays open then.
    bool OpenProject(const QString& folder);
    // Runs the method's dialog modally over the open project, holding the project lock
    // (told to the user, and no dialog, when another program keeps it).
    void RunMethod(Method method);
    // Another program may have written the project since it was read (a command-line run):
    // with the lock taken, what changed is read again and 工区警告 says so. False when the
    // project could not be read again.
    bool ReadAgainWhatChanged();
    // Shows the open project's wells and warnings again.
    void ShowProject();
    // 运行记录: the project's runs, newest first.
    void ShowRuns();
    // 撤销上次操作: puts back the files of the last run not undone (a standardization, a
    // curve's removal or renaming), under the project
    // lock, tells the user what was put back and left alone, and reads the project again.
    void UndoLastRun();
    // The curve manager: deletes or renames the curve in the wells (none: every well that
    // has it) under the project lock, tells the user what was done and reads the project again.
    void RemoveCurve(const std::string& name, const std::vector<std::string>& wells);
    void RenameCurve(const std::string& name, const std::string& newName, const std::vector<std::string>& wells);

    host::IWindow& HostWindow() { return host_; }
    QTreeWidget& WellList() { return *wells_; }
    CWellTrackView& WellTrack() { return *track_; }
    // Shows only the wells whose name contains its text (any case).
    QLineEdit& WellFilter() { return *filter_; }
    // The right-click menu of a well's row (or of one of its curve or pick rows); a curve
    // row's menu deletes or renames the curve in the selected wells, in all wells when
    // none is selected, in the row's well alone when it is not among the selected ones.
    std::unique_ptr<QMenu> WellMenu(QTreeWidgetItem& item);
    // The LAS file of the well named by the row, empty without one.
    QString WellFile(const QTreeWidgetItem& item) const;
    // How a folder is opened in the desktop's file manager; the toolkit's by default.
    void SetFolderOpener(std::function<void(const QString&)> open) { openFolder_ = std::move(open); }
    QMenu& HelpMenu() { return *help_; }
    QListWidget& WarningList() { return *warnings_; }
    QAction& MethodAction(Method method);
    QAction& RunsAction() { return *runsAction_; }
    QAction& UndoAction() { return *undoAction_; }
    const QString& ProjectFolder() const { return folder_; }
    // Whether the background read of the open project's log data has listed what it found.
    bool LogDataChecked() const { return dataChecked_; }

private:
    // 1200 x 760, or the screen's available area when that is smaller, centred on it.
    void OpenWithinScreen();
    void BuildMenus();
    void ChangeCurve(const host::CurveChange& change);
    // The curve manager's entries in the menu of a curve row of the well list.
    void AddCurveActions(QMenu& menu, const QTreeWidgetItem& item);
    std::vector<std::string> SelectedWells() const;
    void BuildHelpMenu();
    void ApplyWellFilter();
    // The track follows the current row of the well list.
    void ShowCurrentWellTrack();
    void ShowAbout();
    void ShowHowTo();
    void ChooseProject();
    void ShowError(const QString& text);
    void ShowStatus();
    // Reads every log's data in the background; the warnings found are listed when they
    // come, or after the dialog that is open then closes.
    void StartDataCheck();
    void ListCheckedWarnings();

    host::CQtWindow host_;
    QSettings* settings_;
    QTreeWidget* wells_;
    QLineEdit* filter_;
    QListWidget* warnings_;
    CWellTrackView* track_;
    std::array<QAction*, 4> methodActions_{};
    QAction* runsAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QMenu* help_ = nullptr;
    std::function<void(const QString&)> openFolder_;
    QString folder_;
    // The open project's remembered dialog choices; none without settings.
    std::unique_ptr<host::CQtChoiceStore> choices_;
    CLogDataCheck dataCheck_;
    int dataCheckNumber_ = 0; // a check's warnings count only for the project it read
    std::optional<std::vector<host::ProjectWarning>> checkedWarnings_;
    bool dataChecked_ = false;
};
