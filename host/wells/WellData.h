#pragma once
// The host's well data store: wells with positions and strata picks, one log of
// curves per well, the registry of curve types.
//
// Absent values and depths are kMissingValue (host/MissingValue.h). Every pointer the
// store hands out stays owned by the store and is null for anything it does not hold.
#include "host/MissingValue.h"
#include "host/TextCompare.h"
#include "host/wells/CurveAliases.h"
#include "host/wells/StratumGrade.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

class CWellDataManager;
class CWellLog;
struct StoreNotes;
class IFileReplaceJournal;

// Name lookups without building a string for each query.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
// The first of equal names wins, as a walk in order would find it.
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

// A problem found while reading the project: where it is and what is wrong.
struct ProjectWarning {
    std::string file;
    std::optional<long> line;
    std::string message;

    bool operator<(const ProjectWarning& other) const; // by file, line, message
};

// One strata pick: top depth and thickness, either may be missing.
struct WELLSTRATUM {
    std::string Name;
    double Depth = kMissingValue;
    double Thick = kMissingValue;
};

// The picks of one well in one grade, in pick order.
class CWellStratum {
public:
    int GetCount() const;
    WELLSTRATUM* GetDataByIndex(int index);
    const WELLSTRATUM* GetDataByIndex(int index) const;
    WELLSTRATUM* GetDataByName(std::string_view name);
    int FindData(std::string_view name) const; // -1 when absent

    void Add(WELLSTRATUM pick);

private:
    std::vector<WELLSTRATUM> picks_;
};

// A well of the field: its map position and its picks per grade 0..4.
class WELLPOSITION {
public:
    WELLPOSITION(std::string name, double x, double y);

    const std::string& GetName() const { return name_; }
    // Map position at a measured depth; the wells are vertical, so every depth gives
    // the well head. kMissingValue when the well has no position.
    double GetX(double depth) const;
    double GetY(double depth) const;
    CWellStratum* GetStratumTable(int grade); // null outside 0..4
    const CWellStratum* GetStratumTable(int grade) const;

private:
    std::string name_;
    double x_;
    double y_;
    std::array<CWellStratum, kStratumGradeCount> strata_;
};

// The wells in the field's order.
class CWellPosition {
public:
    int GetCount() const;
    std::string GetName(int index) const; // empty outside the range
    WELLPOSITION* GetData(std::string_view wellName);
    const WELLPOSITION* GetData(std::string_view wellName) const;

    WELLPOSITION& Add(std::string name, double x, double y);

private:
    std::vector<std::unique_ptr<WELLPOSITION>> wells_;
    NameIndex index_;
};

// One curve: parallel depth and value arrays.
class CWellLogColumn {
public:
    explicit CWellLogColumn(CWellDataManager* manager);
    virtual ~CWellLogColumn() = default;

    void SetWellLog(CWellLog* log) { log_ = log; }
    CWellLog* GetWellLog() const { return log_; }
    CWellDataManager* GetManager() const { return manager_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetName() const { return name_; }
    void SetType(std::string type) { type_ = std::move(type); }
    const std::string& GetType() const { return type_; }
    void SetUnit(std::string unit) { unit_ = std::move(unit); }
    const std::string& GetUnit() const { return unit_; }
    void SetDescription(std::string text) { description_ = std::move(text); }
    const std::string& GetDescription() const { return description_; }

    void RemoveAll();
    void AddValue(const double* depths, const double* values, int count);
    // Adopts the arrays without copying; depths may be shared with the log's other curves.
    void SetSamples(std::shared_ptr<const std::vector<double>> depths, std::vector<double> values);

    // Null while the curve's data is not loaded; otherwise count entries each.
    const double* GetDepthBuf() const;
    const double* GetDataBuf() const;
    int GetCount() const;
    bool HasData() const { return hasData_; }
    // Drops the samples, keeping name, unit and type.
    void ReleaseSamples();
    // The same, keeping the revision too: the samples were not changed, only let go, and
    // the storage's file still holds them as the load gave them.
    void LetGoSamples();
    // Takes the samples, unit and description of a freshly loaded copy of this curve.
    void TakeLoadedData(CWellLogColumn& loaded);
    // Renewed whenever the samples change, and unique among all columns: a column whose
    // revision is the one seen after a load still holds the samples that load gave
    // (TakeLoadedData passes the revision on with them).
    std::uint64_t GetRevision() const { return revision_; }

private:
    CWellDataManager* manager_;
    CWellLog* log_ = nullptr;
    std::string name_;
    std::string type_;
    std::string unit_;
    std::string description_;
    std::shared_ptr<const std::vector<double>> depths_;
    std::vector<double> values_;
    bool hasData_ = true;
    std::uint64_t revision_;
};

// Where a log's data lives: the project folder's LAS file, or nowhere for a store
// built in code.
class ILogStorage {
public:
    virtual ~ILogStorage() = default;
    // Called with the log emptied: adds every curve (AddHeaderColumn, then SetSamples). Problems that leave data readable
    // go to warnings; false with a reason when nothing could be read.
    virtual bool Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string& error) = 0;
    // Load for a use of one curve: the samples of the curves of that name (ASCII case aside)
    // only, the others added with no samples, let go as CWellLog::LetGoCurvesBut lets them
    // go (a use brings them back). Warnings as Load gives them. A storage that cannot tell
    // its curves apart loads them all.
    virtual bool LoadCurve(CWellLog& log, std::string_view curve, std::vector<ProjectWarning>& warnings,
                           std::string& error)
    {
        (void)curve;
        return Load(log, warnings, error);
    }
    // Writes every curve of the log; false with a reason (file and cause) on failure,
    // in which case the stored file is as it was.
    virtual bool Save(const CWellLog& log, std::string& error) = 0;
    virtual std::string Describe() const = 0; // the file, for messages
    // What the last successful Save did beyond writing the curves, for the user (a file
    // converted to another encoding); empty when nothing.
    virtual std::string SaveNotice() const { return {}; }
    // Lets go of what the storage keeps of the file between loads (the curves of its last
    // save), so the next load reads the file.
    virtual void ReleaseKept() {}
};

