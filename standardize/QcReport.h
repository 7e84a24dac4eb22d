#pragma once
// The QC report of a run: one self-contained HTML5 file (pictures inline as PNG data, no
// link outside it) laid out for A4 print, a page break before each section.
#include <string>
#include <utility>
#include <vector>

#include "engine/WellStatistics.h"
#include "host/draw/Colour.h"
#include "standardize/RevisionReport.h"

namespace CurveStandardSpace {

struct ReportPicture {
    std::string caption;
    std::string png; // the file's bytes
};

// A well the run did not write, or that 标准化 would not write as the table stands.
struct ReportSkippedWell {
    std::string well;
    std::string reason;
};

struct ReportContent {
    std::string project; // the folder's full path
    std::string method;
    std::string created;  // local date and time the report was made
    std::string version;  // of the program that made it
    std::string outcome;  // what 标准化 wrote, or that it did not run
    std::vector<ReportSkippedWell> notWritten;
    std::vector<std::pair<std::string, std::string>> settings; // label, value as shown
    std::vector<std::vector<std::string>> table;                 // the well table, headings first
    FieldQc qc;
    std::string picturesTitle = "直方图"; // the heading of the pictures' section
    std::vector<ReportPicture> pictures;
    std::vector<ReportPicture> tracks; // one per corrected well
    // The decision aids: the wells' advice as the statistics view shows it (headings first),
    // the notes on the field, and for the trend its degree table (headings first).
    std::vector<std::vector<std::string>> advice;
    std::vector<std::string> adviceNotes;
    std::vector<std::vector<std::string>> degrees;
};

std::string ReportHtml(const ReportContent& content);

// The 结果 part after a 标准化: its summary's first line and every well it did not write.
void SetWrittenOutcome(ReportContent& content, const RevisionReport& revision);
// The 结果 part without one: the used wells that would get no result curve as things stand.
void SetUnwrittenOutcome(ReportContent& content, std::vector<ReportSkippedWell> wouldNotGet);
// Whether the report follows a 标准化 or only an analysis, as its last setting.
void AddStandardizedSetting(ReportContent& content, bool standardized);

// A number as the report prints it: rounded to kReportDigits significant digits for
// reading (the workbook and the JSON keep every digit); empty for a missing value.
inline constexpr int kReportDigits = 6;
std::string ReportNumber(double value);
// A table cell as the report prints it: a number rounded as ReportNumber rounds, any other
// text as it is.
std::string ReportCellText(const std::string& text);

// The captions of the pictures before and after correction, and the trend map's section.
inline constexpr const char* kHistogramBeforeCaption = "校正前";
inline constexpr const char* kHistogramAfterCaption = "校正后（关键井合并直方图为黑色粗线）";
inline constexpr const char* kTrendPicturesTitle = "趋势面图";
inline constexpr const char* kTrendBeforeCaption = "校正前（井圈颜色为残差，交会图为特征值对趋势值）";
inline constexpr const char* kTrendAfterCaption = "校正后（按表中校正值）";

// The project folder as the report names it: its full path.
std::string ReportProjectPath(const std::string& folder);
// A colour cell as the report prints it: "#RRGGBB".
std::string ColourText(host::RgbColour colour);
// Local time, as a reader of a printed page reads it: "2027-01-04 23:45".
std::string LocalTimeText();

// RFC 4648 base64 with padding.
std::string Base64(const std::string& bytes);

} // namespace CurveStandardSpace
