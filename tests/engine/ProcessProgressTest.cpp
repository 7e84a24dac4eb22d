/*
 * Checks when the progress helper opens the installed window, what it passes on and how often,
 * using a clock the tests set by hand and a window that records its calls. Each test creates the
 * helper, gives it a maximum, moves the time forward and then steps. The window opens only from
 * within a step, so nothing is recorded before one.
 */
#include "engine/ProcessProgress.h"

#include <gtest/gtest.h>

#include "tests/engine/ProgressFixture.h"

using namespace host;

using CurveStandardSpace::CProcessProgress;
using testfield::RecordingProgressWindow;

namespace {

class ProcessProgressTest : public ::testing::Test {
protected:
    CProcessProgress::Clock Clock()
    {
        // Reads the member at each call, so changing it later moves the time for a helper that
        // already exists.
        return [this] { return now; };
    }

    std::uint32_t now = 1000;
    RecordingProgressWindow window;
    // Declared after the window, so it is uninstalled before the window is destroyed.
    ScopedProcessDialog installed{&window};
};

} // namespace

TEST_F(ProcessProgressTest, QuickPassesNeverOpenTheWindow)
{
    CProcessProgress progress(Clock());
    progress.SetTitle("t");
    progress.SetMaxValue(10);
    now += 300; // exactly 300 ms is not more than 300 ms
    for (int i = 0; i < 10; ++i)
        progress.StepTo(i);
    progress.Close();
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(window.positions.empty());
}

TEST_F(ProcessProgressTest, OpensAfter300msOnlyInTheFirstHalf)
{
    CProcessProgress late(Clock());
    late.SetMaxValue(10);
    now += 301;
    late.StepTo(5); // 5 is not below 10 / 2
    EXPECT_FALSE(late.IsWindowOpen());
    late.StepTo(4);
    EXPECT_TRUE(late.IsWindowOpen());
    late.StepTo(9); // once open, it stays open to the end
    late.Close();
    // No title was set, yet the window is still given one, an empty string, when it opens.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"max 10", "title ", "close"}));
    EXPECT_EQ(window.positions, (std::vector<int>{4, 9}));
}

TEST_F(ProcessProgressTest, GivesTheWindowMaximumThenTitleAndPassesChangesOn)
{
    CProcessProgress progress(Clock());
    progress.SetTitle("正在读取数据......");
    progress.SetMaxValue(4);
    now += 1000;
    // Opening delivers the stored maximum and title, in that order whatever order they were set
    // in; later changes go straight through.
    progress.StepTo(0);
    progress.SetTitle("b");
    progress.SetMaxValue(8);
    progress.Close();
    progress.Close(); // a closed window is forgotten
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"max 4", "title 正在读取数据......", "title b", "max 8", "close"}));
}

TEST_F(ProcessProgressTest, TickCountWrapAroundIsASmallDifference)
{
    now = 0xFFFFFF00u;
    CProcessProgress progress(Clock());
    progress.SetMaxValue(10);
    now = 0x00000100u; // 512 ms later, after the wrap
    // The unsigned 32-bit difference 0x100 - 0xFFFFFF00 is 0x200, so the wrap does not look like a
    // huge or negative time.
    progress.StepTo(0);
    EXPECT_TRUE(progress.IsWindowOpen());
}

TEST_F(ProcessProgressTest, ReachesTheWindowAboutAHundredTimes)
{
    struct Case {
        int wells;
        int updates;
        int every;
    };
    // 150 / 100 is 1: every position; 250 / 100 is 2: even positions; below 100: every one.
    const Case cases[] = {{150, 150, 1}, {250, 125, 2}, {60, 60, 1}, {1000, 100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wells);
        window.positions.clear();
        CProcessProgress progress(Clock());
        progress.SetMaxValue(c.wells);
        // Enough time passes before position 0 for the window to open on the first step, so the
        // delay costs no updates and the counts are exact.
        now += 500;
        for (int i = 0; i < c.wells; ++i)
            progress.StepTo(i);
        progress.Close();
        ASSERT_EQ(static_cast<int>(window.positions.size()), c.updates);
        for (int p : window.positions)
            EXPECT_EQ(p % c.every, 0);
    }
}

TEST(ProcessProgress, WithoutAnInstalledWindowNothingIsShown)
{
    // This test runs without the fixture and relies on no other test having left a window
    // installed.
    ASSERT_EQ(AfxGetProcessDialog(), nullptr);
    std::uint32_t now = 0;
    CProcessProgress progress([&now] { return now; });
    progress.SetMaxValue(10);
    now = 10000;
    progress.StepTo(0);
    EXPECT_FALSE(progress.IsWindowOpen());
}
