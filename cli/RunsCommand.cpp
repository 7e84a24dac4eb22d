/*
 * Lists a project's recorded runs and undoes one of them. Listing takes no lock: it reads the log,
 * sends problems to err, and writes the runs in reverse log order as text or as a JSON array. Undo
 * holds the project's writer lock, leaves the work to UndoRun and turns the report it fills into
 * lines and an exit status. The register functions only bind options and store an action, which
 * main calls once the whole command line has been parsed.
 */
#include "cli/RunsCommand.h"

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunUndo.h"
#include "host/text/Messages.h"
#include "cli/ProjectSession.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/ProjectSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>

using namespace host;

namespace cli {
namespace {

using json = nlohmann::ordered_json;

// Makes any log value printable: an absent or null key gives "-", a string comes without its
// quotes, and anything else is its JSON text, so 5 prints as 5. The key must be tested first,
// because operator[] on a const object has no defined result for an absent key.
std::string Text(const json& entry, const char* key)
{
    if (!entry.contains(key) || entry[key].is_null())
        return "-";
    return entry[key].is_string() ? entry[key].get<std::string>() : entry[key].dump();
}

// Entries of different kinds share this one layout: a part is printed only where its key is
// present. The full list of runs comes along because UndoProgressOf needs it, besides the folder,
// to tell how far this run has been undone.
void WriteRun(const std::filesystem::path& project, const json& run, const std::vector<json>& runs, std::ostream& out)
{
    out << Text(run, "id") << "  " << Text(run, "time") << "  " << Text(run, "kind");
    if (run.contains("method"))
        out << "  " << Text(run, "method") << "  " << Text(run, "curve") << " -> " << Text(run, "result");
    if (run.contains("action"))
        out << "  " << Text(run, "action") << "  " << Text(run, "curve");
    if (run.contains("undoes"))
        out << "  " << Text(run, "undoes");
    // An empty lastUndo means that no undo touched this run. Otherwise filesLeft picks the
    // wording: 0 says undone, while 2 says partly undone with 2 files still to go.
    if (const UndoProgress undo = UndoProgressOf(project, runs, Text(run, "id")); !undo.lastUndo.empty())
        out << "  "
            << (undo.filesLeft == 0 ? MessageText(MessageId::CliRunUndoneBy, {undo.lastUndo})
                                    : MessageText(MessageId::CliRunPartlyUndoneBy, {undo.lastUndo, undo.filesLeft}));
    if (IsUnfinished(run))
        out << "  " << MessageText(MessageId::CliRunUnfinished);
    out << '\n';
    if (run.contains("method"))
        out << "  "
            << MessageText(MessageId::CliRunSelection, {Text(run, "grade"), Text(run, "selection"), Text(run, "layer")})
            << '\n';
    // The type is tested as well as the key, since items() on an array would list its indexes as
    // if they were setting names.
    if (run.contains("settings") && run["settings"].is_object())
        for (const auto& [key, value] : run["settings"].items())
            out << "  " << key << " = " << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
    if (run.contains("wells") && run["wells"].is_array())
        for (const json& well : run["wells"]) {
            out << "  " << MessageText(MessageId::CliRunWell, {Text(well, "name")}) << "  " << Text(well, "role") << "  "
                << Text(well, "top") << ".." << Text(well, "bottom");
            if (well.contains("correction") && well["correction"].is_array())
                for (const json& value : well["correction"])
                    out << "  " << Text(value, "column") << " " << Text(value, "text");
            // A well without a "written" flag counts as not written, and its reason prints as "-"
            // when none was recorded.
            out << "  "
                << (well.value("written", false) ? MessageText(MessageId::CliRunWellWritten)
                                                 : MessageText(MessageId::CliRunWellNotWritten, {Text(well, "why_not")}))
                << '\n';
        }
    if (run.contains("files") && run["files"].is_array())
        for (const json& file : run["files"])
            out << "  " << MessageText(MessageId::CliRunFile, {Text(file, "file")}) << '\n';
}

} // namespace

int RunRuns(const RunsOptions& options, std::ostream& out, std::ostream& err)
{
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined gets the same message as one that is no folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.project, ec)) {
        err << MessageText(MessageId::CliError, {MessageText(MessageId::CliNotProjectFolder, {options.project.string()})})
            << '\n';
        return kExitFailure;
    }
    const RunLogContents contents = ReadRuns(options.project);
    // Warnings go to err, which keeps out parseable as JSON under --json.
    for (const std::string& problem : contents.problems)
        err << MessageText(MessageId::CliWarning, {problem}) << '\n';
    // The settings are read for their warnings alone; no value from them is listed.
    for (const ProjectWarning& warning : ReadProjectSettings(options.project).warnings)
        err << MessageText(MessageId::CliWarning, {FormatWarning(warning)}) << '\n';
    // A run that was killed kept its backups but never got its line: they are the files as
    // they were before it, for a hand to put back.
    const std::filesystem::path backups = options.project / kBackupFolder;
    // Each entry's name is compared with the recorded run ids, and one without a match is
    // reported. A project with no backup folder skips the check, and one that cannot be opened
    // yields no entries.
    if (std::filesystem::is_directory(backups, ec))
        for (const auto& folder : std::filesystem::directory_iterator(backups, ec)) {
            const std::string id = folder.path().filename().string();
            if (std::none_of(contents.runs.begin(), contents.runs.end(),
                             [&](const json& run) { return run.value("id", std::string()) == id; }))
                err << MessageText(MessageId::CliWarning,
                                   {MessageText(MessageId::CliBackupOrphan,
                                                {(std::filesystem::path(kBackupFolder) / id).generic_string()})})
                    << '\n';
        }
    if (options.json) {
        json list = json::array();
        // The log has its newest run last, so walking it backwards gives newest first. With no
        // runs the output is still a valid document, an empty array.
        for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run)
            list.push_back(*run);
        // The replace handler substitutes bytes that are not valid UTF-8; the default handler
        // would throw on them and the whole list would be lost.
        out << list.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        return kExitOk;
    }
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run)
        WriteRun(options.project, *run, contents.runs, out);
    return kExitOk;
}

