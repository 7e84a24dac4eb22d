#pragma once
// One well of a standardization table: what the user chose for it and the samples
// read from the well data store for that choice.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"

namespace CurveStandardSpace {

// Role values of a record.
inline constexpr int kRoleUnused = -1;
inline constexpr int kRoleKeyWell = 0;
inline constexpr int kRoleCorrected = 1;

// A depth window, both ends inclusive, in the project's depth unit.
struct DepthWindow {
    double Top = host::kMissingValue;
    double Bottom = host::kMissingValue;
};

class CWellCurveData {
public:
    CWellCurveData();

    // Clears what reading brought in; the user's choices (names, role, grade) stay.
    void Reset();

    // The well's pick of the stratum in the grade (0..4), or null when the store, the
    // well, the grade or the pick is missing.
    static host::WELLSTRATUM* FindStratum(host::CWellDataManager* store, std::string_view wellName, std::string_view stratumName,
                                    int grade);

    // Reads every non-missing sample of the well's curve of the type CurveName (the curve
    // of that name, else its aliases) from the store and the well position; depths in the
    // project's unit. 1 when the curve
    // was reached (also when it is empty), 0 when the store, pick, log, curve or a buffer
    // is missing. The samples are the whole curve, or with KeptWindow set only those in it:
    // the calculators apply their own window. A record that keeps a window leaves the
    // store none of the log's curves where the store lets its logs go.
    int Read(host::CWellDataManager* store);

    std::string GetWellName() const { return WellName; }
    std::string GetCurveName() const { return CurveName; }

    int Role = kRoleUnused;
    std::string WellName;
    std::string StratumName;
    std::string CurveName;
    double LayerTop = host::kMissingValue;
    double LayerBottom = host::kMissingValue;
    double MinValue = host::kMissingValue;
    double MaxValue = -host::kMissingValue;
    std::vector<double> Values; // never holds a missing value
    std::vector<double> Depths; // same length as Values, in the project's depth unit
    // Set: Read keeps only the samples in this window (a run that needs no more of a well).
    std::optional<DepthWindow> KeptWindow;
    // Of every present sample of the curve read, kept or not.
    std::size_t CurveSampleCount = 0;
    double ShallowestDepth = host::kMissingValue;
    double DeepestDepth = -host::kMissingValue;
    std::string SourceNames; // the mnemonics read ("GRA+GRM1"); empty before a read reached a curve
    std::string SourceUnit;
    double DepthScale = 1.0; // what the log's depths were multiplied by to be in the project's unit
    double ValueScale = 1.0; // what the values were multiplied by to be in the run's one unit
    std::string UnitProblem; // why the values were left out: a unit that does not convert
    int StratumGrade = 1;
    bool WholeLog = false; // the window is typed over the whole log: no pick is needed
    double X = host::kMissingValue;
    double Y = host::kMissingValue;

private:
    // What the last read of a kept window took, once its log was let go: a read with the
    // same choices, whose log no one has loaded or changed since (its curves' revisions),
    // would find the same samples, and keeps them instead of parsing the file again.
    struct ReadMemo {
        const host::CWellDataManager* Store = nullptr;
        const host::CWellLog* Log = nullptr;
        std::string WellName;
        std::string StratumName;
        std::string CurveName;
        int StratumGrade = 0;
        bool WholeLog = false;
        DepthWindow Window;
        int ColumnCount = 0;
        std::vector<std::pair<const host::CWellLogColumn*, std::uint64_t>> Sources;
    };
    bool WouldReadTheSame(host::CWellDataManager& store) const;
    void RememberRead(const host::CWellDataManager& store, const host::CWellLog& log, const host::TypeCurve& curve);

    std::optional<ReadMemo> memo_;
};

// Brings the read records to one unit, that of the first key well (else the first well
// read): a well in a unit that converts is converted (ValueScale), one whose unit does not
// convert or is unknown keeps no samples and says why (UnitProblem).
void BringToOneUnit(const std::vector<std::unique_ptr<CWellCurveData>>& records);

// Warns once that the log's aliases overlapping the one used were left out.
void NoteUnusedAliases(host::CWellDataManager& store, const host::CWellLog& log, const host::TypeCurve& curve, std::string_view type);

} // namespace CurveStandardSpace
