#pragma once
// What every input of the project-folder parsers must keep, whatever its bytes. The
// fuzz targets abort on a broken property; the replay test reports it.
#include <optional>
#include <string>
#include <string_view>

// A LAS file's bytes: decoded, scanned and parsed without fault; the header read from
// the start of the file agrees with the header of the whole file; writing the log back
// and reading it again gives the same curves and the same doubles.
std::optional<std::string> CheckLasInput(std::string_view bytes);

// A CSV table's bytes: decoded and parsed without fault; the records written back read
// the same; read as each table of the project folder, the wells written back read the same.
std::optional<std::string> CheckCsvInput(std::string_view bytes);

// For the fuzz targets: prints the problem and aborts, so that libFuzzer keeps the input.
int AbortOnProblem(const char* parser, const std::optional<std::string>& problem);