// The curves of one well. The first curve of the file (the depth index) is not one of them.
class CWellLog {
public:
    CWellLog(CWellDataManager* manager, std::string wellName, std::unique_ptr<ILogStorage> storage);
    ~CWellLog();
    CWellLog(const CWellLog&) = delete;
    CWellLog& operator=(const CWellLog&) = delete;

    const std::string& GetWellName() const { return wellName_; }
    // Loads the data on first use; null for a curve the log does not hold. The exact
    // name wins; otherwise the first curve equal to it but for ASCII case.
    CWellLogColumn* GetColumn(std::string_view curveName);
    // The same for a curve whose samples the caller replaces next: one let go is not read
    // from the file again for that.
    CWellLogColumn* GetColumnToReplace(std::string_view curveName);
    int GetColumnCount() const;
    CWellLogColumn* GetColumnByIndex(int index); // header only: does not load the data
    const CWellLogColumn* GetColumnByIndex(int index) const;
    // The log takes ownership.
    void AddColumn(CWellLogColumn* column);
    // Adds a curve as the header scan finds it: name and unit known, data not loaded yet.
    CWellLogColumn& AddHeaderColumn(std::string name, std::string unit, std::string description);

    // The mnemonic of the depth index the log's file keeps ("DEPT" for a new log); no
    // curve of the log can take that name and read back as itself.
    const std::string& GetIndexName() const { return indexName_; }
    void SetIndexName(std::string name) { indexName_ = std::move(name); }
    // The unit the file's depths are in, as written (empty when unknown), and the factor
    // that turns them into the project's unit (1 when they are in it, or unknown).
    const std::string& GetDepthUnit() const { return depthUnit_; }
    double GetDepthToProject() const { return depthToProject_; }
    void SetDepthUnit(std::string unit, double toProject)
    {
        depthUnit_ = std::move(unit);
        depthToProject_ = toProject;
    }
    // Which item of the file named its well (WELL, UWI, the file name ...); empty for a
    // log built in code.
    const std::string& GetIdentityItem() const { return identityItem_; }
    void SetIdentityItem(std::string item) { identityItem_ = std::move(item); }

    bool SaveDataToFile();
    // Lets the samples go; the header stays and the next use loads again, from what the
    // storage kept of its last save while the file is that one.
    void ReleaseData();
    // The same, and the storage's kept copy too: the next use reads the file.
    void ReleaseAllData();
    // Lets go of the samples of every curve but `kept`, unchanged since the load, when the
    // store lets unused curves go: a pass that reads one curve of each log keeps no more in
    // memory. A save takes those curves from the file; using one loads the log again.
    void LetGoCurvesBut(const CWellLogColumn* kept);
    // Reads the data from the storage. On failure the log stays as it was (the header's
    // curves kept, not loaded, so the next use tries again) and the reason goes to
    // GetLastError() and, located, to the store's warnings.
    bool LoadFromFile();
    bool IsLoaded() const { return loaded_; }
    const std::string& GetLastError() const { return lastError_; }
    ILogStorage* GetStorage() const { return storage_.get(); }
    CWellDataManager* GetManager() const { return manager_; }

private:
    // The curve by name, the data loaded first when they are not: of that curve alone when
    // the store lets unused curves go.
    CWellLogColumn* FindColumn(std::string_view curveName);
    // LoadFromFile, of every curve or (curve not empty) for a use of that one.
    bool Load(std::string_view curve);

