/*
 * Declares the info and make-demo subcommands and binds their options to a struct that parsing
 * fills in. The callback does not do the work: it stores a closure in action, which the caller
 * runs later for the exit status. The options sit in a shared_ptr because both the parser and the
 * stored action use them after the register function has returned.
 */
#include "cli/Commands.h"

#include "cli/ExitStatus.h"
#include "cli/InfoCommand.h"
#include "demo/FieldGenerator.h"
#include "host/text/Messages.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

using namespace host;

namespace cli {

void RegisterInfoCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "List the wells, curves, strata, curve types and warnings");
    command->add_option("PROJECT", options->project, "project folder")->required();
    command->add_flag("--json", options->json, "machine-readable output");
    // The callback refers to the caller's action, which must live until parsing is over; the inner
    // lambda holds its own share of the options.
    command->callback([options, &action] { action = [options] { return RunInfo(*options, std::cout, std::cerr); }; });
}

void RegisterMakeDemoCommand(CLI::App& app, CommandAction& action)
{
    struct Options {
        std::filesystem::path folder;
        demo::FieldOptions field;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand("make-demo", "Generate a synthetic field (project folder and truth.csv)");
    command->add_option("DIR", options->folder, "folder to create")->required();
    command->add_option("--wells", options->field.wells, "number of wells")->check(CLI::Range(1, 100000));
    command->add_option("--samples", options->field.samples, "samples per curve")->check(CLI::Range(2, 10000000));
    command->add_option("--seed", options->field.seed, "random seed");
    // The delimiter splits one argument, so 1.5,-2,0 gives three shifts.
    command->add_option("--gr-shifts", options->field.grShifts, "each well's GR shift in order, in place of the drawn ones")
        ->delimiter(',');
    command->callback([options, &action] {
        action = [options] {
            std::string error;
            if (!demo::GenerateField(options->folder, options->field, error)) {
                std::cerr << MessageText(MessageId::CliError, {error}) << '\n';
                // The casts make int the deduced return type, as CommandAction wants.
                return static_cast<int>(kExitFailure);
            }
            std::cout << MessageText(MessageId::CliFieldWritten, {options->folder.string()}) << '\n';
            return static_cast<int>(kExitOk);
        };
    });
}

} // namespace cli
