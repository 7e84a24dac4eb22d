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

    virtual void Calculate();
    virtual void Analyse();
    virtual void CalculateRange();
    // Writes every used well; a well that cannot be stored does not stop the others and
    // is listed in GetWriteFailures().
    virtual void Revise();

    // Appends a calculator, pointing its Siblings to this manager's list and its Index
    // to its position; returns it.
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
    double MinValue = kMissingValue;
    double MaxValue = kMissingValue;
    double MinFrequency = kMissingValue;
    double MaxFrequency = kMissingValue;

protected:
    static bool TakesPart(const CWellCalculator* calculator);
    // Visits every calculator that takes part under a progress window, on the worker
    // pool, until the user stops the pass: a visit changes only its own calculator; the
    // first key well, which pools the key wells' samples, is visited before the others.
    void RunPass(const char* title, const std::function<void(int, CWellCalculator&)>& visit);

private:
    std::vector<WriteFailure> writeFailures_;
    bool cancelled_ = false;
};

} // namespace CurveStandardSpace
