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

using namespace host;

namespace cli {
namespace {

using json = nlohmann::json;

constexpr const char* kMethods[] = {"histogram", "meanvar", "twopoint", "trend"};
// Options whose values are lists of wells, given as W,W,...
constexpr const char* kWellLists[] = {"key", "correct", "wells"};
// Options a plan cannot give: the project is the batch's own.
constexpr const char* kOwnedByBatch[] = {"PROJECT", "project", "help"};
// Options whose value is a file the run writes: a plan's stay inside the project.
constexpr const char* kOutputFiles[] = {"xls", "chart", "report"};


// Carries a message ready for the user. RunBatch turns it into the usage status; ReadPlan also
// catches it once itself, to add the run and the option to the text.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file a plan asks for, taken from the project folder; refused when it leads out of it.
std::string PlannedOutputFile(const std::filesystem::path& project, const std::string& value)
{
    const std::filesystem::path file = std::filesystem::path(value).is_absolute() ? std::filesystem::path(value) : project / value;
    const std::filesystem::path inside = file.lexically_normal().lexically_relative(project.lexically_normal());
    if (value.empty() || inside.empty() || *inside.begin() == ".." || !ResolvesInside(file, project))
        throw PlanError(MessageText(MessageId::CliPlanFileOutside, {value}));
    return file.lexically_normal().string();
}

// One option of a planned run, its values taken from the plan's JSON as they stand.
struct PlannedOption {
    std::string key;
    std::vector<std::string> values; // none: a flag
};

struct PlannedRun {
    std::string name; // "run 2 (meanvar)"
    std::string method;
    std::filesystem::path project;
    std::vector<PlannedOption> options;

    // The command line of the run. Every value is handed over where no parser takes it for
    // an option: "--key=value" (once for each value of an option that takes several), and
    // the project after "--".
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments{method};
        for (const PlannedOption& option : options) {
            const std::string flag = "--" + option.key;
            if (option.values.empty()) {
                arguments.push_back(flag);
            } else {
                for (const std::string& value : option.values)
                    arguments.push_back(flag + "=" + value);
            }
        }
        arguments.insert(arguments.end(), {"--", project.string()});
        return arguments;
    }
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

// The method's command as the batch parses it, to ask what each option takes.
class MethodCommandShape {
public:
    explicit MethodCommandShape(const std::string& method)
    {
        RegisterHistogramCommand(app_, action_);
        RegisterMeanVarianceCommand(app_, action_);
        RegisterTwoPointCommand(app_, action_);
        RegisterTrendCommand(app_, action_);
        command_ = app_.get_subcommand(method);
    }

