#pragma once
// What each method writes: which wells' corrections are usable and how they reach the
// facade. Built from the corrections as the user sees them (typed ones included), after any
// analysis asked for has run.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/TwoPointWellCalculator.h"
#include "engine/facade/StandardFacade.h"
#include "standardize/WellSelection.h"

namespace CurveStandardSpace {

class CStandardHistogram;
class CStandardMeanVariance;
class CStandardTwoPoint;
class CStandardTrendSurface;

class CorrectionRules {
public:
    virtual ~CorrectionRules() = default;
    // Empty when well i (a used well) can be written, otherwise why not.
    virtual std::string WhyNotUsable(int well) const = 0;
    // Hands the corrections to the facade; skipped[i] is true for a well that must get no curve.
    virtual void Apply(const std::vector<bool>& skipped) = 0;
};

// 直方图法: one shift per well; a key well without one is the reference and is copied.
class HistogramCorrections : public CorrectionRules {
public:
    HistogramCorrections(CStandardHistogram& facade, const WellSelection& selection, const WellReasons& reasons,
                         std::vector<double> shown);
    std::string WhyNotUsable(int well) const override;
    void Apply(const std::vector<bool>& skipped) override;

private:
    double Shown(int well) const;
    CStandardHistogram& facade_;
    const WellSelection& selection_;
    const WellReasons& reasons_;
    std::vector<double> shown_;
};

// 均值方差法: the statistics are taken afresh by the facade; a well that cannot be rescaled
// writes nothing.
class MeanVarianceCorrections : public CorrectionRules {
public:
    MeanVarianceCorrections(CStandardMeanVariance& facade, const WellReasons& reasons);
    std::string WhyNotUsable(int well) const override;
    void Apply(const std::vector<bool>&) override {}

private:
    CStandardMeanVariance& facade_;
    const WellReasons& reasons_;
};

// 两点法: each corrected well's pair onto the first key well's pair.
class TwoPointCorrections : public CorrectionRules {
public:
    // lows[i], highs[i]: well i's pair as shown. The reference is the first key well's.
    TwoPointCorrections(CStandardTwoPoint& facade, const WellSelection& selection, const WellReasons& reasons,
                        std::vector<double> lows, std::vector<double> highs);
    std::string WhyNotUsable(int well) const override;
    void Apply(const std::vector<bool>& skipped) override;
    // The first key well, or -1.
    int ReferenceWell() const { return reference_; }
    // The percentiles the written curves' descriptions name, handed over with the pairs.
    void DescribeWith(double lowPercent, double highPercent) { percentiles_ = {lowPercent, highPercent}; }

private:
    TwoPointMapping MappingOf(int well) const;
    CStandardTwoPoint& facade_;
    const WellSelection& selection_;
    const WellReasons& reasons_;
    std::vector<double> lows_;
    std::vector<double> highs_;
    int reference_ = -1;
    std::optional<std::pair<double, double>> percentiles_;
};

// 趋势面法: one correction per well; a correction left as shown (rounded for the table) is
// written as the exact residual.
class TrendCorrections : public CorrectionRules {
public:
    // shownZero: how near a shown correction must be to the exact one to stand for it.
    TrendCorrections(CStandardTrendSurface& facade, const WellReasons& reasons, std::vector<double> shown,
                     double shownZero);
    std::string WhyNotUsable(int well) const override;
    void Apply(const std::vector<bool>& skipped) override;

private:
    double Shown(int well) const;
    CStandardTrendSurface& facade_;
    const WellReasons& reasons_;
    std::vector<double> shown_;
    double shownZero_;
};

// Hands the facade what Standardize would, skipping the same wells, and writes nothing: a
// preview of the result then shows what is written.
void ApplyUsableCorrections(const WellSelection& selection, CorrectionRules& rules);

} // namespace CurveStandardSpace
