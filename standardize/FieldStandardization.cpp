/*
 * Runs one standardization from a request: it analyses the wells, keeps the figures as a table
 * shows them, and writes the corrected curves. The method name picks the facade once, in the
 * constructor, and the later static casts rest on that same name. Analyse checks the settings,
 * counts histograms or trend features, lets the facade analyse, stores the shown values in
 * analysis_ and hands the usable corrections back before it takes the statistics. Write reuses
 * that result or makes a new one, then builds its rules from the stored values.
 */
#include "standardize/FieldStandardization.h"

#include <algorithm>
#include <cmath>

#include "engine/facade/StandardHistogram.h"
#include "engine/facade/StandardMeanVariance.h"
#include "engine/facade/StandardTrendSurface.h"
#include "engine/facade/StandardTwoPoint.h"
#include "host/ProcessDialog.h"
#include "host/text/Messages.h"
#include "host/wells/StratumGrade.h"
#include "standardize/RevisionReport.h"
#include "standardize/SettingRules.h"
#include "standardize/ShownValue.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

// An unknown name gives null; the constructor then stops early and Analyse reports the method.
std::unique_ptr<CStandardFacade> FacadeOf(const std::string& method)
{
    if (method == "histogram")
        return std::make_unique<CStandardHistogram>();
    if (method == "meanvar")
        return std::make_unique<CStandardMeanVariance>();
    if (method == "twopoint")
        return std::make_unique<CStandardTwoPoint>();
    if (method == "trend")
        return std::make_unique<CStandardTrendSurface>();
    return nullptr;
}

// A bound or a step the user gave must be a finite number.
bool IsFiniteSetting(const std::optional<double>& value)
{
    // A setting that was not given passes. The missing marker is refused, because CountHistograms
    // would read it as a bound that does not exist and pass over its checks.
    return !value || (std::isfinite(*value) && !IsMissingValue(*value));
}

// The pass's progress window for the scope of one step, when the request has one.
class ProgressScope {
public:
    // Without a window nothing is installed, and the destructor then leaves the current one alone.
    explicit ProgressScope(CProcessDialog* progress)
        : installed_(progress != nullptr), previous_(installed_ ? InstallProcessDialog(progress) : nullptr)
    {
    }
    // Puts the earlier window back, also when Analyse leaves through one of its early returns.
    ~ProgressScope()
    {
        if (installed_)
            InstallProcessDialog(previous_);
    }
    // A copy would put the earlier window back a second time, so copying is ruled out.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    // Must stay declared before previous_, whose initializer reads it: members are initialized in
    // the order of their declaration.
    bool installed_;
    CProcessDialog* previous_;
};

// A well with no values, or with fewer than the method has columns, reads as missing, so callers
// can ask for any column of any well.
double ValueAt(const WellAnalysis& well, std::size_t k)
{
    return k < well.values.size() ? well.values[k] : kMissingValue;
}

struct TableValue {
    const char* name;    // in --json
    const char* heading; // in the well table
};

// The order of the entries is binding: ShowValues fills each well's values in this order, and
// Rules picks its columns by position. For the trend method column 0 is the feature and column 1
// the correction. A name not tested here gets the single column of the histogram method.
std::vector<TableValue> TableValuesOf(const std::string& method)
{
    if (method == "twopoint")
        return {{"low", "低值"}, {"high", "高值"}};
    if (method == "meanvar")
        return {{"value", "均值"}};
    if (method == "trend")
        return {{"feature", "特征值"}, {"value", "校正值"}};
    return {{"value", "校正量"}};
}

} // namespace

// Name k belongs to values[k] of a well, as heading k does in the function below.
std::vector<std::string> AnalysisValueNames(const std::string& method)
{
    std::vector<std::string> names;
    for (const TableValue& value : TableValuesOf(method))
        names.emplace_back(value.name);
    return names;
}

std::vector<std::string> AnalysisValueHeadings(const std::string& method)
{
    std::vector<std::string> headings;
    for (const TableValue& value : TableValuesOf(method))
        headings.emplace_back(value.heading);
    return headings;
}

// The facade is chosen from request_.method, not from the parameter, which has been moved from by
// then. This needs request_ to be declared before facade_ in the class.
FieldStandardization::FieldStandardization(StandardizationRequest request)
    : request_(std::move(request)), facade_(FacadeOf(request_.method))
{
    if (facade_ == nullptr)
        return;
    facade_->SetStore(request_.store);
    facade_->SetWellCount(static_cast<int>(request_.selection.wells.size()));
}