int RunUndo(const UndoOptions& options, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(options.project, ec)) {
        err << MessageText(MessageId::CliError, {MessageText(MessageId::CliNotProjectFolder, {options.project.string()})})
            << '\n';
        return kExitFailure;
    }
    std::string error;
    // Held until the function returns, so no other holder of the lock can write to the project
    // while files are put back and reported.
    const std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(options.project, ProjectLock::kDefaultWait, error);
    if (!lock) {
        err << MessageText(MessageId::CliError, {error}) << '\n';
        return kExitFailure;
    }
    UndoReport report;
    const bool done = UndoRun(options.project, options.run, report, error, options.force);
    // The report is printed before done is looked at, so that whatever it lists is still shown
    // when the undo failed part way.
    if (report.unfinished)
        err << MessageText(MessageId::CliWarning, {MessageText(MessageId::CliUndoUnfinished, {report.runId})}) << '\n';
    for (const std::string& file : report.restored)
        out << MessageText(MessageId::CliRestored, {file}) << '\n';
    for (const std::string& file : report.wasBefore)
        out << MessageText(MessageId::CliWasBefore, {file}) << '\n';
    // The folder named here is the undo's own backup, under undoId and not runId: it keeps the
    // bytes that the forced restore replaced.
    for (const std::string& file : report.forced)
        out << MessageText(MessageId::CliRestoredForced,
                           {file, (std::filesystem::path(kBackupFolder) / report.undoId).generic_string()})
            << '\n';
    for (const std::string& name : report.unregistered)
        out << MessageText(MessageId::CliUnregistered, {name}) << '\n';
    for (const std::string& name : report.registered)
        out << MessageText(MessageId::CliRegistered, {name}) << '\n';
    for (const std::string& file : report.leftAlone)
        err << MessageText(MessageId::CliLeftAlone, {file}) << '\n';
    // Under --force the hint would be pointless, as the user has already asked for it.
    if (!report.leftAlone.empty() && !options.force)
        err << MessageText(MessageId::CliUndoForceHint) << '\n';
    if (!done) {
        err << MessageText(MessageId::CliError, {error}) << '\n';
        return kExitFailure;
    }
    out << MessageText(MessageId::CliUndone, {report.runId, report.undoId}) << '\n';
    // An undo that went through but left files alone still counts as a failure for scripts: 3
    // files restored and 1 left alone prints the undone line and returns kExitFailure.
    return report.leftAlone.empty() ? kExitOk : kExitFailure;
}

void RegisterRunsCommand(CLI::App& app, CommandAction& action)
{
    // The parser keeps references to these fields and fills them after this function has returned.
    // The callback's copy of the pointer keeps them alive until then, and the action's copy until
    // the command has run.
    auto options = std::make_shared<RunsOptions>();
    CLI::App* command = app.add_subcommand("runs", "List the recorded runs, newest first");
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_flag("--json", options->json, "machine-readable output");
    // The action is captured by reference, so the caller's object must outlive the parse. Nothing
    // runs here yet: the callback only stores what to do.
    command->callback([options, &action] { action = [options] { return RunRuns(*options, std::cout, std::cerr); }; });
}

void RegisterUndoCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<UndoOptions>();
    CLI::App* command = app.add_subcommand("undo", "Put back the files of a run (default: the last run)");
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_option("RUN", options->run, "the run's id (see curvestd runs)");
    command->add_flag("--force", options->force,
                      "also restore files changed since the run (their current bytes are backed up first)");
    command->callback([options, &action] { action = [options] { return RunUndo(*options, std::cout, std::cerr); }; });
}

} // namespace cli
