#pragma once
// A project folder opened as the store every pass reads, for as long as the Python object
// lives. The passes read the one installed store, so a project opened later replaces this
// one: its calls then say so instead of working on another project's wells.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
class CWellDataManager;
class ProjectLock;
} // namespace host

namespace pycurvestd {

struct WellRow {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    bool hasPosition = false;
    std::string logFile; // empty without a log
    std::string depthUnit;
};

struct TopRow {
    std::string well;
    int grade = 1; // 1..5
    std::string stratum;
    std::optional<double> top;
    std::optional<double> thickness;
};

struct WarningRow {
    std::string file;
    std::optional<long> line;
    std::string message;
};

struct CurveSamples {
    std::vector<double> depths; // in the project's depth unit, as the passes read them
    std::vector<double> values; // missing values as NaN
};

class OpenProject {
public:
    explicit OpenProject(std::filesystem::path folder);
    ~OpenProject();
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // The store, while it is still the installed one.
    host::CWellDataManager& Store() const;
    // Reads the folder again (after an undo, or another program's change).
    void Reopen();
    // The project's writer lock, taken before anything is written; the store must still hold
    // what the files hold, else the files of another writer would be overwritten.
    std::unique_ptr<host::ProjectLock> LockForWriting() const;

    std::vector<WellRow> Wells() const;
    CurveSamples Curve(const std::string& well, const std::string& type) const;
    std::vector<TopRow> Tops() const;
    std::vector<std::vector<std::string>> Strata() const; // per grade 0..4
    std::vector<std::string> CurveTypes() const;           // the types some log holds, sorted
    std::vector<WarningRow> Warnings() const;

private:
    void Open();

    std::filesystem::path folder_;
    host::CWellDataManager* store_ = nullptr; // owned by the installation
};

} // namespace pycurvestd
