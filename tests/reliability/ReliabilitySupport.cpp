/*
 * Runs the command line program as a child process and gives the tests folders to run it on, with
 * the means to tell what a run changed. CliProcess forks, sends the child's output to files in the
 * scratch folder and, in Wait, turns the end of the child into a ProcessResult; RunCurvestd does
 * both in one call. The scratch folder must therefore outlive the process. A test takes a Snapshot
 * of a project before and after its runs and compares the two, either with Differences or path by
 * path. The remaining functions write small sound projects and interpret the paths and records a
 * run leaves behind.
 */
#include "ReliabilitySupport.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace reliability {
namespace {

// This process's environment with the given variables set. The messages the tests compare
// are the English ones, whatever locale the machine runs the suite under.
std::vector<std::string> Environment(std::map<std::string, std::string> set)
{
    // try_emplace keeps a LANG the caller has set; English is only the default.
    set.try_emplace("LANG", "en_US.UTF-8");
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::string name(variable.substr(0, variable.find('=')));
        // LC_ALL and LC_MESSAGES outrank LANG, so inherited ones are dropped. One the caller asks
        // for is in the set and is added below. Skipping the names of the set here keeps a
        // variable from appearing twice.
        if (set.count(name) == 0 && name != "LC_ALL" && name != "LC_MESSAGES")
            variables.emplace_back(variable);
    }
    for (const auto& [name, value] : set)
        variables.push_back(name + "=" + value);
    return variables;
}

// The suppressions= file of a sanitizer's options variable, if any.
std::optional<fs::path> SuppressionsOf(const char* variable)
{
    const char* options = std::getenv(variable);
    if (options == nullptr)
        return std::nullopt;
    const std::string text = options;
    const std::string key = "suppressions=";
    // Walks options separated by colons. In "a=1:suppressions=/x/s.txt" the first round sees "a=1"
    // and moves to 4; the second matches the 13 characters of the key and returns "/x/s.txt".
    // After the last option at is beyond the end, which stops the loop.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(':', at), text.size());
        if (text.compare(at, key.size(), key) == 0)
            return fs::path(text.substr(at + key.size(), end - at - key.size()));
        at = end + 1;
    }
    return std::nullopt;
}

} // namespace

