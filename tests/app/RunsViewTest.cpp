// 运行记录 and 撤销上次操作 in the host window, after a standardization worked in its dialog.
#include "app/MainWindow.h"

#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/RunsView.h"
#include "app/Screenshots.h"
#include "app/WellListView.h"
#include "host/wells/ProjectFolder.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogWindow.h"
#include "host/runs/RunLog.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that line ends are not translated and two results can be compared byte for
// byte. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(AppTest, RunRecordListsTheRunAndUndoPutsTheLogsBack)
{
    const fs::path demo = fs::path(CURVESTD_SOURCE_DIR) / "demo" / "field" / "logs";
    std::string resultName;
    std::string curve;
    {
        // Has to exist before the action is triggered: the dialog is worked by this callback while
        // it is open, and the two captured strings are filled there for the checks further down.
        CModalAnswer user([&](QWidget& modal) {
            CQtDialogWindow& dialog = dynamic_cast<CQtDialogWidget&>(modal).Window();
            RunScriptedAnalysis(Method::Histogram, dialog);
            resultName = dialog.FindControl(ResourceId::kEditResultName)->GetText();
            curve = dialog.FindControl(ResourceId::kComboCurve)->GetText();
            {
                // The revise button reports its outcome in a message box of its own, nested in the
                // dialog. The inner scope ends this answer before the close button is clicked.
                CMessageBoxAnswer summary(QMessageBox::Ok);
                dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonRevise)->Widget()).click();
            }
            dynamic_cast<QAbstractButton&>(*dialog.FindQtControl(ResourceId::kButtonClose)->Widget()).click();
        });
        window_->MethodAction(Method::Histogram).trigger();
        ASSERT_TRUE(user.Answered());
    }
    // Guards the comparison at the end: if the run had left W2.las as it was in the demo, the
    // files would match there even when undo did nothing.
    ASSERT_NE(ReadFile(field_->Folder() / "logs" / "W2.las"), ReadFile(demo / "W2.las"));

    QStringList runs;
    QString wells;
    {
        CModalAnswer user([&](QWidget& modal) {
            auto* tree = modal.findChild<QTreeWidget*>(QStringLiteral("runs"));
            ASSERT_NE(tree, nullptr);
            // Gathers column 3 of each run, not only of the first. Joined with "|", a second run
            // would lengthen the text and fail the comparison below.
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                runs << tree->topLevelItem(i)->text(3);
            QTreeWidgetItem& run = *tree->topLevelItem(0);
            // The groups under a run are found by their label, so the wells may stand at any
            // position. If no group is labelled 井, the string stays empty and the later check
            // fails.
            for (int i = 0; i < run.childCount(); ++i)
                if (run.child(i)->text(0) == QStringLiteral("井"))
                    wells = run.child(i)->child(0)->text(0) + QLatin1Char(' ') + run.child(i)->child(0)->text(1);
            dynamic_cast<QDialog&>(modal).reject();
        });
        window_->RunsAction().trigger();
        ASSERT_TRUE(user.Answered());
    }
    EXPECT_EQ(ToUtf8(runs.join(QLatin1Char('|'))), "直方图法 " + curve + " → " + resultName);
    EXPECT_EQ(wells, QStringLiteral("W1 关键井"));

    CMessageBoxAnswer ok(QMessageBox::Ok);
    window_->UndoAction().trigger();
    ASSERT_TRUE(ok.Answered());
    EXPECT_TRUE(ok.Text().startsWith(QStringLiteral("已撤销运行"))) << ToUtf8(ok.Text());
    // Walks the demo folder, so each file there must have an identical partner in the project. An
    // additional file in the project's folder would go unnoticed. Comparing inside EXPECT_TRUE
    // prints just the file name on failure, not two whole LAS files.
    for (const auto& entry : fs::directory_iterator(demo))
        EXPECT_TRUE(ReadFile(field_->Folder() / "logs" / entry.path().filename()) == ReadFile(entry.path()))
            << entry.path().filename();
    // The well list is read again: the result curve is gone.
    EXPECT_FALSE(window_->WellList().topLevelItem(2)->text(kWellColumnCurves).contains(FromUtf8(resultName)));
}

TEST_F(AppTest, CurveManagerDeletesAndRenamesAndUndoPutsTheFilesBack)
{
    const fs::path demo = fs::path(CURVESTD_SOURCE_DIR) / "demo" / "field" / "logs";
    {
        CMessageBoxAnswer ok(QMessageBox::Ok);
        // Names one well. The rows checked below show that W1 lost the curve and that its
        // neighbour kept it.
        window_->RemoveCurve("SP", {"W1"});
        ASSERT_TRUE(ok.Answered());
        EXPECT_EQ(ToUtf8(ok.Text()), "已删除：W1 (logs/W1.las)");
    }
    EXPECT_FALSE(window_->WellList().topLevelItem(0)->text(kWellColumnCurves).contains(QStringLiteral("SP")));
    EXPECT_TRUE(window_->WellList().topLevelItem(1)->text(kWellColumnCurves).contains(QStringLiteral("SP")));
    {
        CMessageBoxAnswer ok(QMessageBox::Ok);
        // An empty list of wells means all of them, which is why each row of the well list is then
        // searched for the new name.
        window_->RenameCurve("GR", "GR_raw", {});
        ASSERT_TRUE(ok.Answered());
    }
    for (int i = 0; i < window_->WellList().topLevelItemCount(); ++i)
        EXPECT_TRUE(window_->WellList().topLevelItem(i)->text(kWellColumnCurves).contains(QStringLiteral("GR_raw"))) << i;
    // One undo for each of the two changes above. Each shows its own message box, so the answer is
    // made anew in each round.
    for (int k = 0; k < 2; ++k) {
        CMessageBoxAnswer ok(QMessageBox::Ok);
        window_->UndoAction().trigger();
        ASSERT_TRUE(ok.Answered());
    }
    for (const auto& entry : fs::directory_iterator(demo))
        EXPECT_TRUE(ReadFile(field_->Folder() / "logs" / entry.path().filename()) == ReadFile(entry.path()))
            << entry.path().filename();
}

