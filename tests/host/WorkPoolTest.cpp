/*
 * Runs items through RunOnPool and examines a log of what happened on which thread. RunLog
 * supplies the callbacks: work notes the start of an item and how many overlap, finished notes its
 * report. The tests then vary one thing each: the number of threads, a stop request, or an item
 * that throws. Short sleeps make the items overlap.
 */
#include "host/WorkPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace host;

namespace {

using namespace std::chrono_literals;

// What a run did, item by item; safe to fill from every thread.
struct RunLog {
    // Guards the vectors and mostInHand while the run is going; the tests read them without it
    // once RunOnPool has returned.
    std::mutex mutex;
    std::vector<int> started;
    std::vector<int> finished;
    std::vector<std::thread::id> workThreads;
    std::vector<std::thread::id> finishThreads;
    std::atomic<int> inHand{0};
    int mostInHand = 0;

    WorkPoolRun Run(std::chrono::milliseconds itemTime)
    {
        WorkPoolRun run;
        // The callbacks hold a pointer to this log, so it must outlive the run.
        run.work = [this, itemTime](int i) {
            const int now = ++inHand;
            {
                const std::lock_guard lock(mutex);
                started.push_back(i);
                workThreads.push_back(std::this_thread::get_id());
                mostInHand = std::max(mostInHand, now);
            }
            // The sleep is outside the lock; inside it, the items would wait for each other while
            // they sleep.
            std::this_thread::sleep_for(itemTime);
            --inHand;
        };
        run.finished = [this](int i) {
            const std::lock_guard lock(mutex);
            finished.push_back(i);
            finishThreads.push_back(std::this_thread::get_id());
        };
        return run;
    }
};

std::vector<int> Sorted(std::vector<int> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

TEST(WorkPool, EveryItemRunsOnceOnTheWorkersAndIsReportedOnTheCallingThread)
{
    RunLog log;
    EXPECT_TRUE(RunOnPool(40, 4, log.Run(1ms)));
    std::vector<int> all(40);
    for (int i = 0; i < 40; ++i)
        all[static_cast<std::size_t>(i)] = i;
    // Threads start items in no fixed order, so the log is sorted; a lost or repeated item still
    // shows.
    EXPECT_EQ(Sorted(log.started), all);
    EXPECT_EQ(Sorted(log.finished), all);
    EXPECT_LE(log.mostInHand, 4);
    EXPECT_GT(log.mostInHand, 1);
    for (const auto id : log.workThreads)
        EXPECT_NE(id, std::this_thread::get_id());
    for (const auto id : log.finishThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WorkPool, OneThreadRunsEveryItemInOrderOnTheCallingThread)
{
    // Zero threads must behave like one.
    for (const int threads : {1, 0}) {
        RunLog log;
        int asked = 0;
        WorkPoolRun run = log.Run(0ms);
        // Stop is asked before each item: three refusals let 0, 1 and 2 run, and the fourth
        // question ends the run.
        run.stop = [&] { return ++asked > 3; };
        EXPECT_FALSE(RunOnPool(10, threads, run));
        EXPECT_EQ(log.started, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(log.finished, log.started);
        for (const auto id : log.workThreads)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(WorkPool, StopHandsOutNoMoreItemsAndWaitsForThoseInHand)
{
    RunLog log;
    WorkPoolRun run = log.Run(20ms);
    run.stop = [&] { return log.finished.size() >= 2; };
    EXPECT_FALSE(RunOnPool(200, 3, run));
    EXPECT_EQ(log.inHand.load(), 0) << "the run returned with work in hand";
    EXPECT_EQ(Sorted(log.finished), Sorted(log.started)) << "every started item is reported";
    // Two reports and three workers leave only a few items started; 20 allows for slow scheduling
    // and is still far from 200.
    EXPECT_LT(log.started.size(), 20u);
    // A stop asked before anything starts starts nothing.
    RunLog none;
    WorkPoolRun refused = none.Run(0ms);
    refused.stop = [] { return true; };
    EXPECT_FALSE(RunOnPool(5, 3, refused));
    EXPECT_TRUE(none.started.empty());
}

TEST(WorkPool, AnItemsExceptionReachesTheCallerAfterEveryWorkerEnded)
{
    RunLog log;
    WorkPoolRun run = log.Run(5ms);
    // A copy, taken before run.work is replaced; the new function calls it to keep the logging.
    const auto work = run.work;
    run.work = [&, work](int i) {
        work(i);
        // Thrown after the logged work is done, so item 6 counts as started and inHand is already
        // lowered.
        if (i == 6)
            throw std::runtime_error("item 6");
    };
    try {
        RunOnPool(100, 4, run);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 6");
    }
    EXPECT_EQ(log.inHand.load(), 0);
    EXPECT_LT(log.started.size(), 100u) << "items kept being handed out after the failure";
    // The item that threw is never reported as finished.
    EXPECT_EQ(std::count(log.finished.begin(), log.finished.end(), 6), 0);
}

TEST(WorkPool, WorkerCountDefaultsToTheHardwareThreads)
{
    SetWorkerCount(3);
    EXPECT_EQ(WorkerCount(), 3);
    // Zero brings back the default, which also undoes the 3 set above for later tests.
    SetWorkerCount(0);
    // hardware_concurrency may return 0 when the number is unknown, hence at least 1.
    EXPECT_EQ(WorkerCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
