/*
 * Reads a project's LAS files again on a thread of its own, which spreads them over the worker
 * pool and hands over the joined warnings in one call. Start copies paths, names and identities
 * out of the store first, so the thread needs only that list and the files. Stop joins the thread.
 */
#include "app/LogDataCheck.h"

#include "host/WorkPool.h"
#include "host/wells/LasParser.h"

using namespace host;

CLogDataCheck::~CLogDataCheck()
{
    Stop();
}

void CLogDataCheck::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    // Cleared only after the join; cleared earlier, a running check could miss the request.
    stop_ = false;
}

void CLogDataCheck::Start(CWellDataManager& store, Deliver deliver)
{
    Stop();
    std::vector<LogFile> logs;
    for (int i = 0; i < store.GetWellLogCount(); ++i) {
        const CWellLog* log = store.GetWellLogByIndex(i);
        if (const auto* las = dynamic_cast<const LasLogStorage*>(log->GetStorage()))
            logs.push_back({las->File(), las->Describe(), IdentityOf(las->File())});
    }
    thread_ = std::thread([this, logs = std::move(logs), deliver = std::move(deliver)] {
        std::vector<std::vector<ProjectWarning>> found(logs.size());
        WorkPoolRun run;
        // Each item writes only its own slot, so no lock is needed and the order of finishing does
        // not matter.
        run.work = [&](int i) { found[static_cast<std::size_t>(i)] = Check(logs[static_cast<std::size_t>(i)]); };
        run.finished = [](int) {};
        run.stop = [this] { return stop_.load(); };
        if (!RunOnPool(static_cast<int>(logs.size()), WorkerCount(), run))
            return;
        std::vector<ProjectWarning> warnings;
        for (auto& log : found)
            warnings.insert(warnings.end(), std::make_move_iterator(log.begin()), std::make_move_iterator(log.end()));
        deliver(std::move(warnings));
    });
}

// What a load of the file would list: the header's warnings (listed already when the
// project opened) and the rows'.
std::vector<ProjectWarning> CLogDataCheck::Check(const LogFile& log)
{
    std::vector<ProjectWarning> warnings;
    if (!log.identity || IdentityOf(log.file) != log.identity)
        return {};
    const LasFileHeader file = ReadLasFile(log.file, log.name, warnings);
    if (!file.ok)
        return {};
    ParseLasData(file.text, file.header, log.name, warnings);
    // Compared again after the read: a file rewritten meanwhile could give warnings that fit
    // neither state.
    if (IdentityOf(log.file) != log.identity)
        return {};
    return warnings;
}
