#pragma once
// The per-well part of a standardization method: statistics of one well's samples
// and the writing of its corrected curve.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// The lowest and highest percentage of a histogram's bins; kMissingValue and -kMissingValue:
// no histogram.
struct PercentRange {
    double Min = host::kMissingValue;
    double Max = -host::kMissingValue;
};

// What a result curve says of itself in its file: the source curve's unit and what was done.
struct ResultCurveLabel {
    std::string Unit;
    std::string Description;
};

// One well's samples as its calculator counts them: its record, window and bounds. The
// pooled step reads the key wells' through these, between passes.
struct CountedSamples {
    const CWellCurveData* Record = nullptr;
    double TopDepth = host::kMissingValue;
    double BottomDepth = host::kMissingValue;
    double MinValue = host::kMissingValue;
    double MaxValue = -host::kMissingValue;

    // Whether a sample lies in the depth window and value bounds (all tests inclusive; a
    // missing depth or value never counts).
    bool Counts(double depth, double value) const
    {
        return !host::IsMissingValue(depth) && TopDepth <= depth && depth <= BottomDepth && !host::IsMissingValue(value) &&
               MinValue <= value && value <= MaxValue;
    }
};

// The key wells' samples the pooled step takes, in table order.
using KeyWellSamples = std::vector<CountedSamples>;

// What the key wells pooled, computed once between passes and handed to every well: the
// reference the wells are standardized onto. Each method fills its own part.
struct PooledReference {
    int ReferenceWell = -1; // the first key well, which shows the pooled statistics; -1 for none
    double Peak = host::kMissingValue; // the pooled histogram's peak
    double Mean = host::kMissingValue;
    double StdDev = host::kMissingValue;
    double Low = host::kMissingValue; // the pooled percentile pair
    double High = host::kMissingValue;
};

class CWellCalculator {
public:
    CWellCalculator() = default;
    virtual ~CWellCalculator() = default;
    CWellCalculator(const CWellCalculator&) = delete;
    CWellCalculator& operator=(const CWellCalculator&) = delete;

    // The per-well steps: each touches only this calculator and reads only its own record.
    virtual void Calculate() = 0;
    virtual void Analyse() {}
    virtual void CalculateRange() {}
    virtual void CalculateCorrection() {}
    virtual void Revise(host::CWellDataManager*) {}

    // The pooled steps, run on the reference well alone after the pass of the same name:
    // its statistics become those of every key well's samples.
    virtual void PoolCalculated(const KeyWellSamples&) {}
    virtual void PoolAnalysed(const KeyWellSamples&) {}
    // The reference well's part of what is handed to the others.
    virtual void FillReference(PooledReference&) const {}
    // Takes what the key wells pooled; a later key well drops the statistics of its own.
    virtual void TakeReference(const PooledReference& reference) { reference_ = reference; }
    const PooledReference& Reference() const { return reference_; }
    bool IsReferenceWell() const { return index_ >= 0 && reference_.ReferenceWell == index_; }
    // A key well after the first: its samples count in the reference's statistics only.
    bool IsLaterKeyWell() const { return GetRole() == kRoleKeyWell && !IsReferenceWell(); }

    // The map Revise writes this well's curve through, as things stand; empty when Revise
    // would write nothing. Previews of the result use it, so they show what is written.
    virtual ResultValueMap ResultMap() const { return {}; }
    // What made this well's result curve, written after the source curve's name in the
    // curve's description: the method and, where it has one, the correction.
    virtual std::string ResultDescription() const { return {}; }

    // The lowest and highest bin percentage of the well's histogram; none for a method
    // without one.
    virtual PercentRange Percentages() const { return {}; }

    // The record's role; kRoleUnused without a record.
    int GetRole() const;
    std::string GetWellName() const;
    CWellCurveData* GetRecord() const { return record_; }
    // The well's record, not owned; nullptr: none.
    void SetRecord(CWellCurveData* record) { record_ = record; }

    // The well's place in the table; the manager numbers the wells that take part.
    void SetIndex(int index) { index_ = index; }
    int Index() const { return index_; }

    // The depth window the samples count in (inclusive).
    void SetTopDepth(double depth) { topDepth_ = depth; }
    void SetBottomDepth(double depth) { bottomDepth_ = depth; }
    double TopDepth() const { return topDepth_; }
    double BottomDepth() const { return bottomDepth_; }
    // The value bounds the samples count in (inclusive); unset: kMissingValue, -kMissingValue.
    void SetMinValue(double value) { minValue_ = value; }
    void SetMaxValue(double value) { maxValue_ = value; }
    double MinValue() const { return minValue_; }
    double MaxValue() const { return maxValue_; }

    // The shift a shifting method writes; kMissingValue: no correction.
    void SetCorrection(double correction) { correction_ = correction; }
    double Correction() const { return correction_; }

    // The name Revise writes the result curve under.
    void SetResultName(std::string name) { resultName_ = std::move(name); }
    const std::string& ResultName() const { return resultName_; }

    // What the last Revise did with the result curve.
    void SetLastWrite(WriteOutcome outcome) { lastWrite_ = std::move(outcome); }
    const WriteOutcome& LastWrite() const { return lastWrite_; }

    // The samples this well adds to the key wells' pool, as the pooled step reads them.
    virtual CountedSamples PooledSamples() const { return OwnSamples(); }
    // Whether a sample lies in this calculator's depth window and value bounds (all
    // tests inclusive; a missing depth or value never counts).
    bool CountsSample(double depth, double value) const { return OwnSamples().Counts(depth, value); }

protected:
    // Whether Analyse has samples to take: a record, a part in the run and set bounds.
    bool CanTakeSamples() const
    {
        return GetRecord() != nullptr && GetRole() >= 0 && !host::IsMissingValue(minValue_) && !host::IsMissingValue(maxValue_);
    }

private:
    CountedSamples OwnSamples() const { return {record_, topDepth_, bottomDepth_, minValue_, maxValue_}; }

    CWellCurveData* record_ = nullptr;
    double minValue_ = host::kMissingValue;
    double maxValue_ = -host::kMissingValue;
    double topDepth_ = host::kMissingValue;
    double bottomDepth_ = host::kMissingValue;
    int index_ = -1;
    double correction_ = host::kMissingValue;
    std::string resultName_;
    WriteOutcome lastWrite_;
    PooledReference reference_;
};

// Visits the samples of the group that count, each against its own window and bounds; a
// well that takes no part adds nothing.
template <class Visit>
void ForEachCountedValue(const KeyWellSamples& group, Visit visit)
{
    for (const CountedSamples& samples : group) {
        const CWellCurveData* record = samples.Record;
        if (record == nullptr || record->Role < 0)
            continue;
        const std::size_t n = std::min(record->Values.size(), record->Depths.size());
        for (std::size_t i = 0; i < n; ++i)
            if (samples.Counts(record->Depths[i], record->Values[i]))
                visit(record->Values[i]);
    }
}

} // namespace CurveStandardSpace
