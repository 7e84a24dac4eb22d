#pragma once
// Wells for trend surface tests: records owned here, one well calculator per record in
// a trend surface calculator, features set directly.
#include <memory>
#include <vector>

#include "trend/TrendSurfaceCalculator.h"

namespace CurveStandardSpace::testing {

class TrendWells {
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
        well->Records.push_back(record.get());
        well->X = x;
        well->Y = y;
        well->MeanFeature = feature;
        records_.push_back(std::move(record));
        return static_cast<CTrendSurfaceWellCalculator&>(*calculator.Add(std::move(well)));
    }

    CWellCurveData& Record(int i) { return *records_[static_cast<std::size_t>(i)]; }

    CTrendSurfaceCalculator calculator;
};

} // namespace CurveStandardSpace::testing
