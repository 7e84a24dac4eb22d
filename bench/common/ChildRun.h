#pragma once
// Runs a program of the benchmarks' own: its output in a file, what it says on stderr beside
// it (output.err), timed, and under /usr/bin/time -v with its peak memory.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The wall time in seconds, or -1 on failure.
inline double RunTimed(std::vector<std::string> arguments, const std::filesystem::path& output)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // What the run says per well goes beside its output, not onto the report.
        const std::string errors = output.string() + ".err";
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || err < 0 || ::dup2(fd, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d); its output is in %s(.err)\n", arguments[0].c_str(), status,
                     output.c_str());
        return -1.0;
    }
    return seconds;
}

struct MeasuredRun {
    double seconds = -1.0;
    long peakKilobytes = 0; // maximum resident set size
};

inline MeasuredRun RunMeasured(std::vector<std::string> arguments, const std::filesystem::path& output)
{
    const std::filesystem::path report = output.string() + ".time";
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-v", "-o", report.string()});
    MeasuredRun run;
    run.seconds = RunTimed(std::move(arguments), output);
    std::ifstream in(report);
    const std::string key = "Maximum resident set size (kbytes): ";
    for (std::string line; std::getline(in, line);)
        if (const std::size_t at = line.find(key); at != std::string::npos)
            run.peakKilobytes = std::atol(line.c_str() + at + key.size());
    return run;
}
