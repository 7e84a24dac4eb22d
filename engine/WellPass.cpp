#include "engine/WellPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/ProcessProgress.h"
#include "host/WorkPool.h"
#include "host/wells/WellData.h"

namespace CurveStandardSpace {

bool RunWellPass(const WellPass& pass, const std::function<void(int)>& visit)
{
    CProcessProgress progress;
    progress.SetTitle(pass.Title);
    progress.SetMaxValue(pass.Maximum);

    const std::vector<int>& wells = pass.Wells;
    const int count = static_cast<int>(wells.size());
    const int threads = WorkerCount();
    std::vector<StoreNotes> notes(wells.size());
    std::vector<char> visited(wells.size(), 0);

    // The order of work: the lead first when the wells run side by side.
    std::vector<int> order(wells.size());
    for (int k = 0; k < count; ++k)
        order[static_cast<std::size_t>(k)] = k;
    const auto lead = std::find(wells.begin(), wells.end(), pass.Lead);
    const bool leadFirst = threads > 1 && lead != wells.end();
    if (leadFirst)
        std::rotate(order.begin(), order.begin() + (lead - wells.begin()), order.begin() + (lead - wells.begin()) + 1);

    int finished = 0;
    WorkPoolRun run;
    run.work = [&](int item) {
        const std::size_t k = static_cast<std::size_t>(order[static_cast<std::size_t>(item)]);
        const StoreNoteCollector collect(notes[k]);
        visit(wells[k]);
    };
    run.finished = [&](int item) {
        visited[static_cast<std::size_t>(order[static_cast<std::size_t>(item)])] = 1;
        progress.StepTo(wells[static_cast<std::size_t>(finished++)]);
    };
    // 取消, or a signal to the command line tool: no well starts any more, those in hand finish.
    run.stop = [&] { return progress.IsCancelled(); };

    bool complete = true;
    if (leadFirst) {
        // Alone, on this thread: the others read what it leaves.
        complete = RunOnPool(1, 1, run);
        WorkPoolRun rest = run;
        rest.work = [&](int item) { run.work(item + 1); };
        rest.finished = [&](int item) { run.finished(item + 1); };
        complete = complete && RunOnPool(count - 1, threads, rest);
    } else {
        complete = RunOnPool(count, threads, run);
    }

    if (CWellDataManager* store = CWellDataManager::Instance())
        for (std::size_t k = 0; k < wells.size(); ++k)
            if (visited[k])
                store->TakeNotes(std::move(notes[k]));
    progress.Close();
    return complete;
}

} // namespace CurveStandardSpace
