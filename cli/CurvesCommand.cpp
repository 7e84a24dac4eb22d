#include "cli/CurvesCommand.h"

#include "cli/Commands.h"
#include "cli/DialogRun.h"
#include "cli/ExitStatus.h"
#include "cli/ProjectSession.h"
#include "host/TextCompare.h"
#include "host/runs/RunLog.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/LasText.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/WellData.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace cli {
namespace {

using json = nlohmann::ordered_json;

bool HoldsCurve(CWellLog& log, const std::string& name)
{
    for (int c = 0; c < log.GetColumnCount(); ++c)
        if (EqualsIgnoreCase(log.GetColumnByIndex(c)->GetName(), name))
            return true;
    return false;
}

// The wells to change, in the field's order; a usage error for a name the project lacks.
std::vector<std::string> ChosenWells(CWellDataManager& store, const std::vector<std::string>& named)
{
    const std::vector<std::string> wells = SplitList(named);
    for (const std::string& well : wells)
        if (store.GetWellPosition()->GetData(well) == nullptr)
            throw UsageError("the project has no well \"" + well + "\"");
    std::vector<std::string> chosen;
    for (int i = 0; i < store.GetWellPosition()->GetCount(); ++i) {
        const std::string well = store.GetWellPosition()->GetName(i);
        if (wells.empty() || std::find(wells.begin(), wells.end(), well) != wells.end())
            chosen.push_back(well);
    }
    return chosen;
}

// The registry after the files: a name no log holds any more goes, a new name comes in.
void FollowRegistry(const CurvesOptions& options, json& entry, std::ostream& err)
{
    ProjectOpenResult opened = OpenProjectFolder(options.project);
    json registered = json::array();
    json unregistered = json::array();
    if (opened.store) {
        CWellLogTypeManager& types = *opened.store->GetWellLogTypeManager();
        bool changed = false;
        if (!types.IsInUse(options.name) && types.RemoveType(options.name)) {
            unregistered.push_back(options.name);
            changed = true;
        }
        if (options.action == "mv" && types.IsInUse(options.newName) && types.Find(options.newName) == nullptr) {
            types.AddType(options.newName, "", "", "", 1);
            registered.push_back(options.newName);
            changed = true;
        }
        if (changed && !types.SaveWellLogTypeList())
            err << "error: " << types.GetLastError() << '\n';
    } else {
        err << "error: " << opened.error << '\n';
    }
    entry["registered"] = registered;
    entry["unregistered"] = unregistered;
}

int Change(const CurvesOptions& options, CWellDataManager& store, std::ostream& out, std::ostream& err)
{
    const bool rename = options.action == "mv";
    if (rename && options.newName.empty())
        throw UsageError("curves mv takes NAME NEW");
    if (!rename && !options.newName.empty())
        throw UsageError("curves rm takes NAME only, not \"" + options.newName + "\"");
    std::string reason;
    if (rename && !las_text::CheckCurveName(options.newName, reason))
        throw UsageError("\"" + options.newName + "\": " + reason);
    const std::vector<std::string> wells = ChosenWells(store, options.wells);

    RunBackup backup(options.project, NewRunId());
    store.SetReplaceJournal(&backup);
    json entry = NewRunEntry(backup.RunId(), "curves");
    entry["action"] = options.action;
    entry["curve"] = options.name;
    entry["new_name"] = rename ? json(options.newName) : json(nullptr);
    json records = json::array();
    json files = json::array();
    int changed = 0;
    int failed = 0;
    for (const std::string& well : wells) {
        CWellLog* log = store.GetWellLog(well);
        auto* las = log != nullptr ? dynamic_cast<LasLogStorage*>(log->GetStorage()) : nullptr;
        json record = {{"name", well}, {"done", false}, {"why_not", nullptr}, {"file", nullptr}};
        std::string error;
        if (las == nullptr || !HoldsCurve(*log, options.name)) {
            if (!options.wells.empty())
                record["why_not"] = "井中没有曲线 " + options.name;
            else
                continue; // by default only the wells that have it
        } else if (!log->IsLoaded() && !log->LoadFromFile()) {
            record["why_not"] = log->GetLastError();
            err << "error: " << well << ": " << log->GetLastError() << '\n';
            ++failed;
        } else if (las->EditFile(
                       *log,
                       [&](const LasSource& source, std::string& text, std::string& why) {
                           return rename ? RenameLasCurve(source, options.name, options.newName, text, why)
                                         : RemoveLasCurve(source, options.name, text, why);
                       },
                       error)) {
            record["done"] = true;
            ++changed;
            out << (rename ? "renamed: " : "removed: ") << options.name << (rename ? " -> " + options.newName : "")
                << " in " << well << " (" << las->Describe() << ")\n";
        } else {
            record["why_not"] = error;
            err << "error: " << well << ": " << error << '\n';
            ++failed;
        }
        if (las != nullptr)
            if (const auto replaced = backup.FileOf(las->File())) {
                record["file"] = replaced->file;
                files.push_back(FilesJson({*replaced})[0]);
            }
        records.push_back(std::move(record));
    }
    store.SetReplaceJournal(nullptr);
    backup.DropUnused();
    if (changed == 0 && failed == 0) {
        err << "error: no chosen well has a curve \"" << options.name << "\"\n";
        return kExitFailure;
    }
    entry["wells"] = std::move(records);
    entry["files"] = std::move(files);
    FollowRegistry(options, entry, err);
    std::string error;
    if (!AppendRun(options.project, entry, error)) {
        err << "error: " << error << '\n';
        return kExitFailure;
    }
    return failed == 0 ? kExitOk : kExitFailure;
}

} // namespace

int RunCurves(const CurvesOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.action != "rm" && options.action != "mv") {
        err << "error: curves takes rm or mv, not \"" << options.action << "\"\n";
        return kExitUsage;
    }
    std::error_code ec;
    std::unique_ptr<ProjectLock> lock;
    if (std::filesystem::is_directory(options.project, ec)) {
        std::string error;
        lock = ProjectLock::Acquire(options.project, ProjectLock::kDefaultWait, error);
        if (!lock) {
            err << "error: " << error << '\n';
            return kExitFailure;
        }
    }
    ProjectSession session(options.project);
    if (!session.IsOpen()) {
        err << "error: " << session.Error() << '\n';
        return kExitFailure;
    }
    session.ReportNewWarnings(err);
    try {
        return Change(options, *CWellDataManager::Instance(), out, err);
    } catch (const UsageError& e) {
        err << "error: " << e.what() << '\n';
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
