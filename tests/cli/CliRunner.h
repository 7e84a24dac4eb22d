#pragma once
// Runs the curvestd executable the way a user does and captures what it printed.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct CliResult {
    int status = -1; // exit status, or -1 when the program died from a signal
    std::string out;
    std::string err;
};

// Messages in English: LANG=en_US.UTF-8, LC_ALL and LC_MESSAGES unset, whatever locale the
// suite runs under.
CliResult RunCli(const std::vector<std::string>& arguments);
// The same under the given LANG (unset when empty), LC_ALL and LC_MESSAGES unset.
CliResult RunCliUnderLang(const std::string& lang, const std::vector<std::string>& arguments);

// A fresh copy of a fixture project under the test's temporary folder.
std::filesystem::path CopyFixtureProject(const std::string& name);

// A fresh copy of the bundled demo field (demo/field) under the test's temporary folder.
std::filesystem::path CopyDemoProject();

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Every file of the project's logs folder by name, with its bytes.
std::map<std::string, std::string> ProjectLogs(const std::filesystem::path& project);
