#include "app/MainWindow.h"

#include <fstream>
#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/Screenshots.h"
#include "app/WellListView.h"
#include "app/WorkerSetting.h"
#include "host/WorkPool.h"
#include "host/TextConvert.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogWindow.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/host/qt/QtTestSupport.h"

namespace apptest {
namespace {

QStringList ChildLabels(const QTreeWidgetItem& item)
{
    QStringList labels;
    for (int i = 0; i < item.childCount(); ++i)
        labels << item.child(i)->text(kWellColumnName);
    return labels;
}

TEST_F(AppTest, ListsEveryWellWithItsPositionCurvesAndStrata)
{
    QTreeWidget& list = window_->WellList();
    ASSERT_EQ(list.topLevelItemCount(), WellCount());
    CWellDataManager& store = *CWellDataManager::Instance();
    for (int i = 0; i < WellCount(); ++i) {
        const QTreeWidgetItem& row = *list.topLevelItem(i);
        const WELLPOSITION& well = *store.GetWellPosition()->GetData(WellName(i));
        SCOPED_TRACE(WellName(i));
        EXPECT_EQ(row.text(kWellColumnName), FromUtf8(WellName(i)));
        EXPECT_EQ(row.text(kWellColumnX), FromUtf8(AfxFloatToString(well.GetX(0))));
        EXPECT_EQ(row.text(kWellColumnY), FromUtf8(AfxFloatToString(well.GetY(0))));
        EXPECT_EQ(row.text(kWellColumnCurves), QStringLiteral("GR, SP, AC"));
        int picks = 0;
        for (int grade = 0; grade < kStratumGradeCount; ++grade)
            picks += well.GetStratumTable(grade)->GetCount();
        EXPECT_EQ(row.childCount(), 3 + picks) << "one child per curve and per pick";
    }
    EXPECT_TRUE(ChildLabels(*list.topLevelItem(0)).contains(QStringLiteral("一级 · 标准层")));
    EXPECT_EQ(window_->WarningList().count(), static_cast<int>(store.Warnings().size()));
    EXPECT_EQ(RememberedProject(*settings_), FromUtf8(field_->Folder().string()));
    EXPECT_TRUE(window_->MethodAction(Method::Histogram).isEnabled());
}

TEST_F(AppTest, WarningsOfTheProjectAreListedInThePanel)
{
    std::ofstream(field_->Folder() / "logs" / "broken.las") << "this is no LAS file\n";
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
    QListWidget& warnings = window_->WarningList();
    ASSERT_GT(warnings.count(), 0);
    EXPECT_EQ(warnings.count(), static_cast<int>(CWellDataManager::Instance()->Warnings().size()));
    EXPECT_TRUE(warnings.item(0)->text().contains(QStringLiteral("broken.las")));
}

TEST_F(AppTest, AFolderThatCannotBeOpenedIsReportedAndTheProjectStays)
{
    CWellDataManager* before = CWellDataManager::Instance();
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
    std::string resultName;
    CModalAnswer user([&](QWidget& modal) {
        CQtDialogWindow& dialog = dynamic_cast<CQtDialogWidget&>(modal).Window();
        RunScriptedAnalysis(Method::Histogram, dialog);
        resultName = dialog.FindControl(ResourceId::kEditResultName)->GetText();
        CMessageBoxAnswer summary(QMessageBox::Ok);
        dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonRevise)->Widget()).click();
        EXPECT_TRUE(summary.Text().contains(QStringLiteral("口井已写入"))) << summary.Text().toStdString();
        dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonClose)->Widget()).click();
    });
    window_->MethodAction(Method::Histogram).trigger();
    ASSERT_TRUE(user.Answered());
    ASSERT_FALSE(resultName.empty());

    // Row 3 is a corrected well with the standard layer.
    const QTreeWidgetItem& corrected = *window_->WellList().topLevelItem(2);
    EXPECT_TRUE(corrected.text(kWellColumnCurves).contains(FromUtf8(resultName)));
    EXPECT_TRUE(ChildLabels(corrected).contains(FromUtf8(resultName)));
    EXPECT_FALSE(CurveOfEveryWell(resultName).empty());
}

TEST_F(AppTest, TheWorkerCountIsASettingTheNextStartKeeps)
{
    const auto menuHolds = [&](const QString& text) {
        for (QAction* menu : window_->menuBar()->actions())
            for (QAction* action : menu->menu() ? menu->menu()->actions() : QList<QAction*>{})
                if (action->text() == text)
                    return true;
        return false;
    };
    EXPECT_TRUE(menuHolds(QStringLiteral("并行线程数...")));
    EXPECT_EQ(RememberedWorkerCount(*settings_), 0) << "the hardware threads unless chosen";

    UseWorkerCount(settings_.get(), 3);
    EXPECT_EQ(WorkerCount(), 3);
    SetWorkerCount(0);
    CMainWindow again(*toolkit_, settings_.get());
    EXPECT_EQ(WorkerCount(), 3);

    settings_->setValue(QStringLiteral("work/threads"), QStringLiteral("many"));
    CMainWindow spoilt(*toolkit_, settings_.get());
    EXPECT_EQ(WorkerCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    SetWorkerCount(0);
}

} // namespace
} // namespace apptest
