/*
 * Runs passes over wells on several workers and checks that the visible outcome does not depend on
 * thread timing. The callbacks sleep so that wells overlap or finish out of order, while atomics
 * count what has started and finished. Warnings and the last error must come out in well order,
 * the progress bar must only move forward, and a cancelled pass must still complete the wells it
 * has begun. Worker count, store and progress window are installed for the length of a test by
 * scoped objects.
 */
#include "engine/WellPass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ProgressFixture.h"
#include "host/WorkPool.h"
#include "host/wells/WellData.h"

using namespace host;

namespace {

using namespace CurveStandardSpace;
using namespace std::chrono_literals;

// Counts the wells done, and notes it at each position update.
class LiveProgressWindow : public testfield::RecordingProgressWindow {
public:
    explicit LiveProgressWindow(const std::atomic<int>& done) : done_(done) {}
    void SetPos(int position) override
    {
        // The base class records the position first, so each entry of doneAtUpdate belongs to the
        // position with the same index.
        RecordingProgressWindow::SetPos(position);
        doneAtUpdate.push_back(done_.load());
    }
    std::vector<int> doneAtUpdate;

private:
    // Refers to the test's own counter, which must be declared before the window and so outlive
    // it.
    const std::atomic<int>& done_;
};

} // namespace

TEST(WellPass, WarningsReachTheStoreInWellOrderWhateverOrderTheWellsFinishIn)
{
    const ScopedWorkerCount workers(4);
    ScopedWellDataManager store(std::make_unique<CWellDataManager>());
    WellPass pass;
    // Maximum counts table rows, not wells: six of the twelve rows are in this pass.
    pass.Maximum = 12;
    pass.Wells = {0, 2, 3, 5, 8, 11};
    pass.Store = &*store;
    RunWellPass(pass, [&](int i) {
        // Later wells finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (12 - i)));
        store->AddWarningOnce({"logs/W" + std::to_string(i) + ".las", 1, "bad line"});
        // Six wells report this same warning. It is kept once, and its place must be right after
        // W0, the first well in order, even though another well reports it earlier in time.
        store->AddWarningOnce({"logs/shared.las", std::nullopt, "seen by every well"});
        store->SetLastError("well " + std::to_string(i));
    });
    std::vector<std::string> files;
    for (const ProjectWarning& w : store->Warnings())
        files.push_back(w.file);
    EXPECT_EQ(files, (std::vector<std::string>{"logs/W0.las", "logs/shared.las", "logs/W2.las", "logs/W3.las",
                                               "logs/W5.las", "logs/W8.las", "logs/W11.las"}));
    EXPECT_EQ(store->GetLastError(), "well 11") << "the last well's error, as one thread would leave it";
}

TEST(WellPass, TheBarStepsAsWellsFinishThroughTheOneThreadPositions)
{
    // Twenty wells of 50 ms on two workers take about 500 ms, which leaves some 200 ms of updates
    // after the window opens.
    const ScopedWorkerCount workers(2);
    std::atomic<int> done{0};
    LiveProgressWindow window(done);
    const ScopedProcessDialog installed(&window);
    WellPass pass;
    // 20 wells among 80 rows: the pass is in its first half when the window opens.
    pass.Maximum = 80;
    // The pass holds the even rows 0 to 38, so an odd position could not belong to one of its
    // wells.
    for (int i = 0; i < 40; i += 2)
        pass.Wells.push_back(i);
    RunWellPass(pass, [&](int) {
        std::this_thread::sleep_for(50ms);
        ++done;
    });
    ASSERT_FALSE(window.positions.empty()) << "the window opened after 300 ms";
    for (std::size_t k = 0; k < window.positions.size(); ++k) {
        EXPECT_EQ(window.positions[k] % 2, 0) << "a position a well of the pass holds";
        if (k > 0) {
            EXPECT_GT(window.positions[k], window.positions[k - 1]);
        }
    }
    EXPECT_LT(window.doneAtUpdate.front(), 20) << "the bar moved while wells were still in hand";
}

TEST(WellPass, AStoppedPassFinishesTheWellsInHandAndKeepsTheirWarnings)
{
    const ScopedWorkerCount workers(4);
    ScopedWellDataManager store(std::make_unique<CWellDataManager>());
    std::atomic<int> done{0};
    struct StoppingWindow : testfield::RecordingProgressWindow {
        explicit StoppingWindow(const std::atomic<int>& finished) : finished_(finished) {}
        // Asks for the stop once two wells are done, which leaves most of the forty unstarted.
        bool IsCancelled() const override { return finished_.load() >= 2; }
        const std::atomic<int>& finished_;
    } window(done);
    const ScopedProcessDialog installed(&window);
    WellPass pass;
    pass.Maximum = 40;
    pass.Store = &*store;
    for (int i = 0; i < 40; ++i)
        pass.Wells.push_back(i);
    std::atomic<int> started{0};
    const bool complete = RunWellPass(pass, [&](int i) {
        // Counted on entry, whereas done is counted after the warning is added. A well dropped
        // halfway would leave the two totals different.
        ++started;
        std::this_thread::sleep_for(5ms);
        store->AddWarningOnce({"logs/W" + std::to_string(i) + ".las", 1, "bad line"});
        ++done;
    });
    EXPECT_FALSE(complete);
    EXPECT_LT(started.load(), 40);
    EXPECT_EQ(done.load(), started.load()) << "every well in hand was finished";
    // Each well names its own file, so no warnings merge and their number equals the wells
    // finished.
    EXPECT_EQ(static_cast<int>(store->Warnings().size()), done.load());
}
