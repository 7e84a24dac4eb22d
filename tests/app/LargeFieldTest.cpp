// 分析 and 标准化 on a 300-well field whose first reading of the logs happens during a
// pass with its progress window on screen (a clock that makes every pass slow shows the
// window of each, as a field of 20000 samples per curve does on its own).
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MethodDialogs.h"
#include "demo/FieldGenerator.h"
#include "host/ProcessDialog.h"
#include "host/WorkPool.h"
#include "host/qt/QtControls.h"
#include "host/qt/QtDialogDriver.h"
#include "host/qt/QtDialogWindow.h"
#include "host/qt/QtGrid.h"
#include "host/ui/Dialog.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace apptest {
namespace {

using namespace ResourceId;

constexpr int kWells = 300;
constexpr int kResultColumn = 7;

// Runs once at the next reading of the clock: the start of the next pass.
std::function<void()> atNextPassStart;

// Every reading 400 ms after the one before.
std::uint32_t SlowClock()
{
    static std::uint32_t now = 0;
    if (atNextPassStart)
        std::exchange(atNextPassStart, nullptr)();
    return now += 400;
}

// A click the window system queues for the dialog's window, as a user's click waits
// while the application is busy; the window finds the button under it when it comes.
void QueueClick(QWidget& button)
{
    QWidget& window = *button.window();
    const QPointF at = button.mapTo(&window, button.rect().center());
    const QPointF global = window.mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(window.windowHandle(),
                                    new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

class LargeFieldTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo::FieldOptions options;
        options.wells = kWells;
        options.samples = 2000; // enough to hold the standard layer in every well
        std::string error;
        const auto folder = field_->Folder() / "large";
        ASSERT_TRUE(demo::GenerateField(folder, options, error)) << error;
        ASSERT_TRUE(window_->OpenProject(FromUtf8(folder.string())));
        previousClock_ = InstallTickSource(&SlowClock);
    }
    void TearDown() override
    {
        dialog_.reset();
        atNextPassStart = nullptr;
        InstallTickSource(previousClock_);
        AppTest::TearDown();
    }

    // The histogram dialog on screen, grade 一级 chosen, the first well's 标准层 picked and
    // that well flagged as the key well.
    void OpenWithAKeyWell()
    {
        dialog_ = MakeMethodDialog(Method::Histogram, window_->HostWindow());
        ASSERT_TRUE(dialog_->Create());
        screen_ = &dynamic_cast<CQtDialogWindow&>(*dialog_->Window());
        screen_->Widget().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen_->Widget()));
        table_ = &dynamic_cast<CQtGridWidget&>(*screen_->FindQtControl(kGridWell)->Widget());
        grid_ = dialog_->Grid(kGridWell);

        CQtDialogDriver user(*screen_);
        ASSERT_TRUE(user.SelectEntry(kComboLayerGrade, "一级"));
        ASSERT_TRUE(user.EditCell(kGridWell, 1, 4, "标准层"));
        QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, table_->CellRect(1, 2).center());
    }

    // Flags every other well as corrected: the pass that makes the first reading of the logs.
    void ClickTheCorrectedHeader()
    {
        QHeaderView& header = *table_->horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(3) + header.sectionSize(3) / 2, header.height() / 2));
    }

    QWidget& Button(int id) { return *screen_->FindQtControl(id)->Widget(); }

    TickSource previousClock_ = nullptr;
    std::unique_ptr<CDialog> dialog_;
    CQtDialogWindow* screen_ = nullptr;
    CQtGridWidget* table_ = nullptr;
    IGridCtrl* grid_ = nullptr;
};

