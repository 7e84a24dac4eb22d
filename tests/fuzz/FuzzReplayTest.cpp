// Every input the fuzzers ever broke a property with, and every bad input of the
// malformed corpus, keeps the properties now.
#include "fuzz/ParserChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Regular files under the folder but its README.
std::vector<fs::path> InputsUnder(const fs::path& folder)
{
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void ReplayThroughBothParsers(const fs::path& folder)
{
    for (const fs::path& input : InputsUnder(folder)) {
        const std::string bytes = ReadBytes(input);
        EXPECT_EQ(CheckLasInput(bytes), std::nullopt) << "as LAS: " << input;
        EXPECT_EQ(CheckCsvInput(bytes), std::nullopt) << "as CSV: " << input;
    }
}

TEST(FuzzReplayTest, WhatTheFuzzersFound)
{
    ReplayThroughBothParsers(fs::path(CURVESTD_TEST_DATA) / "fuzz-found");
}

TEST(FuzzReplayTest, MalformedCorpus)
{
    ReplayThroughBothParsers(fs::path(CURVESTD_TEST_DATA) / "malformed");
}

} // namespace
