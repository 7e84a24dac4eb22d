/*
 * Installs a project folder's store as the process-wide well data instance while a session object
 * lives, and prints the warnings that store gathers. A command that writes takes the lock first,
 * then opens the session and checks IsOpen(), and may ask for new warnings repeatedly.
 */
#include "cli/ProjectSession.h"

#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/WellData.h"

#include <ostream>

using namespace host;

namespace cli {

std::string FormatWarning(const ProjectWarning& warning)
{
    std::string text = warning.file;
    if (warning.line) {
        text += ':';
        text += std::to_string(*warning.line);
    }
    if (!text.empty())
        text += ": ";
    text += warning.message;
    return text;
}

ProjectSession::ProjectSession(const std::filesystem::path& folder) : folder_(folder)
{
    ProjectOpenResult result = OpenProjectFolder(folder);
    if (!result.store) {
        error_ = result.error.empty() ? MessageText(MessageId::CliCannotOpenProject, {folder.string()}) : result.error;
        return;
    }
    CWellDataManager::Install(std::move(result.store));
    open_ = true;
}

ProjectSession::~ProjectSession()
{
    // A failed open installed nothing, so it must not remove a store that someone else installed.
    if (open_)
        CWellDataManager::Install(nullptr);
}

void ProjectSession::ReportNewWarnings(std::ostream& err)
{
    CWellDataManager* store = CWellDataManager::Instance();
    if (store == nullptr)
        return;
    const auto& warnings = store->Warnings();
    // The position survives between calls: after 3 printed warnings and 2 new ones, the next call
    // prints just the 2.
    for (; reported_ < warnings.size(); ++reported_)
        err << MessageText(MessageId::CliWarning, {FormatWarning(warnings[reported_])}) << '\n';
}

bool LockForWriting(const std::filesystem::path& project, std::unique_ptr<ProjectLock>& lock, std::ostream& err)
{
    std::error_code ec;
    // True with lock still null: success here does not mean that a lock is held.
    if (!std::filesystem::is_directory(project, ec))
        return true;
    std::string error;
    lock = ProjectLock::Acquire(project, ProjectLock::kDefaultWait, error);
    if (!lock) {
        err << MessageText(MessageId::CliError, {error}) << '\n';
        return false;
    }
    return true;
}

} // namespace cli
