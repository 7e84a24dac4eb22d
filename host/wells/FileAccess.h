#pragma once
// Whole-file reads and atomic replacement of the project folder's files.
#include "host/wells/TextEncoding.h"

#include <filesystem>
#include <string>
#include <string_view>

// Errors are the reason alone ("Permission denied"); callers name the file.

// False with the OS reason when the file cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& error);

// The first maxBytes of the file at most; whole tells whether that is all of it.
bool ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, bool& whole,
                   std::string& error);

// Replaces the file by the bytes through a temporary file in the same folder (a hidden
// name that never ends in ".las"), flushed to disk and renamed over the file. On
// failure the file is as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Reads and decodes a text file.
bool ReadTextFile(const std::filesystem::path& file, DecodedText& text, std::string& error);

// Writes UTF-8 text in the given encoding, or in UTF-8 when the encoding cannot hold
// every character; returns the encoding used through `encoding`.
bool WriteTextFile(const std::filesystem::path& file, std::string_view utf8, TextEncoding& encoding, std::string& error);
