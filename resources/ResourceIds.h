#pragma once
// Ids of the module's dialog templates and of the controls in them. One id may serve a
// different control in another dialog; the names say which.
namespace ResourceId {

inline constexpr int kHistogramDialog = 5006;
inline constexpr int kMeanVarianceDialog = 5007;
inline constexpr int kTrendSurfaceDialog = 5008;
inline constexpr int kTwoPointDialog = 5009;

// Buttons of every dialog.
inline constexpr int kButtonRefresh = 1; // the default button
inline constexpr int kButtonClose = 2;
inline constexpr int kButtonRevise = 5037;
inline constexpr int kButtonAnalyse = 5038;
inline constexpr int kButtonSaveToExcel = 5039;
inline constexpr int kButtonSavePlan = 5050; // 保存方案
inline constexpr int kPictureArea = 5036; // the histogram chart, the trend map

// Key-well and standard-layer selection, in every dialog.
inline constexpr int kGridWell = 5027;
inline constexpr int kComboLayerGrade = 1015;
inline constexpr int kRadioLayerStyle = 1016; // first of the style group
inline constexpr int kRadioStratumStyle = 1017;
inline constexpr int kRadioStratumThickStyle = 1018;
inline constexpr int kRadioWholeLogStyle = 1024; // 全井段: each log's depth range
inline constexpr int kComboStratumStart = 1019;
inline constexpr int kComboStratumEnd = 1020;
inline constexpr int kComboStratumThickStart = 1021;
inline constexpr int kEditThick = 1022;
inline constexpr int kButtonCalc = 1023;
inline constexpr int kComboCurve = 5029;
inline constexpr int kEditResultName = 5012;

// Histogram settings of the histogram, mean-variance and two-point dialogs.
inline constexpr int kCheckMin = 5030;
inline constexpr int kCheckMax = 5031;
inline constexpr int kEditMin = 5035;
inline constexpr int kEditMax = 5017;
inline constexpr int kRadioIntervalCount = 5032;
inline constexpr int kRadioIntervalStep = 5033;
inline constexpr int kEditStep = 5019;
inline constexpr int kCheckDrawLine = 1000;
// The chart before or after correction (its own radio group); in the trend dialog the
// map's well residuals before or after correction.
inline constexpr int kRadioBeforeCorrection = 5042;
inline constexpr int kRadioAfterCorrection = 5043;

// The chart frame's views (their own radio group): the chart, the selected well's log
// track, the statistics table. Every dialog.
inline constexpr int kRadioViewChart = 5060;
inline constexpr int kRadioViewTrack = 5061;
inline constexpr int kRadioViewStatistics = 5062;
inline constexpr int kGridStatistics = 5063;
inline constexpr int kButtonReport = 5064; // 导出报告
// Ticks as corrected wells those the statistics advise correcting. Key-well dialogs.
inline constexpr int kButtonSuggestedCorrected = 5065;

// The percentiles of the two-point dialog, in its histogram settings.
inline constexpr int kEditLowPercent = 5040;
inline constexpr int kEditHighPercent = 5041;

// The interval count box: histogram settings, or the statistics interval of the trend dialog.
inline constexpr int kComboInterval = 5034;

// Trend surface dialog.
inline constexpr int kGridDegree = 5028;
inline constexpr int kRadioValuePeak = 1001; // first of the value type group
inline constexpr int kRadioValueMean = 1002;
inline constexpr int kRadioGridCount = 5032; // first of the grid type group
inline constexpr int kRadioGridStep = 5033;
inline constexpr int kEditGridCountX = 5018;
inline constexpr int kEditGridCountY = 1006;
inline constexpr int kEditGridStepX = 5020;
inline constexpr int kEditGridStepY = 1007;
inline constexpr int kButtonAdd = 1008;
inline constexpr int kButtonDelete = 1009;
inline constexpr int kButtonSavePicture = 1010;
inline constexpr int kRadioTrendSurface = 1011; // first of the surface type group
inline constexpr int kRadioResidualSurface = 1012;

} // namespace ResourceId
