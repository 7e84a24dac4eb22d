#pragma once
// 分析 and 标准化 of one method over a field, without a dialog: the request names the
// store, the method and its options, the wells with their roles and windows, the binning
// and the result name; Analyse gives each well's numbers as the well table would show them,
// and Write hands exactly those to Standardize, so a caller writes what a user of the
// dialog or of the command line with the same settings writes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/WellStatistics.h"
#include "engine/facade/StandardFacade.h"
#include "standardize/Standardization.h"

namespace CurveStandardSpace {

enum class AnalysisStatus {
    Done,
    BadSetting,          // a setting the method cannot take (the message says which)
    NoKeyWell,           // a method with key wells was given none
    KeyWellsCannotServe, // a key well has no samples in its window (each is named)
    TooFewWells,         // the trend degree needs more wells than have a feature
    Cancelled,           // the progress asked the pass to stop
};

// A well's numbers as the table shows them (six significant digits): 直方图法 its
// correction; 两点法 its low and high values; 均值方差法 its mean; 趋势面法 its feature and its
// correction. Empty where the table shows none (an unused well, a well without samples, a
// later key well of a pooled reference).
struct WellAnalysis {
    std::string well;
    int role = kRoleUnused;
    std::vector<double> values;
};

struct Analysis {
    AnalysisStatus status = AnalysisStatus::BadSetting;
    std::string message; // why, for every status but Done
    std::vector<WellAnalysis> wells; // one per chosen well, in order
    double minValue = host::kMissingValue; // the histograms' value range
    double maxValue = host::kMissingValue;
    std::optional<double> fit; // 趋势面法: the goodness of fit as shown, and R² unrounded
    std::optional<double> r2;
    FieldQc qc; // the used wells' statistics, after as the corrections shown would give

    bool Succeeded() const { return status == AnalysisStatus::Done; }
};

// The names of the numbers a method shows per well, in the order of WellAnalysis::values, as
// the command line's --json names them: "value" (the correction, or 均值方差法's mean),
// "low" and "high", or the trend's "feature" and "value".
std::vector<std::string> AnalysisValueNames(const std::string& method);
// The well table's headings of those numbers, in the same order: "校正量", "均值", "低值" and
// "高值", or "特征值" and "校正值".
std::vector<std::string> AnalysisValueHeadings(const std::string& method);

class FieldStandardization {
public:
    // method: "histogram", "meanvar", "twopoint" or "trend"; another method analyses to
    // BadSetting.
    explicit FieldStandardization(StandardizationRequest request);
    ~FieldStandardization();
    FieldStandardization(const FieldStandardization&) = delete;
    FieldStandardization& operator=(const FieldStandardization&) = delete;

    // Reads the chosen wells' samples, counts the histograms and runs the method's analysis.
    const Analysis& Analyse();
    // Writes the corrections the last analysis showed (analysing first when there was none;
    // 均值方差法 always takes its statistics afresh). Nothing is written unless it succeeded.
    StandardizationOutcome Write();

    const StandardizationRequest& Request() const { return request_; }
    StandardizationRequest& Request() { return request_; }
    const std::optional<Analysis>& LastAnalysis() const { return analysis_; }
    // Null for an unknown method.
    CStandardFacade* Facade() { return facade_.get(); }

private:
    bool HasKeyWells() const;
    // The value range and binning of the histograms; false with the message set.
    bool CountHistograms(Analysis& analysis);
    bool CountTrendFeatures(Analysis& analysis);
    void ShowValues(Analysis& analysis);
    // The method's rules over the numbers the analysis showed.
    std::unique_ptr<CorrectionRules> Rules(const WellSelection& selection, const WellReasons& reasons);
    RunDescription Description() const;

    StandardizationRequest request_;
    std::unique_ptr<CStandardFacade> facade_;
    std::optional<Analysis> analysis_;
};

} // namespace CurveStandardSpace
