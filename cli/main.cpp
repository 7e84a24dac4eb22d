/*
 * Sets the message language, declares the common options and the subcommands, parses the command
 * line and runs the one action that the chosen subcommand stored. Keeping parsing and running
 * apart lets the worker count be set before work starts, and separates the usage status from the
 * failure status.
 */
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "host/HeapReuse.h"
#include "host/WorkPool.h"
#include "host/text/Language.h"
#include "host/text/Messages.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

using namespace host;

namespace {

// The value of --lang wherever it stands: messages made while the command line is parsed
// (a validator's) already speak the language asked for.
std::string_view LanguageOption(int argc, char** argv)
{
    constexpr std::string_view kOption = "--lang";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Accepts "--lang en" and "--lang=en", and the first match wins. A trailing "--lang"
        // without a value gives an empty view, as does no option at all. The view points into
        // argv, so it stays valid throughout main.
        if (argument == kOption && i + 1 < argc)
            return argv[i + 1];
        if (argument.starts_with(kOption) && argument.size() > kOption.size() && argument[kOption.size()] == '=')
            return argument.substr(kOption.size() + 1);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    ReuseFreedHeapMemory();
    SetCurrentLanguage(ChooseLanguage(LanguageOption(argc, argv), MessageLocale()));
    CLI::App app{"curvestd: standardize one well-log curve type across the wells of a field"};
    app.require_subcommand(1);
    // Given before or after the command's own options.
    app.fallthrough();
    // The option's range starts at 1, so 0 can only mean that --jobs was not given.
    int jobs = 0;
    app.add_option("--jobs", jobs, "wells worked on at once (default: the machine's hardware threads; 1: one at a time)")
        ->check(CLI::Range(1, 4096));
    // Never read afterwards: the language was set above. The option is declared so that the parser
    // accepts it and checks its value.
    std::string language;
    app.add_option("--lang", language, "language of the messages: zh (default) or en; an English LANG picks en too")
        ->check(CLI::IsMember({"zh", "en"}));
    // The callbacks hold a reference to this object, so it has to live through the parse.
    cli::CommandAction action;
    cli::RegisterInfoCommand(app, action);
    cli::RegisterMakeDemoCommand(app, action);
    cli::RegisterHistogramCommand(app, action);
    cli::RegisterMeanVarianceCommand(app, action);
    cli::RegisterTwoPointCommand(app, action);
    cli::RegisterTrendCommand(app, action);
    cli::RegisterRunsCommand(app, action);
    cli::RegisterUndoCommand(app, action);
    cli::RegisterCurvesCommand(app, action);
    cli::RegisterBatchCommand(app, action);
    try {
        // Both help exceptions derive from ParseError and must be caught before it, or asking for
        // help would end with the usage status.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped so that every parse error
        // gives the same status.
        app.exit(e);
        return cli::kExitUsage;
    }
    SetWorkerCount(jobs);
    // Calling an empty std::function would throw and be reported as an unexpected failure.
    if (!action)
        return cli::kExitUsage;
    // Whatever a file, a plan or the machine brings, the command ends with a message.
    try {
        return action();
    } catch (const std::exception& e) {
        std::cerr << MessageText(MessageId::CliError, {MessageText(MessageId::CliUnexpectedFailure, {e.what()})})
                  << '\n';
    } catch (...) {
        std::cerr << MessageText(MessageId::CliError, {MessageText(MessageId::CliUnexpectedFailure, {"?"})}) << '\n';
    }
    return cli::kExitFailure;
}
