/*
 * Renames or deletes a curve in a project's wells and reports the result well by well. RunCurves
 * refuses an unknown action before it locks or reads anything, then takes the write lock, opens
 * the project and calls Change on the shared CWellDataManager. Change checks the arguments, leaves
 * the work to ChangeCurve and prints what came back. A UsageError thrown there becomes the usage
 * exit status.
 */
#include "cli/CurvesCommand.h"

#include "cli/Commands.h"
#include "cli/DialogRun.h"
#include "cli/ExitStatus.h"
#include "cli/ProjectSession.h"
#include "host/runs/CurveManager.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/WellData.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

using namespace host;

namespace cli {
namespace {

int Change(const CurvesOptions& options, CWellDataManager& store, std::ostream& out, std::ostream& err)
{
    const bool rename = options.action == "mv";
    // The parser leaves NEW optional because rm takes none, so its presence is checked here
    // against the action: mv without it and rm with it are both usage errors.
    if (rename && options.newName.empty())
        throw UsageError(MessageText(MessageId::CliCurvesMvTakes));
    if (!rename && !options.newName.empty())
        throw UsageError(MessageText(MessageId::CliCurvesRmTakes, {options.newName}));
    const CurveChangeResult result =
        ChangeCurve(store, options.project, {rename, options.name, options.newName, SplitList(options.wells)});
    if (result.status == CurveChangeResult::Status::BadRequest)
        throw UsageError(result.error);
    // The result can hold changed wells and failures together, so both are listed, the first on
    // out and the second on err; only the status Done gives a successful exit.
    for (const std::string& well : result.changed)
        out << (rename ? MessageText(MessageId::CliCurveRenamed, {options.name, options.newName, well})
                       : MessageText(MessageId::CliCurveRemoved, {options.name, well}))
            << '\n';
    for (const std::string& failure : result.failures)
        err << MessageText(MessageId::CliError, {failure}) << '\n';
    if (!result.error.empty())
        err << MessageText(MessageId::CliError, {result.error}) << '\n';
    return result.status == CurveChangeResult::Status::Done ? kExitOk : kExitFailure;
}

} // namespace

int RunCurves(const CurvesOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.action != "rm" && options.action != "mv") {
        err << MessageText(MessageId::CliError, {MessageText(MessageId::CliCurvesAction, {options.action})}) << '\n';
        return kExitUsage;
    }
    // Declared before the session and so released after it: the project is read, changed and
    // closed under the lock.
    std::unique_ptr<ProjectLock> lock;
    if (!LockForWriting(options.project, lock, err))
        return kExitFailure;
    ProjectSession session(options.project);
    if (!session.IsOpen()) {
        err << MessageText(MessageId::CliError, {session.Error()}) << '\n';
        return kExitFailure;
    }
    session.ReportNewWarnings(err);
    try {
        return Change(options, *CWellDataManager::Instance(), out, err);
    } catch (const UsageError& e) {
        err << MessageText(MessageId::CliError, {e.what()}) << '\n';
        return kExitUsage;
    }
}

void RegisterCurvesCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<CurvesOptions>();
    CLI::App* command = app.add_subcommand("curves", "Delete (rm NAME) or rename (mv NAME NEW) a curve in the wells' logs");
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_option("ACTION", options->action, "rm or mv")->required();
    command->add_option("NAME", options->name, "the curve")->required();
    command->add_option("NEW", options->newName, "the new name (mv)");
    command->add_option("--wells", options->wells, "the wells, W,W,... (default: every well that has the curve)")
        ->delimiter(',');
    command->callback([options, &action] { action = [options] { return RunCurves(*options, std::cout, std::cerr); }; });
}

} // namespace cli
