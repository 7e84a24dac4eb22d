#pragma once
// A pure LAS 2.0 writer: the text of a log, either as a new file or as the rewrite of a
// file that was read, keeping every section and header line of it.
#include "host/wells/LasParser.h"

#include <span>
#include <string>
#include <vector>

struct LasCurveValues {
    std::string name;
    std::string unit;
    std::string description;
    std::span<const double> values; // one per depth; shorter is padded with missing values
};

struct LasLogValues {
    std::string indexName = "DEPT"; // used for a new file; a file read keeps its index line
    std::string indexUnit = "M";
    std::span<const double> depths;
    std::vector<LasCurveValues> curves;
};

struct LasWriteOptions {
    std::string wellName; // the ~W WELL of a new file
    std::string lineBreak = "\n";
};

inline constexpr const char* kDefaultLasNull = "-999.25";

// How the values went into ~A, for a caller that keeps them instead of reading them back.
struct LasWriteLayout {
    std::vector<std::size_t> order; // log curves in ~A order
    std::string nullText;           // written for a missing value
};

// With `original`, its sections come out in their order with their lines as written
// (VERS too: the ~W lines kept follow that version's layout), except: WRAP becomes NO and
// DLM SPACE (the data are written one line per depth,
// separated by blanks), STRT/STOP/STEP follow the depths when they disagree, a NULL
// item is added when there is none, the ~C lines of curves the log no longer has are
// dropped and new curves are added at the end of ~C. ~A follows in aligned columns of
// shortest round-trip numbers, missing values as the file's NULL.
// False when a new curve's name cannot be written so that it reads back the same
// (a ':' in it, a '.' inside it, a leading '#' or '~', a number as name).
bool FormatLas(const LasHeader* original, const LasLogValues& log, const LasWriteOptions& options, std::string& text,
               std::string& error, LasWriteLayout* layout = nullptr);