    CWellDataManager* manager_;
    std::string wellName_;
    std::unique_ptr<ILogStorage> storage_;
    std::vector<std::unique_ptr<CWellLogColumn>> columns_;
    std::string indexName_ = "DEPT";
    std::string depthUnit_;
    double depthToProject_ = 1.0;
    std::string identityItem_;
    bool loaded_ = true;
    bool curvesLetGo_ = false; // LetGoCurvesBut since the last load
    std::vector<std::uint64_t> loadedRevisions_; // the curves' as the last load left them
    std::string lastError_;
};

struct CurveTypeEntry {
    std::string name;
    std::string f1, f2, f3;
    int flag = 1;
};

// Stores the registry of curve types (curve_types.csv in a project folder).
class ITypeListStorage {
public:
    virtual ~ITypeListStorage() = default;
    virtual bool Save(const std::vector<CurveTypeEntry>& types, std::string& error) = 0;
    // Another program wrote the list since it was read or last saved here.
    virtual bool ChangedOnDisk() const { return false; }
};

class CWellLogTypeManager {
public:
    explicit CWellLogTypeManager(CWellDataManager* manager);

    // Distinct curve names present in at least one log, in order of first appearance.
    void GetUsedTypeList(std::vector<std::string>& list) const;
    // Every registered curve type, in registration order.
    void GetTypeList(std::vector<std::string>& list) const;
    // A name equal to a registered one but for ASCII case is that type: nothing is added.
    void AddType(std::string name, std::string f1, std::string f2, std::string f3, int flag);
    // Takes the type equal to the name but for ASCII case out of the registry; false when none is.
    bool RemoveType(std::string_view name);
    // Whether some log has a curve of that name (ignoring ASCII case); reads headers only.
    bool IsInUse(std::string_view name) const;
    bool SaveWellLogTypeList();
    const std::vector<CurveTypeEntry>& Entries() const { return types_; }
    const CurveTypeEntry* Find(std::string_view name) const; // ignoring ASCII case
    void SetStorage(std::unique_ptr<ITypeListStorage> storage);
    const ITypeListStorage* Storage() const { return storage_.get(); }
    const std::string& GetLastError() const { return lastError_; }

private:
    CWellDataManager* manager_;
    std::vector<CurveTypeEntry> types_;
    std::unique_ptr<ITypeListStorage> storage_;
    std::string lastError_;
};

class CWellDataManager {
public:
    CWellDataManager();
    ~CWellDataManager();
    CWellDataManager(const CWellDataManager&) = delete;
    CWellDataManager& operator=(const CWellDataManager&) = delete;

    // The installed store; null while no project is open.
    static CWellDataManager* Instance();
    // Makes the store the open project (the previous one is closed); null closes it.
    static void Install(std::unique_ptr<CWellDataManager> store);

    CWellPosition* GetWellPosition() { return &wells_; }
    const CWellPosition* GetWellPosition() const { return &wells_; }
    int GetStratumCount(int grade) const;
    std::string GetStratumName(int grade, int index) const;
    CWellLog* GetWellLog(std::string_view wellName);
    std::string GetCurveType(std::string_view name) const; // empty when not registered
    CWellLogTypeManager* GetWellLogTypeManager() { return &types_; }

    // Building the store (project reader, tests).
    WELLPOSITION& AddWell(std::string name, double x = kMissingValue, double y = kMissingValue);
    void AddStratumName(int grade, std::string name); // kept once, in order
    // Takes the log; a second log for a well replaces nothing and is refused.
    CWellLog* AddWellLog(std::string wellName, std::unique_ptr<ILogStorage> storage = nullptr);
    int GetWellLogCount() const;
    CWellLog* GetWellLogByIndex(int index);

