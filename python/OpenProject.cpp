/*
 * Opens a project folder, installs its store as the process's current one and copies rows out of
 * it for the callers. The installation owns the store; this object keeps a bare pointer, which
 * serves to recognise whether its store is still the installed one. The readers go through
 * Store(), which makes that check on each call and throws once another project has taken the
 * place. Writers first call LockForWriting, and Reopen replaces the store after the files have
 * changed.
 */
#include "python/OpenProject.h"

#include <cmath>
#include <limits>

#include "host/MissingValue.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/ProjectLock.h"
#include "host/wells/StratumGrade.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"
#include "python/PackageErrors.h"

using namespace host;

namespace pycurvestd {

namespace {

// Turns the missing-value marker into an empty optional, so the marker never reaches a caller as
// if it were a depth.
std::optional<double> Known(double value)
{
    return IsMissingValue(value) ? std::nullopt : std::optional<double>(value);
}

} // namespace

OpenProject::OpenProject(std::filesystem::path folder) : folder_(std::move(folder))
{
    Open();
}

OpenProject::~OpenProject()
{
    // Uninstalls only its own store. If a later project has been installed since, clearing the
    // installation would take that project's store away.
    if (store_ != nullptr && CWellDataManager::Instance() == store_)
        CWellDataManager::Install(nullptr);
}

void OpenProject::Open()
{
    ProjectOpenResult result = OpenProjectFolder(folder_);
    if (!result.store)
        throw Error(result.error.empty() ? MessageText(MessageId::CliCannotOpenProject, {folder_.string()})
                                         : result.error);
    // The pointer must be taken before the move, which leaves result.store empty.
    store_ = result.store.get();
    CWellDataManager::Install(std::move(result.store));
}

void OpenProject::Reopen()
{
    if (store_ != nullptr && CWellDataManager::Instance() == store_)
        CWellDataManager::Install(nullptr);
    // Cleared before opening, so if Open throws, no pointer to the old store remains and Store()
    // reports an error. When Open succeeds this project is the installed one again, even if
    // another had replaced it. References obtained from Store() earlier must not be used
    // afterwards.
    store_ = nullptr;
    Open();
}

CWellDataManager& OpenProject::Store() const
{
    if (store_ == nullptr || CWellDataManager::Instance() != store_)
        throw Error(MessageText(MessageId::ApiProjectReplaced, {folder_.string()}));
    return *store_;
}

std::unique_ptr<ProjectLock> OpenProject::LockForWriting() const
{
    CWellDataManager& store = Store();
    std::string error;
    std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(folder_, ProjectLock::kDefaultWait, error);
    if (!lock)
        throw Error(error);
    // Compared only once the lock is held; checked earlier, another writer could still change a
    // file between the check and the lock. A throw from here releases the lock again, as the
    // unique_ptr owns it.
    const std::vector<std::string> changed = FilesChangedOnDisk(store);
    if (!changed.empty()) {
        std::string files;
        for (const std::string& file : changed)
            files += (files.empty() ? "" : ", ") + file;
        throw Error(MessageText(MessageId::ApiProjectChangedOnDisk, {files}));
    }
    return lock;
}

std::vector<WellRow> OpenProject::Wells() const
{
    CWellDataManager& store = Store();
    std::vector<WellRow> rows;
    const CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        WellRow row;
        row.name = wells->GetName(i);
        const WELLPOSITION* well = wells->GetData(row.name);
        // Both coordinates must be known for a position. With one missing, x and y stay 0.0 and
        // hasPosition stays false, so readers must test the flag and not the numbers.
        if (well != nullptr && !IsMissingValue(well->GetX(0.0)) && !IsMissingValue(well->GetY(0.0))) {
            row.x = well->GetX(0.0);
            row.y = well->GetY(0.0);
            row.hasPosition = true;
        }
        // A well without a log still gets its row, with the file and the unit left empty.
        if (CWellLog* log = store.GetWellLog(row.name)) {
            row.logFile = log->GetStorage() != nullptr ? log->GetStorage()->Describe() : std::string();
            row.depthUnit = log->GetDepthUnit();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CurveSamples OpenProject::Curve(const std::string& well, const std::string& type) const
{
    CWellDataManager& store = Store();
    // Tested before the log, so that a misspelt well name is a usage error while a known well
    // without a log is a plain error.
    if (store.GetWellPosition()->GetData(well) == nullptr)
        throw UsageError(MessageText(MessageId::CliNoSuchWell, {well}));
    CWellLog* log = store.GetWellLog(well);
    if (log == nullptr)
        throw Error(MessageText(MessageId::ReasonNoLog));
    TypeCurve curve;
    if (!curve.Find(*log, type, store.GetCurveAliases())) {
        // An error recorded by the log goes first: the curve may then be absent because of that
        // error, and blaming the name would mislead.
        if (!log->GetLastError().empty())
            throw Error(log->GetLastError());
        std::string names;
        // Lists the log's columns so the message can show what may be asked for instead, in the
        // form "GR, SP".
        for (int c = 0; c < log->GetColumnCount(); ++c)
            names += (c == 0 ? "" : ", ") + log->GetColumnByIndex(c)->GetName();
        throw UsageError(names.empty() ? MessageText(MessageId::ReasonNoCurveAtAll, {type})
                                       : MessageText(MessageId::ReasonNoCurve, {type, names}));
    }
    CurveSamples samples;
    const double toProject = log->GetDepthToProject();
    const double* depths = curve.Depths();
    const double* values = curve.Values();
    // Depths and values grow together and stay the same length. Null arrays give empty samples
    // instead of a failure. Depths are scaled to the project's unit: with a factor of 0.3048, a
    // depth of 1000 becomes 304.8.
    for (int i = 0; i < curve.Count() && depths != nullptr && values != nullptr; ++i) {
        samples.depths.push_back(depths[i] * toProject);
        // NaN keeps the sample in its place without letting the marker enter a caller's arithmetic
        // as a number.
        samples.values.push_back(IsMissingValue(values[i]) ? std::numeric_limits<double>::quiet_NaN() : values[i]);
    }
    return samples;
}

std::vector<TopRow> OpenProject::Tops() const
{
    CWellDataManager& store = Store();
    std::vector<TopRow> rows;
    CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        WELLPOSITION* well = wells->GetData(wells->GetName(i));
        // The null tests sit in the loop conditions, so a well without data, or a grade without a
        // table, simply adds no rows.
        for (int grade = 0; well != nullptr && grade < kStratumGradeCount; ++grade) {
            const CWellStratum* picks = well->GetStratumTable(grade);
            for (int p = 0; picks != nullptr && p < picks->GetCount(); ++p) {
                const WELLSTRATUM* pick = picks->GetDataByIndex(p);
                // Grades are counted from 0 in the store and from 1 in the row: index 0 is
                // reported as grade 1. A pick with a missing depth or thickness keeps its row.
                rows.push_back({well->GetName(), grade + 1, pick->Name, Known(pick->Depth), Known(pick->Thick)});
            }
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> OpenProject::Strata() const
{
    CWellDataManager& store = Store();
    // Sized up front, so a grade without names still holds its place and the index remains the
    // grade.
    std::vector<std::vector<std::string>> grades(kStratumGradeCount);
    for (int grade = 0; grade < kStratumGradeCount; ++grade)
        for (int i = 0; i < store.GetStratumCount(grade); ++i)
            grades[static_cast<std::size_t>(grade)].push_back(store.GetStratumName(grade, i));
    return grades;
}

std::vector<std::string> OpenProject::CurveTypes() const
{
    std::vector<std::string> types;
    Store().GetWellLogTypeManager()->GetUsedTypeList(types);
    return types;
}

std::vector<WarningRow> OpenProject::Warnings() const
{
    std::vector<WarningRow> rows;
    for (const ProjectWarning& warning : Store().Warnings())
        rows.push_back({warning.file, warning.line, warning.message});
    return rows;
}

} // namespace pycurvestd
