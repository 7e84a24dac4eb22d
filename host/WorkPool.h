#pragma once
// Runs independent items (one per well) on worker threads while the calling thread
// keeps the progress window and the stop question.
#include <functional>

namespace host {

// Worker threads the passes use: the setting, at least 1. By default the machine's
// hardware threads.
int WorkerCount();
// 0 or less goes back to the default.
void SetWorkerCount(int count);

// Sets the worker count for a scope, then puts back the setting it found.
class ScopedWorkerCount {
public:
    explicit ScopedWorkerCount(int count);
    ~ScopedWorkerCount();
    ScopedWorkerCount(const ScopedWorkerCount&) = delete;
    ScopedWorkerCount& operator=(const ScopedWorkerCount&) = delete;

private:
    int previous_;
};

struct WorkPoolRun {
    // Runs on a worker thread, at most once per item; items run in any order, several at a time.
    std::function<void(int)> work;
    // Runs on the calling thread after an item's work, in the order items finish.
    std::function<void(int)> finished;
    // Asked on the calling thread, between items and while they run; once true, no item
    // starts any more and the run waits for those in hand.
    std::function<bool()> stop;
};

// Runs items 0..count-1 on up to `threads` workers; with one thread (or one item) every
// item runs on the calling thread in order, asking stop before each. Returns whether
// every item ran. An exception thrown by an item's work is rethrown here once every
// worker has ended: that of the lowest item.
bool RunOnPool(int count, int threads, const WorkPoolRun& run);

// Runs work for items 0..count-1 on WorkerCount() workers, for work too short to need a
// progress window or a stop; returns once every item has run.
void ForEachOnPool(int count, const std::function<void(int)>& work);

} // namespace host
