#pragma once
// The QC report of a run: one self-contained HTML5 file (pictures inline as PNG data, no
// link outside it) laid out for A4 print, a page break before each section.
#include <string>
#include <utility>
#include <vector>

#include "engine/WellStatistics.h"

namespace CurveStandardSpace {

struct ReportPicture {
    std::string caption;
    std::string png; // the file's bytes
};

struct ReportContent {
    std::string project;
    std::string method;
    std::vector<std::pair<std::string, std::string>> settings; // label, value as shown
    std::vector<std::vector<std::string>> table;                 // the well table, headings first
    FieldQc qc;
    std::string picturesTitle = "直方图"; // the heading of the pictures' section
    std::vector<ReportPicture> pictures;
    std::vector<ReportPicture> tracks; // one per corrected well
};

std::string ReportHtml(const ReportContent& content);

// RFC 4648 base64 with padding.
std::string Base64(const std::string& bytes);

} // namespace CurveStandardSpace
