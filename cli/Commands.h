#pragma once
// Each command adds its subcommand to the application and, when chosen, leaves the
// action to run once parsing succeeded.
#include <functional>

namespace CLI {
class App;
}

namespace cli {

using CommandAction = std::function<int()>;

void RegisterInfoCommand(CLI::App& app, CommandAction& action);
void RegisterMakeDemoCommand(CLI::App& app, CommandAction& action);
void RegisterHistogramCommand(CLI::App& app, CommandAction& action);
void RegisterMeanVarianceCommand(CLI::App& app, CommandAction& action);
void RegisterTwoPointCommand(CLI::App& app, CommandAction& action);
void RegisterTrendCommand(CLI::App& app, CommandAction& action);
void RegisterRunsCommand(CLI::App& app, CommandAction& action);
void RegisterUndoCommand(CLI::App& app, CommandAction& action);
void RegisterCurvesCommand(CLI::App& app, CommandAction& action);
void RegisterBatchCommand(CLI::App& app, CommandAction& action);

} // namespace cli
