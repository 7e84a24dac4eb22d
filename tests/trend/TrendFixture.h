#pragma once
// Wells for trend surface tests: records owned here, one well calculator per record in
// a trend surface calculator, each feature the mean of its record's one sample.
#include <memory>
#include <vector>

#include "trend/TrendSurfaceCalculator.h"

namespace CurveStandardSpace::testing {

class TrendWells {
    static constexpr double kSampleDepth = 0.0;
    static constexpr double kOpenBound = 1e30;
    std::vector<std::unique_ptr<CWellCurveData>> records_; // outlive the calculator

public:
    // A used well at (x, y) whose mean feature is the given value.
    CTrendSurfaceWellCalculator& Add(double x, double y, double feature, int role = kRoleCorrected)
    {
        auto record = std::make_unique<CWellCurveData>();
        record->Role = role;
        record->WellName = "W" + std::to_string(records_.size() + 1);
        record->X = x;
        record->Y = y;
        auto well = std::make_unique<CTrendSurfaceWellCalculator>();
        well->SetRecord(record.get());
        well->SetTopDepth(kSampleDepth);
        well->SetBottomDepth(kSampleDepth);
        well->SetMinValue(-kOpenBound);
        well->SetMaxValue(kOpenBound);
        auto& added = static_cast<CTrendSurfaceWellCalculator&>(*calculator.Add(std::move(well)));
        records_.push_back(std::move(record));
        SetFeature(static_cast<int>(records_.size()) - 1, feature);
        return added;
    }

    // Makes well i's mean feature the given value (missing: none), as Calculate finds it.
    void SetFeature(int i, double feature)
    {
        CWellCurveData& record = Record(i);
        const int role = record.Role;
        record.Role = kRoleCorrected; // an unused well keeps the feature it had
        record.Depths = {kSampleDepth};
        record.Values = {feature};
        calculator.GetWell(i)->Calculate();
        record.Role = role;
    }

    CWellCurveData& Record(int i) { return *records_[static_cast<std::size_t>(i)]; }

    CTrendSurfaceCalculator calculator;
};

} // namespace CurveStandardSpace::testing
