/*
 * Drives the main window and the dialogs it opens as a user would, then compares the visible texts
 * with the installed well store, the settings and the files of the project folder. A modal dialog
 * holds up the call that opened it, so the tests build the answering object first and let its
 * callback work and close the dialog from inside that call. The store is reached through
 * CWellDataManager::Instance(), and a successful OpenProject changes what it holds, so expected
 * values are read after the opening they belong to. Two tests at the end leave the list: one loads
 * Qt's translations, the other follows the track view as the current row changes.
 */
#include "app/MainWindow.h"

#include <fstream>
#include <functional>
#include <thread>

#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/Language.h"
#include "app/Screenshots.h"
#include "app/WellListView.h"
#include "app/WellTrackView.h"
#include "app/WorkerSetting.h"
#include "host/WorkPool.h"
#include "host/TextConvert.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogDriver.h"
#include "host/qt/QtDialogWindow.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace apptest {
namespace {

// Curve rows and pick rows come back mixed, in row order, so callers search the result rather than
// index it. An item without children gives an empty list.
QStringList ChildLabels(const QTreeWidgetItem& item)
{
    QStringList labels;
    for (int i = 0; i < item.childCount(); ++i)
        labels << item.child(i)->text(kWellColumnName);
    return labels;
}

// Expected values come from the store, not from literals, so the test holds for whatever positions
// and picks the field has; only the three curve names are fixed.
TEST_F(AppTest, ListsEveryWellWithItsPositionCurvesAndStrata)
{
    QTreeWidget& list = window_->WellList();
    ASSERT_EQ(list.topLevelItemCount(), WellCount());
    CWellDataManager& store = *CWellDataManager::Instance();
    // Row i is compared with WellName(i), so the order of the rows is checked along with their
    // contents.
    for (int i = 0; i < WellCount(); ++i) {
        const QTreeWidgetItem& row = *list.topLevelItem(i);
        const WELLPOSITION& well = *store.GetWellPosition()->GetData(WellName(i));
        SCOPED_TRACE(WellName(i));
        EXPECT_EQ(row.text(kWellColumnName), FromUtf8(WellName(i)));
        // The coordinate goes through AfxFloatToString on the expected side too, so the comparison
        // is between formatted texts and not between doubles.
        EXPECT_EQ(row.text(kWellColumnX), FromUtf8(AfxFloatToString(well.GetX(0))));
        EXPECT_EQ(row.text(kWellColumnY), FromUtf8(AfxFloatToString(well.GetY(0))));
        EXPECT_EQ(row.text(kWellColumnCurves), QStringLiteral("GR, SP, AC"));
        // Picks are summed over every grade because the list shows them all under the well. A well
        // with four picks in one grade and two in another has 3 + 6 = 9 children.
        int picks = 0;
        for (int grade = 0; grade < kStratumGradeCount; ++grade)
            picks += well.GetStratumTable(grade)->GetCount();
        EXPECT_EQ(row.childCount(), 3 + picks) << "one child per curve and per pick";
    }
    // A pick's row joins the grade and the stratum name, so the same name in two grades stays
    // distinguishable.
    EXPECT_TRUE(ChildLabels(*list.topLevelItem(0)).contains(QStringLiteral("一级 · 标准层")));
    EXPECT_EQ(window_->WarningList().count(), static_cast<int>(store.Warnings().size()));
    EXPECT_EQ(RememberedProject(*settings_), FromUtf8(field_->Folder().string()));
    EXPECT_TRUE(window_->MethodAction(Method::Histogram).isEnabled());
}

// The panel mirrors the store's warnings one to one, and their wording follows the language in
// force when the project is opened.
TEST_F(AppTest, WarningsOfTheProjectAreListedInThePanel)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenProject reads it.
    std::ofstream(field_->Folder() / "logs" / "broken.las") << "this is no LAS file\n";
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
    QListWidget& warnings = window_->WarningList();
    // Fatal on purpose: item(0) is null for an empty list, and the next lines dereference it.
    ASSERT_GT(warnings.count(), 0);
    EXPECT_EQ(warnings.count(), static_cast<int>(CWellDataManager::Instance()->Warnings().size()));
    EXPECT_EQ(warnings.item(0)->text(),
              QStringLiteral("logs/broken.las: 不是 LAS 文件：第 1 行不是段标题：\"this is no LAS file\"；该文件不给其井任何测井数据"));