TEST_F(LargeFieldTest, TheFirstAnalysisFillsEveryCorrectionAndOnlyThoseAreWritten)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithAKeyWell());
    IGridCtrl& grid = *grid_;
    // Whether a progress window showed, seen from the events it lets run.
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { progressShown = progressShown || progress_->Dialog() != nullptr; });
    watch.start(1);
    ClickTheCorrectedHeader();
    EXPECT_EQ(grid.GetItemText(1, 3), "") << "the key well is not also corrected";
    QTest::mouseClick(&Button(kButtonAnalyse), Qt::LeftButton);
    EXPECT_TRUE(progressShown);

    // The first 分析 computes what a second one computes.
    std::vector<std::string> first;
    int corrected = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        first.push_back(grid.GetItemText(row, kResultColumn));
        corrected += first.back().empty() ? 0 : 1;
    }
    ASSERT_GT(corrected, kWells / 2);
    QTest::mouseClick(&Button(kButtonAnalyse), Qt::LeftButton);
    for (int row = 1; row < grid.GetRowCount(); ++row)
        EXPECT_EQ(grid.GetItemText(row, kResultColumn), first[static_cast<std::size_t>(row - 1)]) << row;

    CMessageBoxAnswer summary(QMessageBox::Ok);
    QTest::mouseClick(&Button(kButtonRevise), Qt::LeftButton);
    ASSERT_TRUE(summary.Answered());
    EXPECT_TRUE(summary.Text().startsWith(
        QStringLiteral("%1口井已写入 AC_标准化，%2口井未写入").arg(corrected).arg(kWells - corrected)))
        << summary.Text().toStdString();
    EXPECT_EQ(static_cast<int>(CurveOfEveryWell("AC_标准化").size()), corrected) << "no unchanged copies";
}

// A first 分析 over all wells shows its progress window, and 取消 in it stops the pass: the
// corrections stay empty, the dialog stays usable, and the next 分析 fills them.
TEST_F(LargeFieldTest, TheFirstAnalysisShowsItsProgressAndStopsAtCancel)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithAKeyWell());
    IGridCtrl& grid = *grid_;
    ClickTheCorrectedHeader();
    ASSERT_EQ(progress_->Dialog(), nullptr) << "the header's pass closed its window";
    const auto corrections = [&] {
        int filled = 0;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            filled += grid.GetItemText(row, kResultColumn).empty() ? 0 : 1;
        return filled;
    };

    // The user presses 取消 in each progress window the 分析 opens, as soon as it shows; on
    // one worker, so that the pass has wells left to skip when the window shows.
    const ScopedWorkerCount oneWorker(1);
    int windowsShown = 0;
    int cancelsClicked = 0;
    QProgressDialog* seen = nullptr;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QProgressDialog* window = progress_->Dialog();
        if (window == nullptr || progress_->IsCancelled())
            return;
        if (window != seen)
            ++windowsShown;
        seen = window;
        if (auto* cancel = window->findChild<QPushButton*>(); cancel != nullptr && cancel->isVisible()) {
            ++cancelsClicked;
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    user.start(0);
    QTest::mouseClick(&Button(kButtonAnalyse), Qt::LeftButton);
    user.stop();
    EXPECT_GT(windowsShown, 0) << "the 分析 shows its progress";
    ASSERT_GT(cancelsClicked, 0);
    EXPECT_EQ(corrections(), 0) << "a stopped 分析 fills no correction";

    QTest::mouseClick(&Button(kButtonAnalyse), Qt::LeftButton);
    EXPECT_GT(corrections(), kWells / 2);
}

// The user clicks the 被校正井 header, whose pass makes the first reading of the logs, and
// presses 分析 before that pass's window appears: the click is not lost under the window.
TEST_F(LargeFieldTest, AnAnalysisClickedBeforeTheProgressWindowAppearsStillRuns)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithAKeyWell());
    IGridCtrl& grid = *grid_;
    atNextPassStart = [&] { QueueClick(Button(kButtonAnalyse)); };
    ClickTheCorrectedHeader();
    ASSERT_FALSE(atNextPassStart) << "the header click ran a pass";

    const auto corrections = [&] {
        int filled = 0;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            filled += grid.GetItemText(row, kResultColumn).empty() ? 0 : 1;
        return filled;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return corrections() > kWells / 2; }, 5000)) << corrections() << " corrections";
}

} // namespace
} // namespace apptest
