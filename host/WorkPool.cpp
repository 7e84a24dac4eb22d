/*
 * Runs numbered items either in order on the calling thread or on workers that draw the numbers
 * from a shared counter. Workers queue finished numbers under a mutex; the calling thread empties
 * that queue in Report, where it also calls finished and asks stop. A stop or an exception sets
 * one flag that workers check before taking another item. An item's exception is rethrown only
 * after the threads are joined.
 */
#include "host/WorkPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

namespace {

std::atomic<int> configuredWorkers{0};

// How often the calling thread asks whether to stop while no item finishes.
constexpr auto kStopPoll = std::chrono::milliseconds(30);

int HardwareThreads()
{
    // The standard lets this return 0 when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

bool RunInOrder(int count, const WorkPoolRun& run)
{
    for (int i = 0; i < count; ++i) {
        if (run.stop && run.stop())
            return false;
        run.work(i);
        if (run.finished)
            run.finished(i);
    }
    return true;
}

// What the workers and the calling thread share during one run.
class PoolState {
public:
    PoolState(int count, const WorkPoolRun& run) : count_(count), run_(run) {}

    void Work()
    {
        while (!stopping_.load()) {
            // Each number goes to one worker. Every worker that runs out of items still adds one:
            // 3 items on 2 workers leave next_ at 5.
            const int i = next_.fetch_add(1);
            if (i >= count_)
                break;
            std::exception_ptr error;
            try {
                run_.work(i);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is stored
                // for the calling thread.
                error = std::current_exception();
            }
            const std::lock_guard lock(mutex_);
            if (error) {
                stopping_ = true;
                if (!error_ || i < errorItem_) {
                    error_ = error;
                    errorItem_ = i;
                }
            } else {
                finished_.push_back(i);
            }
            changed_.notify_one();
        }
        // Counted down under the mutex after the last push, so when Report sees 0 every finished
        // item is already queued.
        const std::lock_guard lock(mutex_);
        --running_;
        changed_.notify_one();
    }

    // Must come before the threads start: with running_ still 0, Report would return at once.
    void Start(int workers) { running_ = workers; }
    void Stop() { stopping_ = true; }

    // Reports finished items until every worker has ended; returns how many were reported.
    int Report()
    {
        int reported = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait_for(lock, kStopPoll, [&] { return !finished_.empty() || running_ == 0; });
            std::vector<int> batch;
            // Taken together with ended under one lock, then reported unlocked so that a slow
            // callback does not hold up the workers.
            batch.swap(finished_);
            const bool ended = running_ == 0;
            lock.unlock();
            for (const int i : batch) {
                if (run_.finished)
                    run_.finished(i);
                ++reported;
            }
            if (ended)
                return reported;
            if (!stopping_.load() && run_.stop && run_.stop())
                stopping_ = true;
            lock.lock();
        }
    }

    void RethrowError() const
    {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    const int count_;
    const WorkPoolRun& run_;
    std::atomic<int> next_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> finished_; // finished, not reported yet
    int running_ = 0;
    std::exception_ptr error_;
    int errorItem_ = 0;
};

} // namespace

int WorkerCount()
{
    const int n = configuredWorkers.load();
    return n > 0 ? n : HardwareThreads();
}

void SetWorkerCount(int count)
{
    configuredWorkers.store(count > 0 ? count : 0);
}

// Saves the raw setting, not WorkerCount(), so a saved 0 restores the default.
ScopedWorkerCount::ScopedWorkerCount(int count) : previous_(configuredWorkers.load())
{
    SetWorkerCount(count);
}

ScopedWorkerCount::~ScopedWorkerCount()
{
    SetWorkerCount(previous_);
}

bool RunOnPool(int count, int threads, const WorkPoolRun& run)
{
    if (count <= 0)
        return true;
    if (threads <= 1 || count == 1)
        return RunInOrder(count, run);
    if (run.stop && run.stop())
        return false;

    PoolState state(count, run);
    const int workers = std::min(threads, count);
    state.Start(workers);
    int reported = 0;
    {
        // Declared after state and in an inner block: jthread joins on destruction, so the workers
        // end before state goes away and before the error is read without a lock.
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(workers));
        try {
            for (int w = 0; w < workers; ++w)
                pool.emplace_back([&state] { state.Work(); });
            reported = state.Report();
        } catch (...) {
            // A thread that would not start, or a report that threw: let the others end first.
            state.Stop();
            throw;
        }
    }
    state.RethrowError();
    // A stop that comes after the last item was taken still gives true.
    return reported == count;
}

void ForEachOnPool(int count, const std::function<void(int)>& work)
{
    RunOnPool(count, WorkerCount(), WorkPoolRun{work, {}, {}});
}

} // namespace host
