#pragma once
// The decision aids as the tables and the report show them: the advice's columns beside the
// statistics table, its notes, and the trend degree table's columns. The dialogs, the report
// and the command line's JSON show the same figures.
#include <string>
#include <vector>

#include "advice/DegreeAdvice.h"
#include "advice/WellAdvice.h"
#include "standardize/AnalysisAdvice.h"

namespace CurveStandardSpace {
struct ReportContent;
}

// A robust deviation as the tables show it: two decimals are all it means; empty for missing.
std::string DeviationText(double deviation);
// A p-value as the tables show it: four decimals, "<0.0001" below; empty for missing.
std::string PValueText(double p);

// The advice columns of the statistics table and their texts for one well.
std::vector<std::string> AdviceHeadings();
std::vector<std::string> AdviceCells(const CurveStandardSpace::FieldAdvice& advice,
                                     const CurveStandardSpace::WellAdvice& well);
// The columns the degree table adds after its own, and one degree's texts.
std::vector<std::string> DegreeAdviceHeadings();
std::vector<std::string> DegreeAdviceCells(const CurveStandardSpace::DegreeFigures& figures, bool recommended);

// The report's advice: the wells' table as the statistics view shows it and the notes.
void AddAdviceToReport(CurveStandardSpace::ReportContent& content, const CurveStandardSpace::FieldAdvice& advice);
// The report's degree table: every degree judged, with its goodness of fit.
std::vector<std::vector<std::string>> DegreeAdviceTable(const CurveStandardSpace::DegreeAdvice& advice);
