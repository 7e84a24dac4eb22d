#pragma once
// Reading and writing the project folder's text files in their own encodings.
#include "host/FileIo.h"
#include "host/wells/TextEncoding.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Reads and decodes a text file.
bool ReadTextFile(const std::filesystem::path& file, DecodedText& text, std::string& error);

// Writes UTF-8 text in the given encoding, or in UTF-8 when the encoding cannot hold
// every character; returns the encoding used through `encoding`.
bool WriteTextFile(const std::filesystem::path& file, std::string_view utf8, TextEncoding& encoding, std::string& error);

} // namespace host
