#pragma once
// Writing a well's corrected curve into its log under the result name.
#include <cmath>
#include <string>
#include <vector>

#include "engine/WellCalculator.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"

namespace CurveStandardSpace {

// The curve a calculator's well reads from, and where its result goes.
struct SourceCurve {
    host::CWellDataManager* Store = nullptr;
    host::CWellLog* Log = nullptr;
    const double* Depths = nullptr;
    const double* Values = nullptr;
    int Count = 0;
    std::string Name; // the mnemonics read
    std::string Unit;
    host::TypeCurve Curve; // holds a splice's values

    bool HasSamples() const { return Depths != nullptr && Values != nullptr && Count > 0; }
};
// False when the record, the store, the log or the curve is missing.
bool FindSourceCurve(const CWellCalculator& calculator, host::CWellDataManager* store, SourceCurve& source);

// Stores n samples as the curve resultName of the log: an existing curve of that name
// (the source curve included) is replaced, otherwise a new one is added with the type
// registered for the name. The log is then saved, released and reloaded. The result
// says whether the save succeeded, with the store's reason when it did not.
// The result curve takes the label's unit and description. The outcome carries the
// store's notice of the save.
WriteOutcome WriteResultCurve(host::CWellLog& log, host::CWellDataManager& store, const std::string& resultName,
                              const double* depths, const double* values, int n, const ResultCurveLabel& label = {});

// The label of the calculator's result curve: the source's unit, and the source's name
// followed by the calculator's description of what it did.
ResultCurveLabel LabelOf(const CWellCalculator& calculator, const SourceCurve& source);

// v + Correction; empty without a correction.
ResultValueMap ShiftMap(const CWellCalculator& calculator);

// Writes the calculator's whole curve through its ResultMap under its ResultName.
// Nothing is written without a map or when a host object is missing; the outcome goes to
// the calculator's LastWrite.
void ReviseThroughResultMap(CWellCalculator& calculator, host::CWellDataManager* store);

// Writes the calculator's whole curve, each present value v as map(v), under its
// ResultName. Nothing is written when a host object is missing or a mapped value is not
// finite (a mapping that steep would write infinities); the outcome goes to LastWrite.
template <class Map>
void ReviseMappedCurve(CWellCalculator& calculator, host::CWellDataManager* store, Map map)
{
    SourceCurve source;
    if (!FindSourceCurve(calculator, store, source) || !source.HasSamples())
        return;
    const auto n = static_cast<std::size_t>(source.Count);
    std::vector<double> depths(source.Depths, source.Depths + n);
    std::vector<double> values(n);
    // The map works in the run's unit; the file keeps the curve's own.
    const double scale = calculator.GetRecord()->ValueScale;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = source.Values[i];
        values[i] = host::IsMissingValue(v) ? v : scale == 1.0 ? map(v) : map(v * scale) / scale;
        if (!std::isfinite(values[i]))
            return;
    }
    calculator.SetLastWrite(WriteResultCurve(*source.Log, *source.Store, calculator.ResultName(), depths.data(),
                                            values.data(), source.Count, LabelOf(calculator, source)));
}

} // namespace CurveStandardSpace
