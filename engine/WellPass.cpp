/*
 * Runs one visit per listed well on the worker pool and moves the progress window as visits
 * finish. Each visit collects the store's notes in a slot of its own, and the slots reach the
 * store in well order once the pool has returned, whatever order the wells finished in.
 */
#include "engine/WellPass.h"

#include <cstddef>

#include "engine/ProcessProgress.h"
#include "host/WorkPool.h"
#include "host/wells/WellData.h"

using namespace host;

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

    int finished = 0;
    WorkPoolRun run;
    run.work = [&](int item) {
        const auto k = static_cast<std::size_t>(item);
        const StoreNoteCollector collect(notes[k]);
        visit(wells[k]);
    };
    run.finished = [&](int item) {
        visited[static_cast<std::size_t>(item)] = 1;
        // Steps by how many wells have finished, not by which: with wells 2, 5 and 7, the bar goes
        // to 2 first even if 7 is done first, so it does not jump back.
        progress.StepTo(wells[static_cast<std::size_t>(finished++)]);
    };
    // 取消, or a signal to the command line tool: no well starts any more, those in hand finish.
    run.stop = [&] { return progress.IsCancelled(); };

    const bool complete = RunOnPool(count, threads, run);

    if (pass.Store != nullptr)
        for (std::size_t k = 0; k < wells.size(); ++k)
            if (visited[k])
                pass.Store->TakeNotes(std::move(notes[k]));
    progress.Close();
    return complete;
}

} // namespace CurveStandardSpace
