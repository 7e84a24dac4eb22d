/*
 * Runs a JSON plan by turning every entry into the argument list of an ordinary method command.
 * RunBatch has ReadPlan build these lists and Parse try each one, so a mistake in the plan or in
 * an option ends the batch before any run is executed. It then executes each run once with
 * --analyse-only added and, unless this is a dry run, executes them again in plan order as given.
 * What passes between the steps is the list of PlannedRun; each execution parses its arguments
 * afresh, and RunWith redirects the standard streams around it.
 */
#include "cli/BatchCommand.h"

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

namespace cli {
namespace {

using json = nlohmann::json;

// ReadPlan accepts just these names, and each needs its Register call in Parse, where the name
// becomes the subcommand. A name added here alone would pass the plan check and then fail as a
// command line.
constexpr const char* kMethods[] = {"histogram", "meanvar", "twopoint", "trend"};
// Options whose values are lists of wells, given as W,W,...
constexpr const char* kWellLists[] = {"key", "correct", "wells"};
// Options a plan cannot give: the project is the batch's own.
constexpr const char* kOwnedByBatch[] = {"PROJECT", "project", "help"};

// Carries a message ready for the user. RunBatch turns it into the usage status; ReadPlan also
// catches it once itself, to add the run and the option to the text.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlannedRun {
    std::string name; // "run 2 (meanvar)"
    std::vector<std::string> arguments; // after the program name
};

// Strings pass unchanged and numbers take their JSON form, so 2.50 in the plan becomes the
// argument 2.5. Null, booleans and nested values are refused; a boolean gets here only from inside
// a list, since ReadPlan handles a plain one itself.
std::string ValueText(const json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    throw PlanError(MessageText(MessageId::CliPlanValueKind, {value.dump()}));
}

std::vector<PlannedRun> ReadPlan(const std::filesystem::path& file, const std::filesystem::path& project,
                                 bool& keepGoing)
{
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(file, bytes, error))
        throw PlanError(file.string() + ": " + error);
    // With exceptions off, malformed text gives a discarded value, which has to be ruled out
    // before anything else is asked of it.
    const json plan = json::parse(bytes, nullptr, false);
    if (plan.is_discarded())
        throw PlanError(MessageText(MessageId::CliPlanNotJson, {file.string()}));
    // Points into plan, at the whole document or at its "runs" member, so plan has to outlive the
    // loop below. A bare list has no place for keep_going, which then stays false.
    const json* runs = &plan;
    keepGoing = false;
    if (plan.is_object()) {
        // Unknown keys are refused rather than passed over, so a misspelt keep_going cannot leave
        // the default in force unnoticed.
        for (const auto& [key, value] : plan.items())
            if (key != "runs" && key != "keep_going")
                throw PlanError(MessageText(MessageId::CliPlanUnknownKey, {file.string(), key}));
        if (!plan.contains("runs"))
            throw PlanError(MessageText(MessageId::CliPlanNoRuns, {file.string()}));
        runs = &plan["runs"];
        if (plan.contains("keep_going")) {
            if (!plan["keep_going"].is_boolean())
                throw PlanError(MessageText(MessageId::CliPlanKeepGoing, {file.string()}));
            keepGoing = plan["keep_going"].get<bool>();
        }
    }
    if (!runs->is_array() || runs->empty())
        throw PlanError(MessageText(MessageId::CliPlanNoRun, {file.string()}));
    std::vector<PlannedRun> planned;
    for (std::size_t i = 0; i < runs->size(); ++i) {
        const json& run = (*runs)[i];
        PlannedRun next;
        next.name = MessageText(MessageId::CliPlanRunName, {i + 1});
        if (!run.is_object() || !run.contains("method") || !run["method"].is_string())
            throw PlanError(MessageText(MessageId::CliPlanNoMethod, {next.name}));
        const std::string method = run["method"].get<std::string>();
        next.name += " (" + method + ")";
        if (std::find(std::begin(kMethods), std::end(kMethods), method) == std::end(kMethods))
            throw PlanError(MessageText(MessageId::CliPlanUnknownMethod, {next.name, method}));
        for (const auto& [key, value] : run.items())
            if (key != "method" && key != "options")
                throw PlanError(MessageText(MessageId::CliPlanUnknownKey, {next.name, key}));
        next.arguments = {method, project.string()};
        // A missing options member counts as empty; one that is present but not an object, null
        // included, is an error.
        const json options = run.value("options", json::object());
        if (!options.is_object())
            throw PlanError(MessageText(MessageId::CliPlanOptionsObject, {next.name}));
        for (const auto& [key, value] : options.items()) {
            if (std::find(std::begin(kOwnedByBatch), std::end(kOwnedByBatch), key) != std::end(kOwnedByBatch))
                throw PlanError(MessageText(MessageId::CliPlanOptionNotForPlan, {next.name, key}));
            const std::string flag = "--" + key;
            try {
                // true gives the bare flag and false gives no argument at all, which leaves the
                // command's default in place.
                if (value.is_boolean()) {
                    if (value.get<bool>())
                        next.arguments.push_back(flag);
                } else if (value.is_array()) {
                    const bool wells =
                        std::find(std::begin(kWellLists), std::end(kWellLists), key) != std::end(kWellLists);
                    std::vector<std::string> items;
                    // The list ["A", "B"] becomes --wells A,B for a well list, --depth A --depth B
                    // for depth, and --range A B for any other key such as range. depth repeats
                    // its flag because that option takes one value per occurrence.
                    for (const json& item : value)
                        items.push_back(ValueText(item));
                    if (wells) {
                        std::string joined;
                        for (const std::string& item : items)
                            joined += (joined.empty() ? "" : ",") + item;
                        next.arguments.insert(next.arguments.end(), {flag, joined});
                    } else if (key == "depth") {
                        for (const std::string& item : items)
                            next.arguments.insert(next.arguments.end(), {flag, item});
                    } else {
                        next.arguments.push_back(flag);
                        next.arguments.insert(next.arguments.end(), items.begin(), items.end());
                    }
                } else {
                    next.arguments.insert(next.arguments.end(), {flag, ValueText(value)});
                }
            } catch (const PlanError& e) {
                // ValueText sees just the value, so the run's name and the key are added here.
                throw PlanError(MessageText(MessageId::CliPlanOptionBad, {next.name, key, e.what()}));
            }
        }
        planned.push_back(std::move(next));
    }
    return planned;
}

