/*
 * Starts the program in a child process, sends its two output streams to files and reads them back
 * once it has exited. Those files and the project copies share one scratch folder per test and
 * process, so a later run in the same test overwrites the earlier output, and results are handed
 * back as strings.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks only at the top level of logs; a project without that folder makes the iterator throw.
std::map<std::string, std::string> ProjectLogs(const std::filesystem::path& project)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(project / "logs"))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

namespace {

// Must be called while a test is running, since current_test_info() is null otherwise. The process
// id and test name keep test processes running in parallel apart.
std::filesystem::path ScratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::temp_directory_path() /
                  ("curvestd-cli-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

CliResult RunCli(const std::vector<std::string>& arguments)
{
    return RunCliUnderLang("en_US.UTF-8", arguments);
}

CliResult RunCliUnderLang(const std::string& lang, const std::vector<std::string>& arguments)
{
    const auto scratch = ScratchFolder();
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    CliResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        std::string program = CURVESTD_CLI;
        argv.push_back(program.data());
        // execv wants writable char pointers, so argv points into these copies and into program,
        // which must stay alive and unresized until the call.
        std::vector<std::string> copies = arguments;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child leaves through _exit on failure, so it neither runs the exit handlers of the
        // test process nor returns into the test suite.
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        // Either branch is true when changing the variable failed.
        if (lang.empty() ? ::unsetenv("LANG") != 0 : ::setenv("LANG", lang.c_str(), 1) != 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A status of 127 can also mean that the child could not set up its streams or start the
    // program.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

std::filesystem::path CopyFixtureProject(const std::string& name)
{
    const auto target = ScratchFolder() / name;
    // Copying onto existing files would be an error, so a second call in one test discards the
    // first copy along with its changes.
    std::filesystem::remove_all(target);
    std::filesystem::copy(std::filesystem::path(CURVESTD_TEST_DATA) / "projects" / name, target,
                          std::filesystem::copy_options::recursive);
    return target;
}

std::filesystem::path CopyDemoProject()
{
    const auto target = ScratchFolder() / "field";
    std::filesystem::remove_all(target);
    std::filesystem::copy(std::filesystem::path(CURVESTD_SOURCE_DIR) / "demo" / "field", target,
                          std::filesystem::copy_options::recursive);
    return target;
}