FieldStandardization::~FieldStandardization() = default;

// Where this is false, Analyse neither asks for a key well nor checks whether the key wells can
// serve.
bool FieldStandardization::HasKeyWells() const
{
    return request_.method != "trend";
}

// The status is BadSetting from the start, so each early return carries it, and only the end sets
// Done. Settings that can be judged alone are checked before the data is read; those that depend
// on the range of the data come after it.
bool FieldStandardization::CountHistograms(Analysis& analysis)
{
    CStandardFacade& facade = *facade_;
    const ValueBinning& binning = request_.binning;
    // A given step takes precedence: the interval count is checked and used only when there is no
    // step.
    const bool countMode = !binning.binStep;
    analysis.status = AnalysisStatus::BadSetting;
    if (countMode && !IsIntervalCount(binning.binCount)) {
        analysis.message = kIntervalCountMessage;
        return false;
    }
    if (!IsFiniteSetting(binning.minValue) || !IsFiniteSetting(binning.maxValue)) {
        analysis.message = MessageText(MessageId::ApiBoundNotFinite);
        return false;
    }
    if (!countMode && (!IsFiniteSetting(binning.binStep) || !(*binning.binStep > 0.0))) {
        analysis.message = kStepMessage;
        return false;
    }
    ApplySelection(request_.selection, facade);
    facade.ReadData();
    // The range is calculated as soon as one bound is left open. With a minimum of 0 given and no
    // maximum, 0 is kept and the maximum comes from the facade.
    const bool bothFixed = binning.minValue && binning.maxValue;
    if (!bothFixed)
        facade.CalculateRange();
    const double minimum = binning.minValue.value_or(facade.GetMinValue());
    const double maximum = binning.maxValue.value_or(facade.GetMaxValue());
    // False when the data gave no range; the checks on order and interval count are then passed
    // over. A range taken wholly from the data is not tested for order either, so a constant curve
    // is not reported as having its bounds the wrong way round.
    const bool bounded = !IsMissingValue(minimum) && !IsMissingValue(maximum);
    // A bound given beyond the other one leaves no sample between them.
    if ((binning.minValue || binning.maxValue) && bounded && !(minimum < maximum)) {
        analysis.message = kBoundsOrderMessage;
        return false;
    }
    // Compared as a double: the interval count of a tiny step need not fit an int.
    if (!countMode && bounded) {
        // Only whole steps count: a range of 0 to 100 with a step of 30 gives 3.33, cut to 3
        // intervals.
        const double intervals = std::trunc((maximum - minimum) / *binning.binStep);
        if (!(intervals >= kMinIntervalCount && intervals <= kMaxIntervalCount)) {
            analysis.message = kIntervalCountMessage;
            return false;
        }
    }
    // Given and calculated bounds end up in the same place, where Calculate finds them and Analyse
    // reads them for its result.
    facade.SetMinValue(minimum);
    facade.SetMaxValue(maximum);
    if (countMode) {
        facade.SetCountMode(kCountModeCount);
        facade.SetBinCount(binning.binCount);
    } else {
        facade.SetCountMode(kCountModeWidth);
        facade.SetBinStep(*binning.binStep);
    }
    facade.Calculate();
    analysis.status = AnalysisStatus::Done;
    return true;
}

