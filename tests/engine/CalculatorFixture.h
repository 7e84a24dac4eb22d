#pragma once
// A manager with calculators over records made in the test.
#include <memory>
#include <vector>

#include "engine/CalculatorManager.h"

namespace testfield {

template <class Calculator>
class CalculatorSet {
public:
    // A well with the given role and samples at depths 1, 2, ...; window and bounds
    // take every sample.
    Calculator& Add(int role, std::vector<double> values, std::vector<double> depths = {})
    {
        auto record = std::make_unique<CurveStandardSpace::CWellCurveData>();
        record->Role = role;
        record->WellName = "W" + std::to_string(records.size() + 1);
        record->CurveName = "GR";
        if (depths.empty())
            for (std::size_t i = 0; i < values.size(); ++i)
                depths.push_back(static_cast<double>(i + 1));
        record->Values = std::move(values);
        record->Depths = std::move(depths);
        auto calculator = std::make_unique<Calculator>();
        calculator->SetRecord(record.get());
        calculator->SetTopDepth(-1e30);
        calculator->SetBottomDepth(1e30);
        records.push_back(std::move(record));
        return static_cast<Calculator&>(*manager.Add(std::move(calculator)));
    }

    Calculator& operator[](int i) { return static_cast<Calculator&>(*manager.GetCalculator(i)); }

    std::vector<std::unique_ptr<CurveStandardSpace::CWellCurveData>> records;
    CurveStandardSpace::CCalculatorManager manager;
};

} // namespace testfield
