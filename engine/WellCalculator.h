#pragma once
// The per-well part of a standardization method: statistics of one well's samples
// and the writing of its corrected curve.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/MissingValue.h"
#include "welldata/WellCurveData.h"

namespace CurveStandardSpace {

class CWellCalculator;
using CalculatorList = std::vector<std::unique_ptr<CWellCalculator>>;

struct HistogramBin {
    double Centre = 0.0;
    double Percentage = 0.0;
};

// What the last Revise did with the well's result curve.
enum class WriteStatus {
    NotWritten, // nothing to write, or a host object was missing
    Written,
    SaveFailed, // the curve was built but the log could not be stored
};

struct WriteOutcome {
    WriteStatus Status = WriteStatus::NotWritten;
    std::string Error; // the store's reason when the save failed
    std::string Notice; // what the store did beyond writing, for the user (a file's encoding changed)
};

// How a result curve's values follow from the source curve's: each present value v is
// written as map(v). Empty: the well gets no curve.
using ResultValueMap = std::function<double(double)>;

// What a result curve says of itself in its file: the source curve's unit and what was done.
struct ResultCurveLabel {
    std::string Unit;
    std::string Description;
};

class CWellCalculator {
public:
    CWellCalculator() = default;
    virtual ~CWellCalculator() = default;
    CWellCalculator(const CWellCalculator&) = delete;
    CWellCalculator& operator=(const CWellCalculator&) = delete;

    virtual void Calculate() = 0;
    virtual void Analyse() {}
    virtual void CalculateRange() {}
    virtual void CalculateCorrection() {}
    virtual void Revise() {}
    // The map Revise writes this well's curve through, as things stand; empty when Revise
    // would write nothing. Previews of the result use it, so they show what is written.
    virtual ResultValueMap ResultMap() const { return {}; }
    // What made this well's result curve, written after the source curve's name in the
    // curve's description: the method and, where it has one, the correction.
    virtual std::string ResultDescription() const { return {}; }

    // The first record's role; kRoleUnused without a record.
    int GetRole() const;
    std::string GetWellName() const;
    CWellCurveData* GetRecord() const { return Records.empty() ? nullptr : Records.front(); }

    // Whether a sample lies in this calculator's depth window and value bounds (all
    // tests inclusive; a missing depth or value never counts).
    bool CountsSample(double depth, double value) const
    {
        return !IsMissingValue(depth) && TopDepth <= depth && depth <= BottomDepth && !IsMissingValue(value) &&
               MinValue <= value && value <= MaxValue;
    }

    std::vector<CWellCurveData*> Records; // not owned; the well's record
    const CalculatorList* Siblings = nullptr; // the owning manager's list, not owned
    int BinCount = 10;
    std::vector<HistogramBin> Bins;
    double MinValue = kMissingValue;
    double MaxValue = -kMissingValue;
    double MinFrequency = kMissingValue;
    double MaxFrequency = -kMissingValue;
    double TopDepth = kMissingValue;
    double BottomDepth = kMissingValue;
    int Index = -1;
    double Correction = kMissingValue; // kMissingValue: no correction
    std::string ResultName;
    WriteOutcome LastWrite;

protected:
    // Whether Analyse has samples to take: a record, a part in the run and set bounds.
    bool CanTakeSamples() const
    {
        return GetRecord() != nullptr && GetRole() >= 0 && !IsMissingValue(MinValue) && !IsMissingValue(MaxValue);
    }
    // The key wells pooled into this well's statistics: this calculator alone for a
    // corrected well; every key well for the first key well (lowest Index); nothing for
    // a later key well, whose samples the first one already holds.
    std::vector<const CWellCalculator*> PooledGroup() const;
    // The first calculator of the manager whose well is a key well, or null.
    const CWellCalculator* FirstKeyWell() const;
};

// Visits the samples of the group that count, each against its own calculator's window
// and bounds; a well that takes no part adds nothing.
template <class Visit>
void ForEachCountedValue(const std::vector<const CWellCalculator*>& group, Visit visit)
{
    for (const CWellCalculator* c : group) {
        const CWellCurveData* record = c->GetRecord();
        if (record == nullptr || record->Role < 0)
            continue;
        const std::size_t n = std::min(record->Values.size(), record->Depths.size());
        for (std::size_t i = 0; i < n; ++i)
            if (c->CountsSample(record->Depths[i], record->Values[i]))
                visit(record->Values[i]);
    }
}

} // namespace CurveStandardSpace