// Parses the arguments as the method's command would; the action runs it. Throws PlanError
// with CLI11's reason (which names the option) when the command line is wrong.
CommandAction Parse(const PlannedRun& run)
{
    // A new application for each call keeps one run's option values out of the next.
    CLI::App app;
    app.require_subcommand(1);
    CommandAction action;
    RegisterHistogramCommand(app, action);
    RegisterMeanVarianceCommand(app, action);
    RegisterTwoPointCommand(app, action);
    RegisterTrendCommand(app, action);
    // CLI11's vector overload of parse takes arguments from the back, so they are handed over
    // reversed: {histogram, P, --yes} goes in as {--yes, P, histogram}.
    std::vector<std::string> reversed(run.arguments.rbegin(), run.arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw PlanError(run.name + ": " + e.what());
    }
    if (!action)
        throw PlanError(MessageText(MessageId::CliPlanNothingToRun, {run.name}));
    return action;
}

// The run's arguments as a look that writes nothing: analyse only, no files.
PlannedRun AnalysisOnly(const PlannedRun& run)
{
    PlannedRun look{run.name, {}};
    for (std::size_t i = 0; i < run.arguments.size(); ++i) {
        const std::string& argument = run.arguments[i];
        // The flag and the file name after it are dropped together; a name left behind would
        // become a stray positional argument. {trend, P, --xls, t.xls, --yes, --curve, GR} ends as
        // {trend, P, --curve, GR, --analyse-only}.
        if (argument == "--xls" || argument == "--chart") {
            ++i;
            continue;
        }
        if (argument != "--yes")
            look.arguments.push_back(argument);
    }
    look.arguments.push_back("--analyse-only");
    return look;
}

// Runs the action with the standard streams sent to the given ones.
int RunWith(const CommandAction& action, std::ostream& out, std::ostream& err)
{
    // An action takes no stream parameters, so the buffers of the standard streams are swapped for
    // the call. Both exits put them back: a buffer left in place would dangle once the caller's
    // string stream is gone.
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    int status = kExitFailure;
    try {
        status = action();
    } catch (...) {
        std::cout.rdbuf(savedOut);
        std::cerr.rdbuf(savedErr);
        throw;
    }
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    return status;
}

} // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    bool keepGoing = false;
    std::vector<PlannedRun> runs;
    try {
        runs = ReadPlan(options.plan, options.project, keepGoing);
        // The returned actions are thrown away. This pass only looks for wrong command lines, so
        // an error in the last run shows before the first one starts.
        for (const PlannedRun& run : runs)
            Parse(run);
    } catch (const PlanError& e) {
        err << MessageText(MessageId::CliError, {e.what()}) << '\n';
        return kExitUsage;
    }
    // Every run looked at on the project before any writes: wells, curves and strata exist.
    for (const PlannedRun& run : runs) {
        std::ostringstream table;
        std::ostringstream problems;
        // Outside a dry run the table goes to a string that is not read again. Messages are held
        // back and shown only if the look fails.
        const int status = RunWith(Parse(AnalysisOnly(run)), options.dryRun ? out : table, problems);
        if (options.dryRun)
            out << "-- " << run.name << '\n';
        if (status != kExitOk) {
            std::istringstream lines(problems.str());
            for (std::string line; std::getline(lines, line);)
                err << run.name << ": " << line << '\n';
            // A usage status is passed on as it is; any other failing status becomes the general
            // failure.
            return status == kExitUsage ? kExitUsage : kExitFailure;
        }
    }
    if (options.dryRun)
        return kExitOk;
    int result = kExitOk;
    for (const PlannedRun& run : runs) {
        out << "== " << run.name << '\n';
        const int status = RunWith(Parse(run), out, err);
        if (status != kExitOk) {
            err << MessageText(MessageId::CliError, {MessageText(MessageId::CliPlanRunFailed, {run.name, status})})
                << '\n';
            // Stays a failure even if later runs succeed under keep_going.
            result = kExitFailure;
            if (!keepGoing)
                break;
        }
    }
    return result;
}

void RegisterBatchCommand(CLI::App& app, CommandAction& action)
{
    // Shared, because the parser writes into these fields and the action reads them after this
    // function has returned. action is captured by reference, so the caller must keep it alive
    // until parsing is over.
    auto options = std::make_shared<BatchOptions>();
    CLI::App* command = app.add_subcommand("batch", "Run a plan of standardizations (PLAN.json) in order");
    command->add_option("PLAN", options->plan, "the plan, a JSON file")->required();
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_flag("--dry-run", options->dryRun, "print each run's table, write nothing");
    command->callback([options, &action] { action = [options] { return RunBatch(*options, std::cout, std::cerr); }; });
}

} // namespace cli
