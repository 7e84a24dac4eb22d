#pragma once
// Runs the curvestd executable the way a user does and captures what it printed.
#include <filesystem>
#include <string>
#include <vector>

struct CliResult {
    int status = -1; // exit status, or -1 when the program died from a signal
    std::string out;
    std::string err;
};

CliResult RunCli(const std::vector<std::string>& arguments);

// A fresh copy of a fixture project under the test's temporary folder.
std::filesystem::path CopyFixtureProject(const std::string& name);

// A fresh copy of the bundled demo field (demo/field) under the test's temporary folder.
std::filesystem::path CopyDemoProject();