// Another program writes the project while the window has it open: taking the lock for a
// dialog or a curve change reads it again (its own writes are no news) and says so.
TEST_F(AppTest, WhatAnotherProgramWroteIsReadAgainWhenTheLockIsTaken)
{
    // The starting point: straight after loading, no file may count as changed, or the later lists
    // would hold more than this test wrote.
    EXPECT_TRUE(FilesChangedOnDisk(*CWellDataManager::Instance()).empty());
    {
        CMessageBoxAnswer ok(QMessageBox::Ok);
        window_->RenameCurve("SP", "SP_raw", {"W1"});
        ASSERT_TRUE(ok.Answered());
    }
    EXPECT_TRUE(FilesChangedOnDisk(*CWellDataManager::Instance()).empty()) << "its own write taken for another's";

    // Both streams are temporaries, destroyed at the end of their statement, which flushes and
    // closes them. The bytes are therefore on disk before the next check. The first write replaces
    // the whole type list; the second appends a LAS comment line, so the file changes while its
    // data stay the same.
    std::ofstream(field_->Folder() / "curve_types.csv", std::ios::trunc) << "name,f1,f2,f3,flag\nGR,,,,1\nNEW_TYPE,,,,1\n";
    std::ofstream(field_->Folder() / "logs" / "W2.las", std::ios::app) << "# looked at\n";
    const std::vector<std::string> changed = FilesChangedOnDisk(*CWellDataManager::Instance());
    // The order counts as well as the names: paths are relative to the project folder, with
    // forward slashes.
    EXPECT_EQ(changed, (std::vector<std::string>{"curve_types.csv", "logs/W2.las"}));
    ASSERT_TRUE(window_->ReadAgainWhatChanged());
    std::vector<std::string> types;
    // Asked for after the rereading. NEW_TYPE occurs in the file written above, so finding it
    // shows that the list was loaded from disk again.
    CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_NE(std::find(types.begin(), types.end(), "NEW_TYPE"), types.end()) << "the list another program wrote";
    QListWidget& warnings = window_->WarningList();
    // The message may stand anywhere among the warnings, so one match is enough. It must name both
    // files in a single text, joined by 、.
    bool told = false;
    for (int i = 0; i < warnings.count(); ++i)
        told = told || (warnings.item(i)->text().contains(QStringLiteral("curve_types.csv、logs/W2.las")));
    EXPECT_TRUE(told);
    // Rereading also renews what counts as known; otherwise the same two files would be reported
    // once more.
    EXPECT_TRUE(FilesChangedOnDisk(*CWellDataManager::Instance()).empty());
}

// The record's words as the reader says them: Chinese labels, local time, settings named
// by their captions without the control ids that tell two alike apart.
TEST(RunTree, ShowsChineseLabelsLocalTimeAndNoControlIds)
{
    // A plain TEST has no fixture to start Qt, and a QTreeWidget may only be made once the
    // application object exists.
    TestApplication();
    RunLogContents contents;
    // The two keys 到 and 到#1021 share a caption and differ in the control id alone. The false
    // value checks how a switch is worded, and the empty layer stands for a field without content.
    contents.runs.push_back(RunEntry::parse(R"({"id":"20270105T002828.834360Z","time":"2027-01-05T00:28:28Z",
        "kind":"standardize","method":"twopoint","curve":"GR","result":"GR_QC","grade":"一级","selection":"thickness",
        "layer":"","settings":{"到":"明化镇组","到#1021":"标准层","最小值":false},
        "wells":[{"name":"W1","role":"corrected","written":true}]})"));
    QTreeWidget tree;
    FillRunTree(tree, std::filesystem::path(), contents);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem& run = *tree.topLevelItem(0);
    // The expected text goes through the same conversion to local time, so the test holds in any
    // time zone. At UTC+8, for example, it is 2027-01-05 08:28:28.
    const QDateTime utc = QDateTime::fromString(QStringLiteral("2027-01-05T00:28:28Z"), Qt::ISODate);
    EXPECT_EQ(run.text(1), utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(run.text(2), QStringLiteral("标准化"));
    EXPECT_EQ(run.text(3), QStringLiteral("两点法 GR → GR_QC"));
    const QTreeWidgetItem& settings = *run.child(0);
    EXPECT_EQ(settings.text(2), QStringLiteral("界限点+厚度"));
    QStringList shown;
    for (int i = 0; i < settings.childCount(); ++i)
        shown << settings.child(i)->text(0) + QLatin1Char('=') + settings.child(i)->text(1);
    // Both 到 rows must survive although their labels are now equal; merging by label would lose
    // 明化镇组 or 标准层.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("到=明化镇组"), QStringLiteral("到=标准层"), QStringLiteral("最小值=否")}));
    EXPECT_EQ(run.child(1)->child(0)->text(1), QStringLiteral("被校正井"));
}

} // namespace
} // namespace apptest