    // The project is opened again after the switch, because the test expects English from a new
    // load and not from the rows already listed.
    const ScopedLanguage english(Language::English);
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
    EXPECT_EQ(window_->WarningList().item(0)->text(),
              QStringLiteral("logs/broken.las: not a LAS file: line 1 is not a section title: \"this is no LAS file\"; the "
                             "file gives its well no log"));
}

// Removing a log leaves the well in wells.csv, so the project still opens and the gap becomes a
// warning.
TEST_F(AppTest, AWellWithoutALogIsListedInThePanel)
{
    std::filesystem::remove(field_->Folder() / "logs" / "W2.las");
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
    const QListWidget& warnings = window_->WarningList();
    // All rows are gathered first, so the test does not depend on where in the panel the warning
    // stands.
    QStringList listed;
    for (int i = 0; i < warnings.count(); ++i)
        listed << warnings.item(i)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("wells.csv: 井 W2 没有测井文件：logs/ 中没有属于它的 LAS 文件"))) << ToUtf8(listed.join('\n'));
    // filter() keeps the rows that contain the phrase; a size of one shows that no other well is
    // reported.
    EXPECT_EQ(listed.filter(QStringLiteral("没有测井文件")).size(), 1) << "only W2 lacks its log";
}

// OpenProject returns without waiting for the numbers in the logs to be checked. The test waits
// for LogDataChecked() and only then looks for the row.
TEST_F(AppTest, BadLinesOfTheLogsAreListedSoonAfterOpeningWithoutADialog)
{
    const ScopedLanguage english(Language::English);
    // Append mode keeps the valid lines above, so the file is still read as a LAS file and just
    // the added line is bad.
    std::ofstream(field_->Folder() / "logs" / "W1.las", std::ios::app) << "1750 bad -26 280\n";
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
    QListWidget& warnings = window_->WarningList();
    // Both texts must stand in the same row; the file name in one warning and the message in
    // another would not count. The list is read anew at each call.
    const auto listed = [&] {
        for (int i = 0; i < warnings.count(); ++i)
            if (warnings.item(i)->text().contains(QStringLiteral("W1.las")) &&
                warnings.item(i)->text().contains(QStringLiteral("non-numeric value \"bad\"")))
                return true;
        return false;
    };
    // qWaitFor keeps processing events while it polls, for ten seconds at most. A plain sleep
    // would hold up results that reach the window through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->LogDataChecked(); }, 10000));
    EXPECT_TRUE(listed());
    EXPECT_EQ(warnings.count(), static_cast<int>(CWellDataManager::Instance()->Warnings().size()));
    EXPECT_TRUE(window_->statusBar()->currentMessage().contains(QString::number(warnings.count())));
    // A dialog's read of the log lists nothing twice.
    CWellDataManager::Instance()->GetWellLog("W1")->LoadFromFile();
    EXPECT_EQ(CWellDataManager::Instance()->Warnings().size(), static_cast<std::size_t>(warnings.count()));
}

// A failed opening must change nothing: the installed store, the window's folder and the
// remembered folder are each compared with their values from before.
TEST_F(AppTest, AFolderThatCannotBeOpenedIsReportedAndTheProjectStays)
{
    // Kept for a comparison by address, which shows that no other store was installed.
    CWellDataManager* before = CWellDataManager::Instance();
    // Built before OpenProject because the message box appears during that call.
    CMessageBoxAnswer answer(QMessageBox::Ok);
    const QString missing = FromUtf8((field_->Folder() / "no-such-field").string());
    EXPECT_FALSE(window_->OpenProject(missing));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Title(), FromUtf8(toolkit_->ApplicationName()));
    EXPECT_TRUE(answer.Text().contains(missing));
    EXPECT_EQ(CWellDataManager::Instance(), before);
    EXPECT_EQ(window_->ProjectFolder(), FromUtf8(field_->Folder().string()));
    EXPECT_EQ(RememberedProject(*settings_), FromUtf8(field_->Folder().string()));
}