// Calculates up to three times: over all the wells when some are left out, over the selection for
// the peak, and once more when the mean is asked for. Then it counts the wells that can enter the
// fit.
bool FieldStandardization::CountTrendFeatures(Analysis& analysis)
{
    auto& facade = static_cast<CStandardTrendSurface&>(*facade_);
    const int n = request_.binning.binCount;
    analysis.status = AnalysisStatus::BadSetting;
    // Checked for the mean as well, though only the peak uses it.
    if (!IsIntervalCount(n)) {
        analysis.message = kIntervalCountMessage;
        return false;
    }
    const int degree = request_.options.degree;
    if (degree < 1) {
        analysis.message = MessageText(MessageId::ApiDegreeBelowOne, {degree});
        return false;
    }
    // The map spans every well the table could place, used or not, as it does once a user
    // leaves wells out after the table opened with every well selected: the fit is centred
    // on that span.
    const auto& chosen = request_.selection.wells;
    if (std::any_of(chosen.begin(), chosen.end(), [](const WellChoice& c) { return c.role < 0; })) {
        // The roles are changed in a copy, so request_.selection keeps the user's choice, which is
        // applied again right after this pass. With no well left out the pass is not needed, as
        // the next one covers them all.
        WellSelection every = request_.selection;
        for (WellChoice& choice : every.wells)
            choice.role = kRoleCorrected;
        ApplySelection(every, facade);
        facade.ReadData();
        facade.Calculate();
    }
    ApplySelection(request_.selection, facade);
    CTrendSurfaceCalculator* trend = facade.MethodManager.get();
    // The degree is held both by the facade and by its calculator, so the two are set together.
    facade.Degree = degree;
    trend->SetDegree(degree);
    facade.ReadData();
    facade.CalculateRange();
    // The calculated range is handed back as the bounds, as CountHistograms does for bounds that
    // were not given.
    facade.SetMinValue(facade.GetMinValue());
    facade.SetMaxValue(facade.GetMaxValue());
    // The peak is the centre of the fullest of n intervals. The histograms are counted for the
    // mean too: the decision aids judge their peaks, as they do the table's.
    trend->SetValueType(kFeaturePeak);
    facade.SetCountMode(kCountModeCount);
    facade.SetBinCount(n);
    facade.Calculate();
    if (request_.options.meanFeature) {
        // Only the value type changes for this pass; the bounds and the interval count of the peak
        // pass remain.
        trend->SetValueType(kFeatureMean);
        facade.Calculate();
    }
    int wells = 0;
    for (int i = 0; i < facade.WellCount; ++i) {
        const CTrendSurfaceWellCalculator* well = trend->GetWell(i);
        if (well != nullptr && well->GetRole() >= 0 && !IsMissingValue(well->X()) && !IsMissingValue(well->Y()) &&
            !IsMissingValue(well->GetFeatureValue()))
            ++wells;
    }
    // The fit has one unknown for each term, so fewer wells than terms leave it undetermined. If 6
    // terms are needed, 5 wells stop the analysis here and 6 go through.
    const int needed = CTrendSurfaceCalculator::GetTermCount(degree);
    if (wells < needed) {
        analysis.status = AnalysisStatus::TooFewWells;
        analysis.message = "趋势面次数" + std::to_string(degree) + "需要至少" + std::to_string(needed) + "口井，现有" +
                           std::to_string(wells) + "口";
        return false;
    }
    analysis.status = AnalysisStatus::Done;
    return true;
}

const Analysis& FieldStandardization::Analyse()
{
    ProgressScope progress(request_.progress);
    // Drops an earlier result first, so a failed run leaves no old figures behind.
    Analysis& analysis = analysis_.emplace();
    // The wells are listed without values before any check can return, so a failed analysis still
    // names them with their roles.
    for (const WellChoice& choice : request_.selection.wells)
        analysis.wells.push_back({choice.name, choice.role, {}});
    // A request without a store ends here as well, since the store is dereferenced for the reasons
    // below.
    if (facade_ == nullptr || request_.store == nullptr) {
        analysis.message = MessageText(MessageId::ApiUnknownMethod, {request_.method});
        return analysis;
    }
    const WellSelection& selection = request_.selection;
    if (HasKeyWells() && std::none_of(selection.wells.begin(), selection.wells.end(),
                                      [](const WellChoice& c) { return c.role == kRoleKeyWell; })) {
        analysis.status = AnalysisStatus::NoKeyWell;
        analysis.message = kNoKeyWellMessage;
        return analysis;
    }
    if (request_.method == "twopoint") {
        if (!IsPercentilePair(request_.options.lowPercent, request_.options.highPercent)) {
            analysis.message = kPercentileMessage;
            return analysis;
        }
        // Handed over before CountHistograms runs Calculate, so nothing is worked out with earlier
        // percentiles.
        static_cast<CStandardTwoPoint&>(*facade_).SetPercentiles(request_.options.lowPercent,
                                                                 request_.options.highPercent);
    }
    if (!(request_.method == "trend" ? CountTrendFeatures(analysis) : CountHistograms(analysis)))
        return analysis;
    analysis.minValue = facade_->GetMinValue();
    analysis.maxValue = facade_->GetMaxValue();
    const WellReasons reasons(*request_.store, selection, facade_.get());
    if (HasKeyWells()) {
        // Key wells that cannot serve stop the run before the facade derives corrections from
        // them.
        if (const std::string problems = reasons.KeyWellProblems(); !problems.empty()) {
            analysis.status = AnalysisStatus::KeyWellsCannotServe;
            analysis.message = problems + MessageText(MessageId::KeyWellsStopAnalysis);
            return analysis;
        }
    }
    facade_->Analyse();
    // A cancelled pass returns before ShowValues, so no partial figures get into the wells.
    if (facade_->WasCancelled()) {
        analysis.status = AnalysisStatus::Cancelled;
        analysis.message = MessageText(MessageId::ReasonCancelled);
        return analysis;
    }
    // The order of these steps counts: ShowValues fills the wells' values, Rules reads its columns
    // from them, and the statistics come last so that they take in the corrections handed over.
    ShowValues(analysis);
    // The statistics after as 校正后 previews them: the corrections shown, handed over.
    if (const std::unique_ptr<CorrectionRules> rules = Rules(selection, reasons))
        ApplyUsableCorrections(selection, *rules);
    analysis.qc = facade_->Statistics();
    return analysis;
}