    // The option's values from its JSON value, checked against what the option takes.
    PlannedOption Read(const std::string& key, const json& value) const
    {
        const CLI::Option* option = command_->get_option_no_throw("--" + key);
        if (option == nullptr) // the parse names it
            return {key, value.is_boolean() ? std::vector<std::string>{} : std::vector<std::string>{value.dump()}};
        const bool flag = option->get_expected_max() == 0;
        if (flag != value.is_boolean())
            throw PlanError(MessageText(flag ? MessageId::CliPlanFlagValue : MessageId::CliPlanValueKind, {value.dump()}));
        PlannedOption planned{key, {}};
        if (flag) {
            if (value.get<bool>())
                return planned;
            planned.key.clear(); // false: the flag is not given
            return planned;
        }
        const bool wells = std::find(std::begin(kWellLists), std::end(kWellLists), key) != std::end(kWellLists);
        const int expected = option->get_expected_min();
        const json items = value.is_array() ? value : json::array({value});
        if (key == "depth") {
            // WELL=TOP:BOTTOM is text; a number there is a mistake the run would not catch.
            for (const json& item : items) {
                if (!item.is_string())
                    throw PlanError(MessageText(MessageId::CliPlanValueNotText, {item.dump()}));
                planned.values.push_back(item.get<std::string>());
            }
            return planned;
        }
        for (const json& item : items)
            planned.values.push_back(ValueText(item));
        if (wells) {
            std::string joined;
            for (const std::string& item : planned.values)
                joined += (joined.empty() ? "" : ",") + item;
            planned.values = {joined};
        } else if (static_cast<int>(planned.values.size()) != std::max(expected, 1)) {
            throw PlanError(MessageText(MessageId::CliPlanValueCount, {std::max(expected, 1), value.dump()}));
        }
        return planned;
    }

private:
    CLI::App app_;
    CommandAction action_;
    CLI::App* command_ = nullptr;
};

std::vector<PlannedRun> ReadPlan(const std::filesystem::path& file, const std::filesystem::path& project,
                                 bool& keepGoing)
{
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(file, bytes, error))
        throw PlanError(file.string() + ": " + error);
    const json plan = json::parse(bytes, nullptr, false);
    if (plan.is_discarded())
        throw PlanError(MessageText(MessageId::CliPlanNotJson, {file.string()}));
    const json* runs = &plan;
    keepGoing = false;
    if (plan.is_object()) {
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
        next.project = project;
        if (!run.is_object() || !run.contains("method") || !run["method"].is_string())
            throw PlanError(MessageText(MessageId::CliPlanNoMethod, {next.name}));
        next.method = run["method"].get<std::string>();
        next.name += " (" + next.method + ")";
        if (std::find(std::begin(kMethods), std::end(kMethods), next.method) == std::end(kMethods))
            throw PlanError(MessageText(MessageId::CliPlanUnknownMethod, {next.name, next.method}));
        for (const auto& [key, value] : run.items())
            if (key != "method" && key != "options")
                throw PlanError(MessageText(MessageId::CliPlanUnknownKey, {next.name, key}));
        const json options = run.value("options", json::object());
        if (!options.is_object())
            throw PlanError(MessageText(MessageId::CliPlanOptionsObject, {next.name}));
        const MethodCommandShape shape(next.method);
        for (const auto& [key, value] : options.items()) {
            if (std::find(std::begin(kOwnedByBatch), std::end(kOwnedByBatch), key) != std::end(kOwnedByBatch))
                throw PlanError(MessageText(MessageId::CliPlanOptionNotForPlan, {next.name, key}));
            try {
                PlannedOption option = shape.Read(key, value);
                if (std::find(std::begin(kOutputFiles), std::end(kOutputFiles), key) != std::end(kOutputFiles))
                    for (std::string& file : option.values)
                        file = PlannedOutputFile(project, file);
                if (!option.key.empty())
                    next.options.push_back(std::move(option));
            } catch (const PlanError& e) {
                throw PlanError(MessageText(MessageId::CliPlanOptionBad, {next.name, key, e.what()}));
            }
        }
        planned.push_back(std::move(next));
    }
    return planned;
}

// Parses the run's command line as the method's command would; the action runs it. Throws
// PlanError with CLI11's reason (which names the option) when the command line is wrong.
CommandAction Parse(const PlannedRun& run)
{
    CLI::App app;
    app.require_subcommand(1);
    CommandAction action;
    RegisterHistogramCommand(app, action);
    RegisterMeanVarianceCommand(app, action);
    RegisterTwoPointCommand(app, action);
    RegisterTrendCommand(app, action);
    const std::vector<std::string> arguments = run.Arguments();
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw PlanError(run.name + ": " + e.what());
    }
    if (!action)
        throw PlanError(MessageText(MessageId::CliPlanNothingToRun, {run.name}));
    return action;
}

// The run as a look that writes nothing: analyse only, no files, no overwrite answer.
PlannedRun AnalysisOnly(const PlannedRun& run)
{
    constexpr const char* kWriting[] = {"xls", "chart", "report", "yes", "analyse-only"};
    PlannedRun look = run;
    std::erase_if(look.options, [&](const PlannedOption& option) {
        return std::find(std::begin(kWriting), std::end(kWriting), option.key) != std::end(kWriting);
    });
    look.options.push_back({"analyse-only", {}});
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