// The road of a user: the menu opens the dialog modally, the user analyses and
// standardizes, closes it, and the well list shows the written curve.
TEST_F(AppTest, MenuOpensTheMethodAndTheWellListShowsTheWrittenCurve)
{
    // Filled inside the callback and read after the dialog has closed, when its controls should no
    // longer be asked.
    std::string resultName;
    // The callback runs while trigger() below is still waiting in the modal dialog.
    CModalAnswer user([&](QWidget& modal) {
        CQtDialogWindow& dialog = dynamic_cast<CQtDialogWidget&>(modal).Window();
        RunScriptedAnalysis(Method::Histogram, dialog);
        resultName = dialog.FindControl(ResourceId::kEditResultName)->GetText();
        // A second answer nested in the first: the click on the next line raises the summary box
        // and does not return until it is dismissed.
        CMessageBoxAnswer summary(QMessageBox::Ok);
        dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonRevise)->Widget()).click();
        EXPECT_TRUE(summary.Text().contains(QStringLiteral("口井已写入"))) << summary.Text().toStdString();
        // This click ends the modal dialog; without it trigger() would not return.
        dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonClose)->Widget()).click();
    });
    window_->MethodAction(Method::Histogram).trigger();
    ASSERT_TRUE(user.Answered());
    ASSERT_FALSE(resultName.empty());

    // Row 3 is a corrected well with the standard layer.
    const QTreeWidgetItem& corrected = *window_->WellList().topLevelItem(2);
    // The new curve has to show up in two places, the joined text of the curves column and a child
    // row of its own.
    EXPECT_TRUE(corrected.text(kWellColumnCurves).contains(FromUtf8(resultName)));
    EXPECT_TRUE(ChildLabels(corrected).contains(FromUtf8(resultName)));
    EXPECT_FALSE(CurveOfEveryWell(resultName).empty());
}