// Stores the figures as shown, not as the facade holds them, so the rules later work on the same
// values a user sees in the table.
void FieldStandardization::ShowValues(Analysis& analysis)
{
    const int wells = std::min(facade_->WellCount, static_cast<int>(analysis.wells.size()));
    const auto role = [&](int i) { return facade_->Records[static_cast<std::size_t>(i)]->Role; };
    const auto shown = [](std::vector<double> values) {
        for (double& v : values)
            v = AsShown(v);
        return values;
    };
    if (request_.method == "histogram") {
        auto& facade = static_cast<CStandardHistogram&>(*facade_);
        // A well without a correction keeps an empty list. For a key well the rules take that as
        // the reference, to be copied.
        for (int i = 0; i < wells; ++i)
            if (role(i) == kRoleKeyWell || role(i) == kRoleCorrected)
                if (const double correction = facade.GetCorrection(i); !IsMissingValue(correction))
                    analysis.wells[static_cast<std::size_t>(i)].values = {AsShown(correction)};
        return;
    }
    if (request_.method == "trend") {
        const CTrendSurfaceCalculator& trend = *static_cast<CStandardTrendSurface&>(*facade_).MethodManager;
        for (int i = 0; i < wells; ++i) {
            if (role(i) < 0)
                continue;
            // The correction is the residual with its sign turned, so a residual of -2.5 shows as
            // 2.5. A missing one is passed on as it is, because negating the marker would turn it
            // into a figure.
            const double residual = trend.GetResidual(i);
            analysis.wells[static_cast<std::size_t>(i)].values = {
                AsShown(trend.GetFeatureValue(i)), IsMissingValue(residual) ? kMissingValue : AsShown(RoundAsShownFixed(-residual))};
        }
        const double fit = trend.GetGoodnessOfFit();
        if (!IsMissingValue(fit)) {
            analysis.fit = AsShown(RoundAsShownFixed(fit));
            // The R squared is stored only beside a goodness of fit, and in full, without the
            // rounding the fit gets.
            if (const double r2 = trend.GetRSquared(); !IsMissingValue(r2))
                analysis.r2 = r2;
        }
        return;
    }
    // The key wells share one reference, shown once: in the first key well with one.
    bool shownKey = false;
    for (int i = 0; i < wells; ++i) {
        if (role(i) != kRoleCorrected && !(role(i) == kRoleKeyWell && !shownKey))
            continue;
        std::vector<double> values;
        if (request_.method == "twopoint") {
            const auto& facade = static_cast<const CStandardTwoPoint&>(*facade_);
            values = {facade.GetLow(i), facade.GetHigh(i)};
        } else {
            values = {static_cast<const CStandardMeanVariance&>(*facade_).GetMean(i)};
        }
        // A well without any figure is passed over before shownKey is set. If the first key well
        // has none, the second can still show the reference. A pair with only one value missing is
        // kept.
        if (std::all_of(values.begin(), values.end(), [](double v) { return IsMissingValue(v); }))
            continue;
        analysis.wells[static_cast<std::size_t>(i)].values = shown(values);
        if (role(i) == kRoleKeyWell)
            shownKey = true;
    }
}

