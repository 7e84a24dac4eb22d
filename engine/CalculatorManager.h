#pragma once
// The well calculators of one method in table order, run in passes. Wells whose role
// is below 0 take part in no pass.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

// A well whose result curve was built but could not be stored.
struct WriteFailure {
    int Index = -1;
    std::string WellName;
    std::string Error;
};

class CCalculatorManager {
public:
    CCalculatorManager() = default;
    virtual ~CCalculatorManager() = default;
    CCalculatorManager(const CCalculatorManager&) = delete;
    CCalculatorManager& operator=(const CCalculatorManager&) = delete;

    // Each pass is followed by its pooled step: the first key well pools every key well's
    // samples and what it finds is handed to every well.
    virtual void Calculate();
    virtual void Analyse();
    virtual void CalculateRange();
    // Writes every used well into the store; a well that cannot be stored does not stop
    // the others and is listed in GetWriteFailures().
    virtual void Revise();

    // The store the passes take warnings and errors into and Revise writes into; without
    // one nothing is written.
    void SetStore(host::CWellDataManager* store) { store_ = store; }
    host::CWellDataManager* GetStore() const { return store_; }

    // Appends a calculator, setting its Index to its position; returns it.
    CWellCalculator* Add(std::unique_ptr<CWellCalculator> calculator);
    CWellCalculator* GetCalculator(int index) const; // null outside the list

    // Bounds of the manager and of every calculator whose well takes part.
    void SetMinValue(double value);
    void SetMaxValue(double value);
    // Every calculator, whatever its role.
    void SetResultName(const std::string& name);
    int GetWellCount() const { return static_cast<int>(Calculators.size()); }

    const std::vector<WriteFailure>& GetWriteFailures() const { return writeFailures_; }
    // Whether the user stopped the last pass before it reached every well.
    bool WasCancelled() const { return cancelled_; }

    CalculatorList Calculators;
    double MinValue = host::kMissingValue;
    double MaxValue = host::kMissingValue;
    double MinFrequency = host::kMissingValue;
    double MaxFrequency = host::kMissingValue;

protected:
    static bool TakesPart(const CWellCalculator* calculator);
    // Visits every calculator that takes part under a progress window, on the worker
    // pool, until the user stops the pass: a visit changes only its own calculator.
    void RunPass(const char* title, const std::function<void(int, CWellCalculator&)>& visit);
    // Between passes, on this thread: the first key well that takes part pools every such
    // key well's samples through pool, and what it holds then is handed to every well.
    void PoolKeyWells(void (CWellCalculator::*pool)(const KeyWellSamples&));

private:
    host::CWellDataManager* store_ = nullptr;
    std::vector<WriteFailure> writeFailures_;
    bool cancelled_ = false;
};

} // namespace CurveStandardSpace
