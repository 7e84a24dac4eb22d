#pragma once
// Replacing a file's contents so that a failed write never loses the earlier file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Writes bytes to a new file beside path and renames it over path once it is complete and
// flushed; an existing file keeps its permissions. On failure path is untouched, nothing is
// left behind, and error holds the operating system's reason.
bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error);