TEST_F(AppTest, TheWorkerCountIsASettingTheNextStartKeeps)
{
    // An action on the menu bar that has no submenu contributes an empty list, so the inner loop
    // never touches a null menu.
    const auto menuHolds = [&](const QString& text) {
        for (QAction* menu : window_->menuBar()->actions())
            for (QAction* action : menu->menu() ? menu->menu()->actions() : QList<QAction*>{})
                if (action->text() == text)
                    return true;
        return false;
    };
    EXPECT_TRUE(menuHolds(QStringLiteral("并行线程数(&J)...")));
    EXPECT_EQ(RememberedWorkerCount(*settings_), 0) << "the hardware threads unless chosen";

    UseWorkerCount(settings_.get(), 3);
    EXPECT_EQ(WorkerCount(), 3);
    // Drops the count chosen above, so the 3 found after the next window is built must have come
    // from the settings.
    SetWorkerCount(0);
    CMainWindow again(*toolkit_, settings_.get());
    EXPECT_EQ(WorkerCount(), 3);

    // Text that is no number must not stop the window from starting; the count falls back to the
    // hardware threads.
    settings_->setValue(QStringLiteral("work/threads"), QStringLiteral("many"));
    CMainWindow spoilt(*toolkit_, settings_.get());
    // hardware_concurrency() may return 0 when the number is unknown, and max turns that into 1.
    // On a machine reporting 8 the expected count is 8.
    EXPECT_EQ(WorkerCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // The count is not tied to this window, so it is put back for the tests that follow.
    SetWorkerCount(0);
}

// Runs the method's dialog from the menu: act plays the user, then 关闭 closes it.
void RunDialog(CMainWindow& window, Method method, const std::function<void(CQtDialogWindow&)>& act)
{
    // The second lambda decides which modal widget this answer takes: a method dialog, and not a
    // message box or file dialog that act may open on top of it.
    CModalAnswer user(
        [&](QWidget& modal) {
            CQtDialogWindow& dialog = dynamic_cast<CQtDialogWidget&>(modal).Window();
            act(dialog);
            CQtDialogDriver(dialog).Click(ResourceId::kButtonClose);
        },
        [](QWidget& modal) { return dynamic_cast<CQtDialogWidget*>(&modal) != nullptr; });
    window.MethodAction(method).trigger();
    // A failed ASSERT leaves this helper only; the calling test goes on with its next statement.
    ASSERT_TRUE(user.Answered());
}

// The first run makes the choices, the second expects them back, and the last two show that they
// are kept per method and per project.
TEST_F(AppTest, DialogsRememberTheLastChoicesOfEachProject)
{
    using namespace ResourceId;
    auto text = [](CQtDialogWindow& dialog, int id) { return dialog.FindControl(id)->GetText(); };
    auto checked = [](CQtDialogWindow& dialog, int id) {
        return dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(id)->Widget()).isChecked();
    };
    RunDialog(*window_, Method::Histogram, [](CQtDialogWindow& dialog) {
        CQtDialogDriver user(dialog);
        // The choices differ from the defaults expected further down (curve AC, no minimum), so a
        // restored value cannot be mistaken for a fresh one.
        EXPECT_TRUE(user.SelectEntry(kComboCurve, "SP"));
        EXPECT_TRUE(user.SelectEntry(kComboLayerGrade, "一级"));
        EXPECT_TRUE(user.Click(kRadioStratumStyle));
        EXPECT_TRUE(user.SelectEntry(kComboStratumStart, "馆陶组"));
        EXPECT_TRUE(user.SelectEntry(kComboStratumEnd, "东营组"));
        EXPECT_TRUE(user.Click(kCheckMin));
        dialog.FindControl(kEditMin)->SetText("-12.5");
        EXPECT_TRUE(user.Click(kRadioIntervalStep));
        dialog.FindControl(kEditStep)->SetText("2.5");
        dialog.FindControl(kEditResultName)->SetText("SP_新");
    });
    RunDialog(*window_, Method::Histogram, [&](CQtDialogWindow& dialog) {
        EXPECT_EQ(text(dialog, kComboCurve), "SP");
        EXPECT_EQ(text(dialog, kComboLayerGrade), "一级");
        EXPECT_TRUE(checked(dialog, kRadioStratumStyle));
        EXPECT_EQ(text(dialog, kComboStratumStart), "馆陶组");
        EXPECT_EQ(text(dialog, kComboStratumEnd), "东营组");
        EXPECT_TRUE(checked(dialog, kCheckMin));
        // Restoring the tick has to enable its edit box as well; the right text in a disabled box
        // would not be enough.
        EXPECT_TRUE(dialog.FindQtControl(kEditMin)->Widget()->isEnabled());
        EXPECT_EQ(text(dialog, kEditMin), "-12.5");
        EXPECT_TRUE(checked(dialog, kRadioIntervalStep));
        EXPECT_EQ(text(dialog, kEditStep), "2.5");
        EXPECT_EQ(text(dialog, kEditResultName), "SP_新");
        // The well table's depths follow the restored strata, as if picked by hand.
        auto& grid = dynamic_cast<IGridCtrl&>(*dialog.FindControl(kGridWell));
        // Row 0 of the grid is the header, so row 1 is the first well.
        EXPECT_FALSE(grid.GetItemText(1, 5).empty());

        // 保存为Xls proposes the result and the method in the project folder.
        CModalAnswer files(
            [&](QWidget& modal) {
                auto& chooser = dynamic_cast<QFileDialog&>(modal);
                EXPECT_EQ(QDir(chooser.directory()), QDir(FromUtf8(field_->Folder().string())));
                // The proposed name is the result name, an underscore and the method: "SP_新" and
                // "直方图法" give "SP_新_直方图法.xls".
                EXPECT_EQ(QFileInfo(chooser.selectedFiles().value(0)).fileName(), QStringLiteral("SP_新_直方图法.xls"));
                // Cancelling ends the file dialog, which lets the click on the save button return.
                chooser.reject();
            },
            [](QWidget& modal) { return dynamic_cast<QFileDialog*>(&modal) != nullptr; });
        CQtDialogDriver(dialog).Click(kButtonSaveToExcel);
        EXPECT_TRUE(files.Answered());
    });
    // Another method keeps its own choices.
    RunDialog(*window_, Method::MeanVariance, [&](CQtDialogWindow& dialog) {
        EXPECT_EQ(text(dialog, kComboCurve), "AC");
        EXPECT_TRUE(checked(dialog, kRadioLayerStyle));
    });
    // Another project starts from the defaults.
    CFieldCopy other("other-field");
    // The same method is opened on another folder, so a remembered "SP" here would mean the
    // choices were not kept apart by project.
    ASSERT_TRUE(window_->OpenProject(FromUtf8(other.Folder().string())));
    RunDialog(*window_, Method::Histogram, [&](CQtDialogWindow& dialog) {
        EXPECT_EQ(text(dialog, kComboCurve), "AC");
        EXPECT_FALSE(checked(dialog, kCheckMin));
    });
}

