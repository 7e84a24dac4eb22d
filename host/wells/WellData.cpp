/*
 * Keeps a project's wells, stratum picks, logs and curve types in memory and reads log samples
 * from storage when they are first asked for. CWellDataManager holds them and is reached through
 * one installed instance. A CWellLog may carry header columns only; FindColumn then runs Load,
 * which brings in the file's samples but keeps the column objects, and revision numbers tell later
 * which samples still match the file. Warnings and errors go to the manager, or to the notes of
 * the StoreNoteCollector active on the thread, from where TakeNotes hands them over.
 */
#include "host/wells/WellData.h"

#include "host/TextCompare.h"
#include "host/text/Messages.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace host {

namespace {

// A static inside the function is built on first use, so the store can be reached during start-up
// whatever the order of initialization. Handing out a reference lets Install replace it.
std::unique_ptr<CWellDataManager>& InstalledStore()
{
    static std::unique_ptr<CWellDataManager> store;
    return store;
}

// Holds one element so that data() is not null: the buffer getters use it to tell a column that is
// loaded but empty from one without samples, which gives null.
const std::vector<double>& EmptyArray()
{
    static const std::vector<double> empty(1, 0.0);
    return empty;
}

} // namespace

// ---- CWellStratum -------------------------------------------------------------------

int CWellStratum::GetCount() const
{
    return static_cast<int>(picks_.size());
}

// The pointer leads into the vector and may go stale with the next Add.
WELLSTRATUM* CWellStratum::GetDataByIndex(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &picks_[static_cast<std::size_t>(index)];
}

const WELLSTRATUM* CWellStratum::GetDataByIndex(int index) const
{
    return const_cast<CWellStratum*>(this)->GetDataByIndex(index);
}

WELLSTRATUM* CWellStratum::GetDataByName(std::string_view name)
{
    // An unknown name gives -1, which the index check turns into null.
    return GetDataByIndex(FindData(name));
}

