#pragma once
// Which wells of a standardization need correcting, which to trust as key wells, and which
// histograms and windows make a correction doubtful. Each used well's figures (its median,
// and per method its percentile pair or its histogram peak) are compared with the field's
// median in robust deviations (1.4826 × MAD) and with the median of its nearest wells on
// the map, so a regional trend alone does not flag a well.
#include <string>
#include <vector>

#include "advice/PeakShape.h"
#include "host/MissingValue.h"

namespace CurveStandardSpace {

enum class AdviceMethod { Histogram, MeanVariance, TwoPoint, TrendSurface };

struct AdviceSettings {
    AdviceMethod Method = AdviceMethod::Histogram;
    double LowPercent = 5.0; // the two-point pair
    double HighPercent = 95.0;
    long long MinSamples = 50; // fewer in a window: no key well, and a doubtful correction
    int Neighbours = 5;
    double SuggestBeyond = 3.0; // 建议校正
    double MaybeBeyond = 1.5;   // 可能需校正; also the most a key well candidate may deviate
    double KeyWellsApart = 2.0; // key wells further apart disagree
};

// One used well as the advice sees it.
struct AdviceWellInput {
    std::string Name;
    bool KeyWell = false;
    double X = host::kMissingValue;
    double Y = host::kMissingValue;
    std::vector<double> Window;    // the window's present samples before correction
    std::vector<double> Corrected; // the same samples as the result curve has them; empty for no curve
    bool HasResult = false;
    bool CompleteWindow = false; // a window set and covered by the log
    BinLayout Bins;
};

// What the advice keeps of one well: a few numbers, not its samples.
struct WellSummary {
    std::string Name;
    bool KeyWell = false;
    double X = host::kMissingValue;
    double Y = host::kMissingValue;
    long long Samples = 0;
    bool CompleteWindow = false;
    BinLayout Bins;
    std::vector<double> Counts; // the window's histogram over Bins
    std::vector<double> Before; // the method's figures, in the order FigureNames gives
    std::vector<double> After;  // the same of the corrected window (Before for no curve)
    double Mean = host::kMissingValue;
    double Std = host::kMissingValue; // population standard deviation
};

// The figures the method is judged by: P50, and the two-point pair or the histogram peak.
std::vector<std::string> FigureNames(const AdviceSettings& settings);
WellSummary SummarizeWell(const AdviceWellInput& well, const AdviceSettings& settings);

enum class Verdict { None, Maybe, Suggested };

struct FigureAdvice {
    std::string Name; // "P50", "P5", "峰值" ...
    double Value = host::kMissingValue;
    double Field = host::kMissingValue;     // robust deviations from the field's median
    double Neighbour = host::kMissingValue; // from the median of the nearest wells; missing when not compared
    double AfterValue = host::kMissingValue;
    double AfterField = host::kMissingValue;
    double AfterNeighbour = host::kMissingValue;
};

struct KeyWellCriteria {
    bool CompleteWindow = false;
    bool EnoughSamples = false;
    bool SmallDeviation = false;
    bool ClearPeak = false;
    bool SpreadLikeField = true; // mean-variance only
    bool All() const { return CompleteWindow && EnoughSamples && SmallDeviation && ClearPeak && SpreadLikeField; }
};

struct WellAdvice {
    std::string Name;
    bool KeyWell = false;
    long long Samples = 0;
    std::vector<FigureAdvice> Figures;
    // The largest figure deviation by magnitude, with its sign; missing without figures.
    double Deviation = host::kMissingValue;
    double NeighbourDeviation = host::kMissingValue; // missing when the neighbours were not compared
    // What the verdict rests on: the smaller of the two magnitudes (the field's alone
    // without neighbours).
    double Decisive = host::kMissingValue;
    double AfterDeviation = host::kMissingValue; // the same after correction, on the scales of before
    double AfterNeighbourDeviation = host::kMissingValue;
    double AfterDecisive = host::kMissingValue;
    Verdict Before = Verdict::None;
    Verdict After = Verdict::None;
    bool PeakNotUnique = false; // histogram method: tied or nearly tied peak
    bool TooFewSamples = false; // a corrected well with a window below MinSamples
    KeyWellCriteria Key;
    int KeyRank = 0; // 1 for the best key well candidate; 0 for no candidate
};

// Two key wells further apart than the settings allow: pooling them blurs the reference.
// Only key wells with windows of at least MinSamples samples are compared.
struct KeyWellDisagreement {
    std::string First;
    std::string Second;
    std::string Figure;
    double Apart = host::kMissingValue; // in robust deviations of that figure over the field
    // Mean-variance: the pooled standard deviation over the mean of the two wells' own;
    // missing for the other methods.
    double PooledSpreadRatio = host::kMissingValue;
};

// What the deviations of one figure are measured against.
struct FigureScale {
    std::string Name;
    double Median = host::kMissingValue;
    double Scale = host::kMissingValue;          // 1.4826 × MAD over the used wells
    double NeighbourScale = host::kMissingValue; // the same of the wells' differences from their neighbours
};

struct FieldAdvice {
    AdviceSettings Settings;
    std::vector<FigureScale> Scales;
    std::vector<WellAdvice> Wells; // in the order given
    std::vector<std::string> WithoutNeighbours; // wells whose neighbour comparison was skipped
    std::vector<KeyWellDisagreement> Disagreements;
    bool KeyPeakNotUnique = false; // histogram method: the key wells' pooled peak

    std::vector<std::string> SuggestedCorrected() const;
    std::vector<std::string> KeyWellCandidates() const; // best first
};

FieldAdvice AdviseWells(const std::vector<WellSummary>& wells, const AdviceSettings& settings);
// The same, summarizing each well first.
FieldAdvice AdviseWells(const std::vector<AdviceWellInput>& wells, const AdviceSettings& settings);

const char* VerdictText(Verdict verdict); // "建议校正", "可能需校正" or ""

} // namespace CurveStandardSpace
