#pragma once
// The CSV tables of a project folder: wells.csv, strata.csv, tops.csv and
// curve_types.csv, read into a store (problems go to its warnings) and written back.
#include "host/wells/Csv.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/StratumGrade.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// False with the reason when the table cannot give the project its wells.
bool ReadWellTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store,
                   std::string& error);
void ReadStrataTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store);
// With strataListed, a stratum that strata.csv lacks is added after the listed ones, with a warning.
void ReadTopsTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store,
                   bool strataListed);
// False when the table has no usable header, so the caller falls back to the curves in use.
bool ReadCurveTypeTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store);

std::string FormatWellTable(const CWellDataManager& store);
std::string FormatTopsTable(const CWellDataManager& store);
std::string FormatStrataTable(const CWellDataManager& store);
std::string FormatCurveTypeTable(const std::vector<CurveTypeEntry>& types);

// curve_types.csv, rewritten atomically in the encoding it was read in.
class CsvTypeListStorage : public ITypeListStorage {
public:
    CsvTypeListStorage(std::filesystem::path file, TextEncoding encoding);
    bool Save(const std::vector<CurveTypeEntry>& types, std::string& error) override;
    bool ChangedOnDisk() const override;

private:
    std::filesystem::path file_;
    TextEncoding encoding_;
    std::optional<FileIdentity> identity_; // as read or last saved; none while there is no file
};

} // namespace host