TEST_F(AppTest, TheFilterShowsTheWellsWhoseNameContainsItsText)
{
    QTreeWidget& list = window_->WellList();
    // Filtered wells are hidden and stay in the tree, so the names are gathered by the hidden flag
    // and not by the item count.
    auto shown = [&] {
        QStringList names;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (!list.topLevelItem(i)->isHidden())
                names << list.topLevelItem(i)->text(kWellColumnName);
        return names;
    };
    window_->WellFilter().setText(QStringLiteral("w"));
    EXPECT_EQ(shown(), (QStringList{"W1", "W2", "W3", "W4", "W5", "W6"})) << "any case";
    window_->WellFilter().setText(QStringLiteral("塔"));
    EXPECT_EQ(shown(), (QStringList{"塔1", "塔2", "塔3"}));
    // Fills the list again while the filter text is still set; the new rows must be hidden by the
    // same text.
    window_->ShowProject();
    EXPECT_EQ(shown(), (QStringList{"塔1", "塔2", "塔3"})) << "a refreshed list keeps the filter";
    window_->WellFilter().clear();
    EXPECT_EQ(shown().size(), WellCount());
}

TEST_F(AppTest, AWellsMenuShowsItsCurvesAndOpensTheFolderOfItsFile)
{
    QString opened;
    // The replacement only records the folder, so the test can compare it and nothing is opened on
    // the desktop.
    window_->SetFolderOpener([&](const QString& folder) { opened = folder; });
    QTreeWidget& list = window_->WellList();
    QTreeWidgetItem& well = *list.topLevelItem(0);
    // From the well's row and from one of its curve rows alike.
    for (QTreeWidgetItem* row : {&well, well.child(1)}) {
        std::unique_ptr<QMenu> menu = window_->WellMenu(*row);
        const QList<QAction*> actions = menu->actions();
        // Separators count as actions: a curve row has the well's two, then a separator, delete
        // and rename, five in all.
        ASSERT_EQ(actions.size(), row == &well ? 2 : 5) << "a curve row adds a separator, delete and rename";
        // Collapsed before each trigger, so the expanded state checked next is the action's doing,
        // also in the second round.
        list.collapseItem(&well);
        actions[0]->trigger();
        EXPECT_TRUE(well.isExpanded());
        EXPECT_EQ(list.currentItem(), well.child(0));
        actions[1]->trigger();
        // Compared as QDir, so that differences in how the same path is written do not matter.
        EXPECT_EQ(QDir(opened), QDir(FromUtf8((field_->Folder() / "logs").string())));
    }
}

