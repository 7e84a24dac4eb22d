#pragma once
// A program run as a child with its output in files, as the whole-run benches time it: the
// wall time and the program's peak resident memory. The peak is /usr/bin/time's: a child's
// own maximum resident set would count the bench's memory it was forked with.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double seconds = -1.0; // below 0: the program failed (said on stderr)
    double peakMegabytes = 0.0;
};

// stdout goes to output, stderr to errors (to output as well when errors is empty).
inline ChildRun RunChild(std::vector<std::string> arguments, const std::filesystem::path& output,
                         const std::filesystem::path& errors = {})
{
    const std::filesystem::path peak = output.string() + ".peak";
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak.string()});
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = errors.empty() ? fd : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || err < 0 || ::dup2(fd, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildRun run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed (status %d); its output is in %s\n", arguments[5].c_str(),
                     arguments.size() > 6 ? arguments[6].c_str() : "", status,
                     (output.string() + (errors.empty() ? "" : " and " + errors.string())).c_str());
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream report(peak);
    long kilobytes = 0;
    report >> kilobytes;
    run.peakMegabytes = static_cast<double>(kilobytes) / 1024.0;
    return run;
}

} // namespace bench
