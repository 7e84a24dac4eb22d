#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "host/HeapReuse.h"
#include "host/WorkPool.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    ReuseFreedHeapMemory();
    CLI::App app{"curvestd: standardize one well-log curve type across the wells of a field"};
    app.require_subcommand(1);
    // Given before or after the command's own options.
    app.fallthrough();
    int jobs = 0;
    app.add_option("--jobs", jobs, "wells worked on at once (default: the machine's hardware threads; 1: one at a time)")
        ->check(CLI::Range(1, 4096));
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
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return cli::kExitUsage;
    }
    SetWorkerCount(jobs);
    return action ? action() : cli::kExitUsage;
}