// The curve menu names the wells it acts on: the selected ones, all when none is selected,
// and the clicked row's well alone when the click was outside the selection.
TEST_F(AppTest, TheCurveMenuActsOnTheSelectionOrOnTheClickedWellOutsideIt)
{
    QTreeWidget& list = window_->WellList();
    // Keeps the actions that mention curves and leaves out the one that shows them, so delete
    // comes first and rename second.
    const auto curveActions = [&](int well) {
        QStringList texts;
        const std::unique_ptr<QMenu> menu = window_->WellMenu(*list.topLevelItem(well)->child(0));
        for (QAction* action : menu->actions())
            if (action->text().contains(QStringLiteral("曲线")) && !action->text().contains(QStringLiteral("显示")))
                texts << action->text();
        return texts;
    };
    list.clearSelection();
    EXPECT_TRUE(curveActions(0).front().startsWith(QStringLiteral("在所有井中删除曲线 ")));
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(1)->setSelected(true);
    // The clicked well is one of the two selected, so the text speaks of both wells.
    EXPECT_TRUE(curveActions(1).front().startsWith(QStringLiteral("在所选 2 口井中删除曲线 ")));
    const QString third = list.topLevelItem(2)->text(kWellColumnName);
    // The third well is outside the selection, which is left as it was; the texts must name this
    // well and not the two selected ones.
    const QStringList outside = curveActions(2);
    ASSERT_EQ(outside.size(), 2);
    EXPECT_TRUE(outside[0].startsWith(QStringLiteral("在井 %1中删除曲线 ").arg(third))) << outside[0].toStdString();
    EXPECT_TRUE(outside[1].startsWith(QStringLiteral("在井 %1中重命名曲线 ").arg(third)));
}

