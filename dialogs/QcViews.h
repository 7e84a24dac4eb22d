#pragma once
// What the dialogs show of whether a standardization worked, besides the chart: one
// well's log track (its source curve and its result as the table's corrections give it)
// and the statistics table of every used well before and after.
#include <string>
#include <vector>

#include "advice/WellAdvice.h"
#include "engine/facade/StandardFacade.h"
#include "standardize/WellLogTrack.h"

namespace host {
class IGridCtrl;
} // namespace host

// Which view the chart frame shows; the radios of the view switch, in this order.
enum class QcView { Chart = 0, Track = 1, Statistics = 2 };

// The statistics table's headings, one row per used well after them.
std::vector<std::string> StatisticsHeadings();
// The table's texts: one row per well, the numbers as the report shows them.
std::vector<std::vector<std::string>> StatisticsRows(const CurveStandardSpace::FieldQc& qc);
// Fills the grid with the table and a last row "P50离散度" holding the spread before and
// after under the P50 columns; the numbers show rounded as the report prints them, the
// cells keep every digit. With advice for the same wells, its columns follow, and the last
// row's 提示 holds the notes on the field.
void ShowStatistics(host::IGridCtrl& grid, const CurveStandardSpace::FieldQc& qc,
                    const CurveStandardSpace::FieldAdvice* advice = nullptr);