    // The unit of every depth of the project (tops, windows): "m" unless its settings say "ft".
    const std::string& GetDepthUnitName() const { return depthUnitName_; }
    void SetDepthUnitName(std::string name) { depthUnitName_ = std::move(name); }
    // The mnemonics that serve each curve type (the built-in table unless the project has its own).
    const CurveAliasTable& GetCurveAliases() const { return aliases_; }
    void SetCurveAliases(CurveAliasTable aliases) { aliases_ = std::move(aliases); }

    // The project folder the store was read from; empty for a store built in code.
    const std::string& GetProjectFolder() const { return projectFolder_; }
    void SetProjectFolder(std::string folder) { projectFolder_ = std::move(folder); }
    // Told of every file a save replaces while set; null for none. Not owned.
    IFileReplaceJournal* GetReplaceJournal() const { return replaceJournal_; }
    void SetReplaceJournal(IFileReplaceJournal* journal) { replaceJournal_ = journal; }
    // Whether a log written with a result lets its samples go after the save instead of
    // reloading them, so a save keeps no copy of what it wrote: set by a job that is done
    // with a well once it is written.
    bool ReleasesLogsAfterSave() const { return releaseAfterSave_; }
    void SetReleaseLogsAfterSave(bool release) { releaseAfterSave_ = release; }
    // Whether a pass that reads one curve of each log lets the samples of the log's other
    // curves go (a use brings them back from the file): set by a store that stays open over
    // many passes, so it keeps no more than the curves in use; implied by the above.
    bool LetsGoUnusedCurves() const { return letGoUnused_ || releaseAfterSave_; }
    void SetLetGoUnusedCurves(bool letGo) { letGoUnused_ = letGo; }

    std::vector<ProjectWarning>& Warnings() { return warnings_; }
    const std::vector<ProjectWarning>& Warnings() const { return warnings_; }
    // Lists the warning unless the same one (file, line, message) is listed; false then.
    // While a StoreNoteCollector lives on the calling thread, the warning goes to its
    // notes instead (and true is returned).
    bool AddWarningOnce(ProjectWarning warning);
    // The reason of the last failed save of any log, for the caller to report; kept in
    // the thread's notes like a warning while they are collected.
    const std::string& GetLastError() const { return lastError_; }
    void SetLastError(std::string error);
    // Lists the notes' warnings and takes their error, as the calls that made them would have.
    void TakeNotes(StoreNotes&& notes);

private:
    CWellPosition wells_;
    std::array<std::vector<std::string>, kStratumGradeCount> strata_;
    std::array<NameIndex, kStratumGradeCount> strataIndex_; // positions in strata_
    std::vector<std::unique_ptr<CWellLog>> logs_;
    NameIndex logIndex_;
    CWellLogTypeManager types_;
    std::vector<ProjectWarning> warnings_;
    std::set<ProjectWarning> seenWarnings_;
    std::size_t indexedWarnings_ = 0; // warnings_[0, indexedWarnings_) are in seenWarnings_
    std::string lastError_;
    std::string projectFolder_;
    std::string depthUnitName_ = "m";
    CurveAliasTable aliases_ = CurveAliasTable::BuiltIn();
    IFileReplaceJournal* replaceJournal_ = nullptr;
    bool releaseAfterSave_ = false;
    bool letGoUnused_ = false;
};

// What a thread's store calls left for the store while it was not theirs to change:
// logs of different wells load and save on several threads at once, and their warnings
// reach the store afterwards in well order, as one thread would have listed them.
struct StoreNotes {
    std::vector<ProjectWarning> warnings;
    std::optional<std::string> lastError;
};

// Sends this thread's warnings and errors to the notes while it lives.
class StoreNoteCollector {
public:
    explicit StoreNoteCollector(StoreNotes& notes);
    ~StoreNoteCollector();
    StoreNoteCollector(const StoreNoteCollector&) = delete;
    StoreNoteCollector& operator=(const StoreNoteCollector&) = delete;

    // The notes of the calling thread's collector, or null.
    static StoreNotes* Current();

private:
    StoreNotes* previous_;
};

// Lets a test or a command install a store for its scope.
class ScopedWellDataManager {
public:
    explicit ScopedWellDataManager(std::unique_ptr<CWellDataManager> store);
    ~ScopedWellDataManager();
    ScopedWellDataManager(const ScopedWellDataManager&) = delete;
    ScopedWellDataManager& operator=(const ScopedWellDataManager&) = delete;
    CWellDataManager* operator->() const { return CWellDataManager::Instance(); }
    CWellDataManager& operator*() const { return *CWellDataManager::Instance(); }
};

} // namespace host