// Prepares a run under another user, who may have no access to the build folder: the program is
// copied into the given folder and opened to everyone for reading and executing. The options
// returned name the copy, so the folder has to stay until the run is over.
ProcessOptions CopiedForUser(uid_t user, const fs::path& folder)
{
    constexpr auto kEnterable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
    constexpr auto kReadable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    ProcessOptions options;
    options.user = user;
    const fs::path copies = folder / "program";
    fs::create_directories(copies);
    // Adds to the rights the folder has, while the new subfolder below gets exactly these.
    fs::permissions(folder, kEnterable, fs::perm_options::add);
    fs::permissions(copies, kEnterable);
    options.program = copies / fs::path(CURVESTD_CLI).filename();
    fs::copy_file(CURVESTD_CLI, options.program, fs::copy_options::overwrite_existing);
    fs::permissions(options.program, kEnterable);
    // The sanitizers' suppressions may lie in a checkout the user cannot enter: they go along.
    for (const char* variable : {"LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const std::optional<fs::path> suppressions = SuppressionsOf(variable);
        if (!suppressions)
            continue;
        const fs::path copy = copies / suppressions->filename();
        std::error_code ec;
        fs::copy_file(*suppressions, copy, fs::copy_options::overwrite_existing, ec);
        fs::permissions(copy, kReadable, ec);
        std::string text = std::getenv(variable);
        // Only the path of the suppressions is exchanged; the other options in the variable stay
        // as they were. The variable is known to be set, or SuppressionsOf would have returned
        // nothing.
        const std::string from = "suppressions=" + suppressions->string();
        text.replace(text.find(from), from.size(), "suppressions=" + copy.string());
        options.environment[variable] = text;
    }
    return options;
}

CliProcess::CliProcess(const std::vector<std::string>& arguments, const fs::path& scratch, const ProcessOptions& options)
    : timeout_(options.timeout)
{
    // Counts through the whole test process, so several runs in one scratch folder get run1.out,
    // run2.out and so on and do not overwrite each other.
    static int serial = 0;
    const std::string stem = "run" + std::to_string(++serial);
    out_ = scratch / (stem + ".out");
    err_ = scratch / (stem + ".err");
    // execve takes pointers to writable characters, hence the copies. They and the vectors of
    // pointers must stay unchanged until the fork.
    std::vector<std::string> copies = arguments;
    std::string program = options.program.empty() ? std::string(CURVESTD_CLI) : options.program.string();
    std::vector<char*> argv{program.data()};
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Built before the fork because it allocates memory, which the child may not do.
    std::vector<std::string> variables = Environment(options.environment);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    // The parent goes on at once. The child runs beside it until Wait, Kill or the destructor.
    if (pid_ != 0)
        return;
    // The child: only async-signal-safe calls from here on.
    const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before the user is changed, so that user needs no right to write in the
    // scratch folder. _exit leaves out the exit handlers and the buffered output inherited from
    // the parent, which would otherwise appear twice.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(127);
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. The group gets the same number as the user. Status 126 tells a failed switch from a
    // failed start, which gives 127.
    if (options.user) {
        const gid_t group = static_cast<gid_t>(*options.user);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
            ::setresuid(*options.user, *options.user, *options.user) != 0)
            ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

CliProcess::~CliProcess()
{
    // Still positive only if nobody waited. The child is then killed and collected, so a test that
    // fails early leaves no running process or zombie behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void CliProcess::Kill(int signal)
{
    // After Wait pid_ is -1, and kill with -1 would signal every process the user may reach.
    if (pid_ > 0)
        ::kill(pid_, signal);
}

ProcessResult CliProcess::Wait()
{
    ProcessResult result;
    int status = 0;
    if (timeout_) {
        const auto deadline = std::chrono::steady_clock::now() + *timeout_;
        // waitpid with WNOHANG returns 0 while the child runs, so this looks every 10 milliseconds
        // until it returns the child's id.
        for (pid_t done; (done = ::waitpid(pid_, &status, WNOHANG)) != pid_;) {
            if (done < 0 && errno != EINTR)
                break;
            // The kill is sent once. The loop then goes on, because the killed child still has to
            // be collected.
            if (!result.timedOut && std::chrono::steady_clock::now() >= deadline) {
                result.timedOut = true;
                ::kill(pid_, SIGKILL);
            }
            ::usleep(10000);
        }
    } else {
        // Without a timeout this blocks; a signal to the test process itself merely restarts the
        // wait.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The child is collected and its id may be given to another process, so the destructor and
    // Kill must not use it again.
    pid_ = -1;
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    // Read only after the child has ended, when its output is complete.
    result.out = ReadBytes(out_);
    result.err = ReadBytes(err_);
    return result;
}

ProcessResult RunCurvestd(const std::vector<std::string>& arguments, const fs::path& scratch,
                          const ProcessOptions& options)
{
    return CliProcess(arguments, scratch, options).Wait();
}

std::string Describe(const ProcessResult& result)
{
    // The timeout is asked first: a run killed for it also carries signal 9 and would read like a
    // crash.
    std::string text = result.timedOut ? std::string("hung, killed")
                       : result.status     ? "exit status " + std::to_string(*result.status)
                                           : "killed by signal " + std::to_string(result.signal);
    return text + "; stderr:\n" + result.err;
}

ScratchFolder::ScratchFolder(const std::string& name)
{
    std::random_device random;
    // The process id and the random number keep test processes that run at the same time out of
    // each other's folders.
    path_ = fs::temp_directory_path() /
            ("curvestd-reliability-" + std::to_string(::getpid()) + "-" + std::to_string(random()) + "-" + name);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // Errors go to ec throughout, as a destructor must not throw. The rights come back first
    // because a test may have taken them away: the top folder before the walk opens it, and each
    // subfolder when it is met, just before the walk enters it.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

// Maps paths relative to the folder to contents. Folders end in "/" and have no bytes, so an empty
// folder counts too. Rights and times are not recorded.
FolderSnapshot Snapshot(const fs::path& folder)
{
    FolderSnapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        if (it->is_directory())
            snapshot[relative + "/"] = {};
        else
            snapshot[relative] = ReadBytes(it->path());
    }
    return snapshot;
}

// An empty text means no difference. Otherwise there is one line for each path, such as "changed:
// logs/W1.las", with the added ones last.
std::string Differences(const FolderSnapshot& before, const FolderSnapshot& after)
{
    std::string text;
    for (const auto& [path, bytes] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            text += "removed: " + path + "\n";
        else if (found->second != bytes)
            text += "changed: " + path + "\n";
    }
    for (const auto& [path, bytes] : after)
        if (before.count(path) == 0)
            text += "added: " + path + "\n";
    return text;
}

// Gives the project path a backup file stands for: ".curvestd/backup/r1/logs/W1.las" becomes
// "logs/W1.las". The result is empty for anything else, including folders.
std::string BackedUpPath(const std::string& path)
{
    constexpr std::string_view kBackups = ".curvestd/backup/";
    if (!path.starts_with(kBackups) || path.ends_with("/"))
        return {};
    // The search starts after the prefix, so it finds the slash that ends the run's folder name. A
    // file directly in backup/ has none.
    const std::size_t run = path.find('/', kBackups.size());
    if (run == std::string::npos || path.substr(run + 1) == "run-journal.jsonl") // the run's own journal
        return {};
    return path.substr(run + 1);
}

bool IsRunRecordPath(const std::string& path)
{
    return path == "runs.jsonl" || path.starts_with(".curvestd/");
}

std::string RunRecordProblems(const std::string& bytes)
{
    std::string problems;
    std::istringstream lines(bytes);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // With false as the last argument bad JSON gives a discarded value instead of an
        // exception, so the remaining lines are checked too.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || !entry.is_object())
            problems += "runs.jsonl:" + std::to_string(number) + " is no whole record\n";
    }
    // getline returns a last line with or without its line break, so a record cut off just before
    // the break passes the loop and is caught only here.
    if (!bytes.empty() && bytes.back() != '\n')
        problems += "runs.jsonl does not end with a line break\n";
    return problems;
}

std::string ReadBytes(const fs::path& file)
{
    // A file that cannot be opened reads as empty, so callers that must tell the two apart have to
    // check that it exists.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // Creates the parent folders, which is why the tests can write logs/W1.las into a project that
    // does not exist yet.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string GoodLas(const std::string& well)
{
    return "~Version information\n"
           " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
           " WRAP.   NO  : ONE LINE PER DEPTH STEP\n"
           "~Well information\n"
           " NULL.   -999.25 : NULL VALUE\n"
           " WELL.   " + well + " : WELL\n"
           "~Curve information\n"
           " DEPT.M     : DEPTH\n"
           " GR  .API   : GAMMA RAY\n"
           " SP  .MV    : SPONTANEOUS POTENTIAL\n"
           "~A\n"
           "1000.0  50.0  -20.0\n"
           "1001.0  55.5  -21.0\n"
           "1002.0  61.0  -22.5\n"
           "1003.0  58.0  -20.5\n"
           "1004.0  52.5  -19.0\n"
           "1005.0  49.0  -18.5\n";
}

void MakeSoundProject(const fs::path& project)
{
    WriteBytes(project / "wells.csv", "well,x,y\nW1,100,200\nW2,300,400\nW3,500,600\n");
    WriteBytes(project / "tops.csv",
               "well,grade,stratum,top,thickness\nW1,1,K1,1000,10\nW2,1,K1,1000,10\nW3,1,K1,1000,10\n");
    // Declared as std::string because the list holds character pointers, which could not be joined
    // with ".las" by a plus sign.
    for (const std::string well : {"W1", "W2", "W3"})
        WriteBytes(project / "logs" / (well + ".las"), GoodLas(well));
}

} // namespace reliability
