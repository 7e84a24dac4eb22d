#pragma once
// The project folder: wells.csv (required), tops.csv, strata.csv, curve_types.csv and
// one LAS file per well under logs/. Opening reads the tables and the LAS headers; a
// log's data is read on first use. Problems that leave the project usable are listed
// in the store's Warnings().
#include "host/wells/WellData.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ProjectOpenResult {
    std::unique_ptr<CWellDataManager> store;
    std::string error; // non-empty: the project cannot be opened (store is null)
};

ProjectOpenResult OpenProjectFolder(const std::filesystem::path& folder);

// The project's files that another program changed since the store read or wrote them
// (the curve type list, the logs), by their names in the project ("logs/W1.las").
std::vector<std::string> FilesChangedOnDisk(CWellDataManager& store);

// A new empty LAS 2.0 log (UTF-8, index DEPT in M) for a well of the store, in a file
// of logs/ named after the well made safe and unique; the file is written by the first
// SaveDataToFile. Null when the store has no project folder, no such well, the well
// already has a log, or its name cannot stand in the file's WELL line (a line break,
// ": ") so that the file would not be found again.
CWellLog* CreateProjectWellLog(CWellDataManager& store, std::string_view wellName);
// The same for many logs at once: taken holds the names in use (lower case), read once by
// TakenLogFileNames, and gains each name given.
std::set<std::string> TakenLogFileNames(CWellDataManager& store);
CWellLog* CreateProjectWellLog(CWellDataManager& store, std::string_view wellName, std::set<std::string>& taken);

// Writes wells.csv, tops.csv and strata.csv of the store into the folder.
bool WriteProjectTables(const CWellDataManager& store, const std::filesystem::path& folder, std::string& error);

// The file name (without folder) a well's new log gets before it is made unique: no
// separators, no "..", no control characters, not hidden, bounded length.
std::string SafeLogFileStem(std::string_view wellName);

} // namespace host
