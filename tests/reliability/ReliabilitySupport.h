#pragma once
// Running the real curvestd on scratch copies of project folders, and looking at what
// it left on disk.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

struct ProcessResult {
    std::optional<int> status; // the exit status; none when a signal ended the program
    int signal = 0;
    std::string out;
    std::string err;
    bool timedOut = false; // killed by the test after ProcessOptions::timeout
};

struct ProcessOptions {
    std::optional<uid_t> user; // run as this user (needs root); the group becomes the user's too
    fs::path program;          // the executable; empty: the curvestd of the build
    std::map<std::string, std::string> environment; // variables set for the run, the others inherited
    // A run that may hang is killed after this long (timedOut is then set).
    std::optional<std::chrono::milliseconds> timeout;
};

// A running curvestd; its output goes to files in the scratch folder.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& arguments, const fs::path& scratch, const ProcessOptions& options = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill(int signal);
    ProcessResult Wait();

private:
    pid_t pid_ = -1;
    std::optional<std::chrono::milliseconds> timeout_;
    fs::path out_;
    fs::path err_;
};

ProcessResult RunCurvestd(const std::vector<std::string>& arguments, const fs::path& scratch,
                          const ProcessOptions& options = {});

// Options that run curvestd as the user from a copy in the folder, with a copy of the
// leak checker's suppressions it reads, so that a user who cannot reach the build (a
// checkout in a private folder) can still run it. The folder is made enterable by all.
ProcessOptions CopiedForUser(uid_t user, const fs::path& folder);

// "exit status 1", "killed by signal 11": for failure messages.
std::string Describe(const ProcessResult& result);

// A fresh folder under the temporary folder, removed with everything in it at the end
// (whatever permissions a test left on its folders).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Every file under the folder (generic relative path) with its bytes; folders as "name/".
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot Snapshot(const fs::path& folder);
// The paths that differ between two snapshots, for failure messages; empty when equal.
std::string Differences(const FolderSnapshot& before, const FolderSnapshot& after);

// A run keeps each file it replaces under .curvestd/backup/<run id>/ at its path in the
// project, and records itself in runs.jsonl.
// The project path a backup in the snapshot keeps ("logs/W1.las"); empty for a path that is
// no backup file.
std::string BackedUpPath(const std::string& path);
bool IsRunRecordPath(const std::string& path);
// Lines of the run record that are no whole JSON object, one per line; empty when all are.
std::string RunRecordProblems(const std::string& bytes);

std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);

// A small sound LAS 2.0 log (DEPT, GR, SP at 1000..1005 m) for the well.
std::string GoodLas(const std::string& well);

// Wells W1, W2, W3 with such logs and picks of K1 (grade 1) over them.
void MakeSoundProject(const fs::path& project);

} // namespace reliability