// Compares exactly, case included, and returns the first of several picks with one name.
int CWellStratum::FindData(std::string_view name) const
{
    for (std::size_t i = 0; i < picks_.size(); ++i)
        if (picks_[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

void CWellStratum::Add(WELLSTRATUM pick)
{
    picks_.push_back(std::move(pick));
}

// ---- WELLPOSITION / CWellPosition ---------------------------------------------------

WELLPOSITION::WELLPOSITION(std::string name, double x, double y) : name_(std::move(name)), x_(x), y_(y) {}

// The argument has no effect: a well has the same x throughout, and GetY works alike.
double WELLPOSITION::GetX(double) const
{
    return x_;
}

double WELLPOSITION::GetY(double) const
{
    return y_;
}

CWellStratum* WELLPOSITION::GetStratumTable(int grade)
{
    if (grade < 0 || grade >= kStratumGradeCount)
        return nullptr;
    return &strata_[static_cast<std::size_t>(grade)];
}

const CWellStratum* WELLPOSITION::GetStratumTable(int grade) const
{
    return const_cast<WELLPOSITION*>(this)->GetStratumTable(grade);
}

int CWellPosition::GetCount() const
{
    return static_cast<int>(wells_.size());
}

std::string CWellPosition::GetName(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return wells_[static_cast<std::size_t>(index)]->GetName();
}

WELLPOSITION* CWellPosition::GetData(std::string_view wellName)
{
    const auto found = index_.find(wellName);
    // The index holds places in wells_, so wells may only be added at the end; taking one out or
    // reordering them would send names to the wrong well.
    return found == index_.end() ? nullptr : wells_[found->second].get();
}

const WELLPOSITION* CWellPosition::GetData(std::string_view wellName) const
{
    return const_cast<CWellPosition*>(this)->GetData(wellName);
}

WELLPOSITION& CWellPosition::Add(std::string name, double x, double y)
{
    index_.emplace(name, wells_.size()); // a name listed again keeps its first well
    // Wells are held by pointer, so references handed out stay good as the list grows. A second
    // well of the same name is reached by index only, not by name.
    wells_.push_back(std::make_unique<WELLPOSITION>(std::move(name), x, y));
    return *wells_.back();
}

// ---- CWellLogColumn -----------------------------------------------------------------

namespace {

// Numbers start at 1 and are not shared between columns or threads, so equal revisions mean the
// same samples. Relaxed order is enough, because only the counter itself has to be consistent.
std::uint64_t NewRevision()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

CWellLogColumn::CWellLogColumn(CWellDataManager* manager) : manager_(manager), revision_(NewRevision())
{
    // depths_ is kept non-null from here on, even when empty; GetCount and AddValue use it without
    // a check.
    depths_ = std::make_shared<const std::vector<double>>();
}

void CWellLogColumn::RemoveAll()
{
    // A new array instead of clearing the old one, which other columns may share. The column then
    // counts as loaded and empty, not as released.
    depths_ = std::make_shared<const std::vector<double>>();
    values_.clear();
    hasData_ = true;
    revision_ = NewRevision();
}

void CWellLogColumn::AddValue(const double* depths, const double* values, int count)
{
    if (count <= 0 || depths == nullptr || values == nullptr)
        return;
    // The depth array is const and may be shared, so it is copied before it grows. Every call
    // copies all the depths so far, which makes many small additions costly.
    auto merged = std::make_shared<std::vector<double>>(*depths_);
    merged->insert(merged->end(), depths, depths + count);
    depths_ = std::move(merged);
    values_.insert(values_.end(), values, values + count);
    hasData_ = true;
    revision_ = NewRevision();
}

void CWellLogColumn::SetSamples(std::shared_ptr<const std::vector<double>> depths, std::vector<double> values)
{
    depths_ = depths ? std::move(depths) : std::make_shared<const std::vector<double>>();
    values_ = std::move(values);
    // The depths set the length: with 5 depths and 3 values the last two rows become missing, and
    // with 3 depths and 5 values two values are dropped.
    values_.resize(depths_->size(), kMissingValue);
    hasData_ = true;
    revision_ = NewRevision();
}

const double* CWellLogColumn::GetDepthBuf() const
{
    // Null means that the samples are not in memory; a loaded column gives a usable pointer even
    // with no rows.
    if (!hasData_)
        return nullptr;
    return depths_->empty() ? EmptyArray().data() : depths_->data();
}

const double* CWellLogColumn::GetDataBuf() const
{
    if (!hasData_)
        return nullptr;
    return values_.empty() ? EmptyArray().data() : values_.data();
}

int CWellLogColumn::GetCount() const
{
    if (!hasData_)
        return 0;
    return static_cast<int>(std::min(values_.size(), depths_->size()));
}

void CWellLogColumn::TakeLoadedData(CWellLogColumn& loaded)
{
    // The revision moves along with the samples, so that Load can record it as the file's. The
    // column left behind gets an empty depth array and a new revision, which keeps it valid and
    // keeps the two from sharing a number.
    depths_ = std::move(loaded.depths_);
    values_ = std::move(loaded.values_);
    unit_ = std::move(loaded.unit_);
    description_ = std::move(loaded.description_);
    hasData_ = loaded.hasData_;
    revision_ = loaded.revision_;
    loaded.depths_ = std::make_shared<const std::vector<double>>();
    loaded.values_.clear();
    loaded.revision_ = NewRevision();
}

// Unlike LetGoSamples this also takes a new revision, so the column no longer matches the one it
// had with its samples.
void CWellLogColumn::ReleaseSamples()
{
    LetGoSamples();
    revision_ = NewRevision();
}

void CWellLogColumn::LetGoSamples()
{
    depths_ = std::make_shared<const std::vector<double>>();
    values_.clear();
    // clear() alone would keep the memory allocated. The depths are freed once no other column
    // shares them.
    values_.shrink_to_fit();
    hasData_ = false;
}

// ---- CWellLog -----------------------------------------------------------------------

CWellLog::CWellLog(CWellDataManager* manager, std::string wellName, std::unique_ptr<ILogStorage> storage)
    : manager_(manager), wellName_(std::move(wellName)), storage_(std::move(storage)), loaded_(storage_ == nullptr)
{
}

CWellLog::~CWellLog() = default;

CWellLogColumn* CWellLog::FindColumn(std::string_view curveName)
{
    // The first use reads the file. When the manager lets unused curves go, only the curve asked
    // for is loaded; an empty name stands for the whole file.
    if (!loaded_)
        Load(manager_ != nullptr && manager_->LetsGoUnusedCurves() ? curveName : std::string_view());
    // The exact spelling goes first, so a log holding both "gr" and "GR" gives each under its own
    // name.
    for (auto& column : columns_)
        if (column->GetName() == curveName)
            return column.get();
    // Curve names compare like curve types: an overwrite confirmed for "gr" reaches "GR".
    for (auto& column : columns_)
        if (EqualsIgnoreCase(column->GetName(), curveName))
            return column.get();
    return nullptr;
}

CWellLogColumn* CWellLog::GetColumn(std::string_view curveName)
{
    CWellLogColumn* found = FindColumn(curveName);
    // A curve let go comes back from the file; the reload keeps the column objects.
    if (found != nullptr && curvesLetGo_ && !found->HasData())
        LoadFromFile();
    return found;
}

// Does not bring back samples that were let go, as they are about to be replaced, so the column
// returned may have none.
CWellLogColumn* CWellLog::GetColumnToReplace(std::string_view curveName)
{
    return FindColumn(curveName);
}

int CWellLog::GetColumnCount() const
{
    return static_cast<int>(columns_.size());
}

CWellLogColumn* CWellLog::GetColumnByIndex(int index)
{
    // Never loads: on a log not yet read this gives the header columns, whose buffers are null.
    if (index < 0 || index >= GetColumnCount())
        return nullptr;
    return columns_[static_cast<std::size_t>(index)].get();
}

const CWellLogColumn* CWellLog::GetColumnByIndex(int index) const
{
    return const_cast<CWellLog*>(this)->GetColumnByIndex(index);
}

void CWellLog::AddColumn(CWellLogColumn* column)
{
    if (column == nullptr)
        return;
    // Takes ownership at once, so the column is freed even if the load throws.
    std::unique_ptr<CWellLogColumn> owned(column);
    // Load first: loading later would replace the log's curves and lose this one.
    if (!loaded_)
        LoadFromFile();
    owned->SetWellLog(this);
    columns_.push_back(std::move(owned));
}

CWellLogColumn& CWellLog::AddHeaderColumn(std::string name, std::string unit, std::string description)
{
    auto column = std::make_unique<CWellLogColumn>(manager_);
    column->SetWellLog(this);
    column->SetName(std::move(name));
    // Read back from the column, because name has been moved from by now.
    column->SetType(column->GetName());
    column->SetUnit(std::move(unit));
    column->SetDescription(std::move(description));
    // Before a load the column is header only and must say so, or its empty buffers would pass for
    // real data. While Load runs, loaded_ is already true and the samples stay.
    if (!loaded_)
        column->ReleaseSamples();
    columns_.push_back(std::move(column));
    return *columns_.back();
}

bool CWellLog::SaveDataToFile()
{
    if (!storage_)
        return true; // a log built in code lives in memory only
    // Without the load, a log that has only its header would be written over the full file.
    if (!loaded_ && !LoadFromFile())
        return false;
    std::string error;
    if (storage_->Save(*this, error)) {
        lastError_.clear();
        return true;
    }
    lastError_ = error;
    if (manager_ != nullptr)
        manager_->SetLastError(error);
    return false;
}

void CWellLog::ReleaseData()
{
    // Samples changed since the last save are dropped with the rest, so save first.
    if (!storage_)
        return; // nothing to reload from
    // Keep the header so the curve lists stay known; the next use reloads the file.
    for (auto& column : columns_)
        column->ReleaseSamples();
    loaded_ = false;
    curvesLetGo_ = false;
}

void CWellLog::LetGoCurvesBut(const CWellLogColumn* kept)
{
    // Does nothing unless the samples can be read again and the manager asks for it. With null for
    // kept, all curves that still match the file go.
    if (!storage_ || !loaded_ || manager_ == nullptr || !manager_->LetsGoUnusedCurves())
        return;
    // Only what the file still holds: a curve changed since the load keeps its samples.
    for (auto& column : columns_)
        if (column.get() != kept && column->HasData() &&
            std::find(loadedRevisions_.begin(), loadedRevisions_.end(), column->GetRevision()) !=
                loadedRevisions_.end()) {
            // Say the load recorded revisions 7 and 8: a curve edited since then has a newer
            // number, is not found in the list and stays.
            column->LetGoSamples();
            curvesLetGo_ = true;
        }
}

// Also has the storage drop what it keeps between loads, which ReleaseData leaves alone.
void CWellLog::ReleaseAllData()
{
    ReleaseData();
    if (storage_)
        storage_->ReleaseKept();
}

namespace {

// The reason of a storage error "<path>: <reason>" whose path ends with the file's
// display name; the whole error otherwise.
std::string ReasonOf(const std::string& error, const std::string& file)
{
    const std::string prefix = file + ": ";
    const std::size_t at = error.find(prefix);
    // For the file "A1.las", the error "/wells/A1.las: no header" gives "no header". In
    // "/wells/BA1.las: no header" the match follows a B instead of a slash, so the whole error is
    // returned. An empty file name would match any ": ".
    if (file.empty() || at == std::string::npos || (at > 0 && error[at - 1] != '/'))
        return error;
    return error.substr(at + prefix.size());
}

} // namespace

bool CWellLog::LoadFromFile()
{
    return Load({});
}

// Reads the whole file, or one curve when a name is given, into an empty column list, then puts
// the former column objects back in place of the new ones with the same names. On failure the
// former list returns untouched. The result is true for a log without storage.
bool CWellLog::Load(std::string_view curve)
{
    if (!storage_)
        return true;
    std::vector<ProjectWarning> warnings;
    std::string error;
    // The file is the truth: its curves replace ours, curves it lacks go. Load adds the
    // curves as it finds them; mark loaded first so they keep their samples. A curve that
    // is still in the file keeps its object, so pointers handed out before stay valid.
    std::vector<std::unique_ptr<CWellLogColumn>> previous = std::move(columns_);
    // Remembered both to restore the state after a failure and to choose the warning: old samples
    // kept, or none there.
    const bool wasLoaded = loaded_;
    columns_.clear();
    loaded_ = true;
    const bool ok = curve.empty() ? storage_->Load(*this, warnings, error)
                                  : storage_->LoadCurve(*this, curve, warnings, error);
    if (ok) {
        // A load for one curve lets the others go.
        curvesLetGo_ = std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return !c->HasData(); });
        loadedRevisions_.clear();
        for (auto& column : columns_) {
            // A former column already claimed is null by now, hence the check. When a name occurs
            // twice in the file, the second one therefore takes the next former column of that
            // name, if there is one.
            auto same = std::find_if(previous.begin(), previous.end(), [&](const auto& old) {
                return old && old->GetName() == column->GetName();
            });
            if (same == previous.end())
                continue;
            (*same)->TakeLoadedData(*column);
            // The former object moves into the new one's place, so the columns follow the order of
            // the file.
            column = std::move(*same);
        }
        // Recorded after the exchange; LetGoCurvesBut compares against this list to find curves
        // unchanged since the load.
        for (const auto& column : columns_)
            loadedRevisions_.push_back(column->GetRevision());
    } else {
        // Nothing was read: keep the curves as they were, so the header stays known and
        // the next use tries the file again.
        columns_ = std::move(previous);
        loaded_ = wasLoaded;
        lastError_ = error;
        const std::string file = storage_->Describe();
        warnings.push_back({file, std::nullopt,
                            MessageText(wasLoaded ? MessageId::LogReloadFailedKept : MessageId::LogReloadFailedEmpty,
                                        {ReasonOf(error, file)})});
    }
    if (manager_ != nullptr) {
        // Repeated tries on the same broken file do not pile up warnings, as the manager lists an
        // equal one once.
        for (auto& w : warnings)
            manager_->AddWarningOnce(std::move(w));
        if (!ok)
            manager_->SetLastError(error);
    }
    return ok;
}

// ---- CWellLogTypeManager ------------------------------------------------------------

CWellLogTypeManager::CWellLogTypeManager(CWellDataManager* manager) : manager_(manager) {}

// Goes by the header columns, so it loads no file. The first spelling met is the one listed: "GR"
// in one log and "gr" in a later one give "GR".
void CWellLogTypeManager::GetUsedTypeList(std::vector<std::string>& list) const
{
    list.clear();
    if (manager_ == nullptr)
        return;
    for (int i = 0; i < manager_->GetWellLogCount(); ++i) {
        CWellLog* log = manager_->GetWellLogByIndex(i);
        for (int c = 0; c < log->GetColumnCount(); ++c) {
            const std::string& name = log->GetColumnByIndex(c)->GetName();
            // Names equal but for ASCII case are one curve type, as everywhere in the store.
            if (std::none_of(list.begin(), list.end(), [&](const std::string& seen) { return EqualsIgnoreCase(seen, name); }))
                list.push_back(name);
        }
    }
}

void CWellLogTypeManager::GetTypeList(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& type : types_)
        list.push_back(type.name);
}

void CWellLogTypeManager::AddType(std::string name, std::string f1, std::string f2, std::string f3, int flag)
{
    if (name.empty() || Find(name) != nullptr)
        return; // registered already, under this name or one equal to it but for case
    types_.push_back({std::move(name), std::move(f1), std::move(f2), std::move(f3), flag});
}

bool CWellLogTypeManager::RemoveType(std::string_view name)
{
    // Takes the type off the list in memory only and does not ask whether a log uses it; IsInUse
    // answers that, and SaveWellLogTypeList writes the change.
    const auto found =
        std::find_if(types_.begin(), types_.end(), [&](const CurveTypeEntry& type) { return EqualsIgnoreCase(type.name, name); });
    if (found == types_.end())
        return false;
    types_.erase(found);
    return true;
}

bool CWellLogTypeManager::IsInUse(std::string_view name) const
{
    std::vector<std::string> used;
    GetUsedTypeList(used);
    return std::any_of(used.begin(), used.end(), [&](const std::string& type) { return EqualsIgnoreCase(type, name); });
}

bool CWellLogTypeManager::SaveWellLogTypeList()
{
    if (!storage_)
        return true;
    std::string error;
    if (storage_->Save(types_, error)) {
        lastError_.clear();
        return true;
    }
    lastError_ = error;
    if (manager_ != nullptr)
        manager_->SetLastError(error);
    return false;
}

// The pointer leads into the list and may not outlast the next AddType or RemoveType.
const CurveTypeEntry* CWellLogTypeManager::Find(std::string_view name) const
{
    for (const auto& type : types_)
        if (EqualsIgnoreCase(type.name, name))
            return &type;
    return nullptr;
}

void CWellLogTypeManager::SetStorage(std::unique_ptr<ITypeListStorage> storage)
{
    storage_ = std::move(storage);
}

// ---- CWellDataManager ---------------------------------------------------------------

CWellDataManager::CWellDataManager() : types_(this) {}

CWellDataManager::~CWellDataManager() = default;

// Null until a store is installed, and again after Install(nullptr).
CWellDataManager* CWellDataManager::Instance()
{
    return InstalledStore().get();
}

void CWellDataManager::Install(std::unique_ptr<CWellDataManager> store)
{
    // The former store is destroyed here, and with it the wells, logs and columns it owns, so
    // pointers taken from it must be gone by now.
    InstalledStore() = std::move(store);
}

int CWellDataManager::GetStratumCount(int grade) const
{
    if (grade < 0 || grade >= kStratumGradeCount)
        return 0;
    return static_cast<int>(strata_[static_cast<std::size_t>(grade)].size());
}

std::string CWellDataManager::GetStratumName(int grade, int index) const
{
    // A grade out of range has a count of 0, so this one check covers both arguments.
    if (index < 0 || index >= GetStratumCount(grade))
        return {};
    return strata_[static_cast<std::size_t>(grade)][static_cast<std::size_t>(index)];
}

CWellLog* CWellDataManager::GetWellLog(std::string_view wellName)
{
    const auto found = logIndex_.find(wellName);
    return found == logIndex_.end() ? nullptr : logs_[found->second].get();
}

std::string CWellDataManager::GetCurveType(std::string_view name) const
{
    // Gives the registered spelling: asked for "gr" with "GR" on the list, it returns "GR". Empty
    // when the type is not registered.
    const CurveTypeEntry* type = types_.Find(name);
    return type ? type->name : std::string();
}

WELLPOSITION& CWellDataManager::AddWell(std::string name, double x, double y)
{
    return wells_.Add(std::move(name), x, y);
}

void CWellDataManager::AddStratumName(int grade, std::string name)
{
    if (grade < 0 || grade >= kStratumGradeCount)
        return;
    auto& names = strata_[static_cast<std::size_t>(grade)];
    // The name is copied into the index first and moved into the list only if it was new there, so
    // a repeated name keeps its first place.
    if (strataIndex_[static_cast<std::size_t>(grade)].emplace(name, names.size()).second)
        names.push_back(std::move(name));
}

CWellLog* CWellDataManager::AddWellLog(std::string wellName, std::unique_ptr<ILogStorage> storage)
{
    // A second log for a well is refused with null, and the storage passed in is destroyed with
    // the call.
    if (GetWellLog(wellName) != nullptr)
        return nullptr;
    logIndex_.emplace(wellName, logs_.size());
    logs_.push_back(std::make_unique<CWellLog>(this, std::move(wellName), std::move(storage)));
    return logs_.back().get();
}

bool ProjectWarning::operator<(const ProjectWarning& other) const
{
    // By file, then line, then message. A warning without a line sorts before those with one in
    // the same file, and two are equal only when all three parts are.
    return std::tie(file, line, message) < std::tie(other.file, other.line, other.message);
}

bool CWellDataManager::AddWarningOnce(ProjectWarning warning)
{
    // While a collector is active the warning is only noted, repeated or not, and the manager's
    // own lists stay untouched; TakeNotes sorts out the repeats later.
    if (StoreNotes* notes = StoreNoteCollector::Current()) {
        notes->warnings.push_back(std::move(warning));
        return true;
    }
    // Warnings pushed straight into the list are indexed when the next one is offered.
    if (indexedWarnings_ > warnings_.size()) {
        // More indexed than listed means that the list was cut from outside. With 5 indexed and 2
        // left, the index is emptied and built again from those 2.
        seenWarnings_.clear();
        indexedWarnings_ = 0;
    }
    for (; indexedWarnings_ < warnings_.size(); ++indexedWarnings_)
        seenWarnings_.insert(warnings_[indexedWarnings_]);
    if (!seenWarnings_.insert(warning).second)
        return false;
    warnings_.push_back(std::move(warning));
    // The new warning is in the index already, so the count moves past it.
    ++indexedWarnings_;
    return true;
}

void CWellDataManager::SetLastError(std::string error)
{
    // Notes hold one error, so a later one replaces the earlier.
    if (StoreNotes* notes = StoreNoteCollector::Current())
        notes->lastError = std::move(error);
    else
        lastError_ = std::move(error);
}

void CWellDataManager::TakeNotes(StoreNotes&& notes)
{
    // Goes through the normal entry points, so repeats are dropped, and a collector still active
    // on this thread receives the notes instead of the manager.
    for (ProjectWarning& warning : notes.warnings)
        AddWarningOnce(std::move(warning));
    // Without a noted error the manager's present one stays.
    if (notes.lastError)
        SetLastError(std::move(*notes.lastError));
    notes = {};
}

int CWellDataManager::GetWellLogCount() const
{
    return static_cast<int>(logs_.size());
}

CWellLog* CWellDataManager::GetWellLogByIndex(int index)
{
    if (index < 0 || index >= GetWellLogCount())
        return nullptr;
    return logs_[static_cast<std::size_t>(index)].get();
}

// ---- StoreNoteCollector ------------------------------------------------------------

namespace {
// One per thread, so a collector on one thread does not catch what another reports.
thread_local StoreNotes* currentNotes = nullptr;
}

// Remembers the collector active before, so they can nest. The notes are held by address and must
// outlive this object.
StoreNoteCollector::StoreNoteCollector(StoreNotes& notes) : previous_(currentNotes)
{
    currentNotes = &notes;
}

StoreNoteCollector::~StoreNoteCollector()
{
    // Right only when collectors end in reverse order on the thread that made them, as local
    // variables do.
    currentNotes = previous_;
}

StoreNotes* StoreNoteCollector::Current()
{
    return currentNotes;
}

// ---- ScopedWellDataManager ----------------------------------------------------------

ScopedWellDataManager::ScopedWellDataManager(std::unique_ptr<CWellDataManager> store)
{
    CWellDataManager::Install(std::move(store));
}

// Leaves no store installed; one that was there before the constructor ran is not brought back.
ScopedWellDataManager::~ScopedWellDataManager()
{
    CWellDataManager::Install(nullptr);
}

} // namespace host