// Needs analysis_ to be filled. The rules refer to selection and reasons, so the caller must keep
// both alive while it uses them.
std::unique_ptr<CorrectionRules> FieldStandardization::Rules(const WellSelection& selection,
                                                             const WellReasons& reasons)
{
    const Analysis& analysis = *analysis_;
    // Holds one entry for each well, missing ones included, so the index in a column is the index
    // of the well.
    const auto column = [&](std::size_t k) {
        std::vector<double> values;
        for (const WellAnalysis& well : analysis.wells)
            values.push_back(ValueAt(well, k));
        return values;
    };
    if (request_.method == "histogram")
        return std::make_unique<HistogramCorrections>(static_cast<CStandardHistogram&>(*facade_), selection, reasons,
                                                      column(0));
    if (request_.method == "meanvar")
        return std::make_unique<MeanVarianceCorrections>(static_cast<CStandardMeanVariance&>(*facade_), reasons);
    if (request_.method == "trend")
        return std::make_unique<TrendCorrections>(static_cast<CStandardTrendSurface&>(*facade_), reasons, column(1),
                                                  kShownZero);
    if (request_.method == "twopoint") {
        auto rules = std::make_unique<TwoPointCorrections>(static_cast<CStandardTwoPoint&>(*facade_), selection,
                                                           reasons, column(0), column(1));
        rules->DescribeWith(request_.options.lowPercent, request_.options.highPercent);
        return rules;
    }
    return nullptr;
}

// Fills in only what the caller left empty, so a description that came with the request is kept.
RunDescription FieldStandardization::Description() const
{
    RunDescription run = request_.description;
    if (run.curve.empty())
        run.curve = request_.selection.curve;
    // The range test comes before the grade is used as an index; a grade outside it leaves the
    // name empty.
    const int grade = request_.selection.grade;
    if (run.grade.empty() && grade >= 0 && grade < kStratumGradeCount)
        run.grade = std::string(kStratumGradeNames[static_cast<std::size_t>(grade)]);
    if (run.selection.empty())
        run.selection = request_.selection.wholeLog ? "whole_log" : "layer";
    // The settings are filled as a block: a single one given by the caller keeps all of these from
    // being added.
    if (run.settings.empty()) {
        const ValueBinning& binning = request_.binning;
        const MethodOptions& options = request_.options;
        run.settings["bins"] = binning.binCount;
        if (binning.binStep)
            run.settings["step"] = *binning.binStep;
        if (binning.minValue)
            run.settings["min"] = *binning.minValue;
        if (binning.maxValue)
            run.settings["max"] = *binning.maxValue;
        if (request_.method == "twopoint") {
            run.settings["low"] = options.lowPercent;
            run.settings["high"] = options.highPercent;
        } else if (request_.method == "trend") {
            run.settings["degree"] = options.degree;
            run.settings["feature"] = options.meanFeature ? "mean" : "peak";
        }
    }
    // Columns and rows are filled together, and only once there is an analysis. Each row has as
    // many texts as there are columns: a later key well in the two-point method, which shows no
    // pair, gets two empty ones.
    if (run.correctionColumns.empty() && analysis_) {
        run.correctionColumns = AnalysisValueNames(request_.method);
        for (const WellAnalysis& well : analysis_->wells) {
            std::vector<std::string> texts;
            for (std::size_t k = 0; k < run.correctionColumns.size(); ++k) {
                const double value = ValueAt(well, k);
                texts.push_back(IsMissingValue(value) ? std::string() : ShownText(value));
            }
            run.corrections.push_back(std::move(texts));
        }
    }
    return run;
}

// For the other methods an analysis already made is reused, so Write after Analyse does not repeat
// the work. When the analysis has failed, its message is passed on and Standardize is not called.
StandardizationOutcome FieldStandardization::Write()
{
    // 均值方差法 writes the statistics taken now, as its dialog does.
    if (!analysis_ || request_.method == "meanvar")
        Analyse();
    StandardizationOutcome outcome;
    if (!analysis_->Succeeded()) {
        outcome.status = OutcomeStatus::NotAnalysed;
        outcome.message = analysis_->message;
        return outcome;
    }
    ProgressScope progress(request_.progress);
    // The description goes into a copy, so request_ keeps what the caller gave and a second call
    // fills the gaps anew from the analysis of that time.
    StandardizationRequest request = request_;
    request.description = Description();
    // Those made in Analyse ended with it, so both are built again, the reasons first because the
    // rules refer to them.
    const WellReasons reasons(*request_.store, request_.selection, facade_.get());
    const std::unique_ptr<CorrectionRules> rules = Rules(request_.selection, reasons);
    outcome = Standardize(request, *facade_, *rules);
    // Set after Standardize, whose return value replaces the whole outcome.
    outcome.qc = facade_->Statistics();
    return outcome;
}

} // namespace CurveStandardSpace
