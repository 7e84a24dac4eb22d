#pragma once
// Statistics of a curve over a well's depth window, read back from a store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/wells/WellData.h"

struct Moments {
    double mean = 0;
    double deviation = 0;
    int count = 0;
};

// The curve's present values in the window.
inline std::vector<double> WindowValues(host::CWellDataManager& store, const std::string& well, const std::string& curve,
                                        double top, double bottom)
{
    host::CWellLogColumn* column = store.GetWellLog(well)->GetColumn(curve);
    EXPECT_NE(column, nullptr) << well << " " << curve;
    std::vector<double> values;
    for (int i = 0; column != nullptr && i < column->GetCount(); ++i) {
        const double d = column->GetDepthBuf()[i];
        const double v = column->GetDataBuf()[i];
        if (top <= d && d <= bottom && !host::IsMissingValue(v))
            values.push_back(v);
    }
    return values;
}

// Mean and population deviation of the curve's present values in the window.
inline Moments WindowMoments(host::CWellDataManager& store, const std::string& well, const std::string& curve,
                             double top, double bottom)
{
    const std::vector<double> values = WindowValues(store, well, curve, top, bottom);
    Moments m;
    m.count = static_cast<int>(values.size());
    for (double v : values)
        m.mean += v / m.count;
    for (double v : values)
        m.deviation += (v - m.mean) * (v - m.mean) / m.count;
    m.deviation = std::sqrt(m.deviation);
    return m;
}

// The p-th percentile of the curve's present values in the window, interpolated linearly
// between order statistics; NaN without values.
inline double WindowPercentile(host::CWellDataManager& store, const std::string& well, const std::string& curve, double top,
                               double bottom, double p)
{
    std::vector<double> values = WindowValues(store, well, curve, top, bottom);
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double h = (values.size() - 1) * p / 100;
    const auto below = static_cast<std::size_t>(std::floor(h));
    const auto above = static_cast<std::size_t>(std::ceil(h));
    return values[below] + (h - std::floor(h)) * (values[above] - values[below]);
}