TEST_F(AppTest, MenusHaveMnemonicsShortcutsAndAHelpMenu)
{
    // Indexed by the position in Methods(), so this array needs an entry for each method there:
    // the first has Ctrl+1, the fourth Ctrl+4.
    const char* shortcuts[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4"};
    for (std::size_t i = 0; i < Methods().size(); ++i)
        EXPECT_EQ(window_->MethodAction(Methods()[i].method).shortcut(), QKeySequence(QString::fromLatin1(shortcuts[i])));
    QStringList menus;
    for (QAction* menu : window_->menuBar()->actions())
        menus << menu->text();
    // The letter after & is the mnemonic, so this comparison fixes the letters as well as the
    // order of the menus.
    EXPECT_EQ(menus, (QStringList{"工区(&F)", "曲线标准化(&S)", "运行记录(&R)", "帮助(&H)"}));
    QStringList help;
    for (QAction* action : window_->HelpMenu().actions())
        if (!action->isSeparator())
            help << action->text();
    EXPECT_EQ(help, (QStringList{"使用说明(&U)", "关于(&A)"}));
    // It undoes curve removals and renamings too.
    EXPECT_EQ(window_->UndoAction().text(), QStringLiteral("撤销上次操作"));

    // The box is closed within the callback, because the trigger below does not return before
    // that.
    CModalAnswer about([&](QWidget& modal) {
        const auto& box = dynamic_cast<QMessageBox&>(modal);
        EXPECT_TRUE(box.text().contains(QString::fromLatin1(qVersion())));
        EXPECT_TRUE(box.text().contains(QStringLiteral("CGAL")));
        EXPECT_TRUE(box.text().contains(QStringLiteral("LGPL")));
        modal.close();
    });
    // The about box is the last action and the instructions are the first, so back() and front()
    // depend on the order of this menu.
    window_->HelpMenu().actions().back()->trigger();
    EXPECT_TRUE(about.Answered());
    CModalAnswer howTo([&](QWidget& modal) {
        const auto& box = dynamic_cast<QMessageBox&>(modal);
        for (const char* method : {"直方图法", "均值方差法", "两点法", "趋势面法"})
            EXPECT_TRUE(box.text().contains(QString::fromUtf8(method))) << method;
        // These words must stay in the help text; renaming a feature in the window means changing
        // them here too.
        for (const char* topic : {"导出报告", "保存方案", "运行记录", "撤销上次操作", "重命名", "Tab"})
            EXPECT_TRUE(box.text().contains(QString::fromUtf8(topic))) << topic;
        modal.close();
    });
    window_->HelpMenu().actions().front()->trigger();
    EXPECT_TRUE(howTo.Answered());
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// Needs no project, so it is a plain TEST and fetches the application object itself; translators
// are installed into that object.
TEST(Language, ChineseLoadsQtsOwnTranslations)
{
    QApplication& application = TestApplication();
    // Qt's built-in texts are English already, so there is no translator to return.
    EXPECT_EQ(InstallQtTranslations(application, Language::English), nullptr);
    const std::unique_ptr<QTranslator> chinese = InstallQtTranslations(application, Language::Chinese);
    ASSERT_NE(chinese, nullptr) << "qtbase_zh_CN.qm is missing";
    // Created after the translator is installed, since the standard buttons get their texts when
    // they are made.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
    // The English text may come with or without its mnemonic mark, so both spellings are ruled
    // out.
    EXPECT_NE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    EXPECT_NE(box.button(QMessageBox::Yes)->text(), QStringLiteral("Yes"));
    // An application refers to an installed translator without owning it, so it is taken out while
    // the pointer still holds it.
    QCoreApplication::removeTranslator(chinese.get());
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// Stops at the first exact match, so one pixel is enough, while blended edge pixels do not count.
// The mask drops the alpha byte: 0xFFC00000 and 0x00C00000 compare as equal.
bool ShowsColour(QWidget& widget, QRgb colour)
{
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

// The track follows the list's current item, which is separate from the selection that sets the
// scope of the curve actions.
TEST_F(AppTest, TheTrackShowsTheCurrentWellsCurveAndItsCurveRowPicksTheCurve)
{
    CWellTrackView& track = window_->WellTrack();
    EXPECT_EQ(track.Track().Title, "W1 · GR") << "the first well and its first curve";
    EXPECT_TRUE(window_->WellList().selectedItems().isEmpty()) << "the curve actions' scope stays all wells";
    ASSERT_FALSE(track.Track().Depths.empty());
    EXPECT_EQ(track.Track().Source, CurveOfEveryWell("GR").at("W1"));
    // The names are copied in the track's order, so the comparison checks their sequence and not
    // just their presence.
    std::vector<std::string> picks;
    for (const auto& pick : track.Track().Picks)
        picks.push_back(pick.Name);
    EXPECT_EQ(picks, (std::vector<std::string>{"明化镇组", "馆陶组", "标准层", "东营组", "沙河街组"})) << "grade 一级";
    // grab() renders the widget at its present size, so it is given room for the curve first.
    track.resize(240, 480);
    EXPECT_TRUE(ShowsColour(track, qRgb(RedOf(CurveStandardSpace::kTrackSourceColour),
                                        GreenOf(CurveStandardSpace::kTrackSourceColour),
                                        BlueOf(CurveStandardSpace::kTrackSourceColour))));

    QTreeWidget& list = window_->WellList();
    QTreeWidgetItem& tower = *list.topLevelItem(1);
    // Setting the current item on a curve row changes both the well and the curve; on a well's own
    // row, as below, it changes the well alone.
    list.setCurrentItem(tower.child(1)); // 塔1's SP row
    EXPECT_EQ(track.Track().Title, "塔1 · SP");
    EXPECT_EQ(track.CurveChooser().currentText(), QStringLiteral("SP"));
    list.setCurrentItem(list.topLevelItem(2));
    EXPECT_EQ(track.Track().Title, "W2 · SP") << "another well keeps the chosen curve";
    track.CurveChooser().setCurrentText(QStringLiteral("AC"));
    // Compared with the store's data, because the title alone would not show that the samples were
    // replaced.
    EXPECT_EQ(track.Track().Source, CurveOfEveryWell("AC").at("W2"));

    window_->ShowProject();
    EXPECT_EQ(track.Well(), QStringLiteral("W2")) << "the list shown again keeps the well";
}

} // namespace
} // namespace apptest
