#pragma once
// The QC report of a method call: the page the command line's --report writes for the same
// options, made from the run and its arguments rather than from a dialog's controls.
#include <optional>
#include <string>
#include <vector>

#include "host/wells/WellData.h"
#include "python/MethodArguments.h"
#include "standardize/QcReport.h"

namespace CurveStandardSpace {
class FieldStandardization;
}

namespace pycurvestd {

struct ChartChoice;
struct MethodResult;

// All of the report but its time and its pictures, taken while the run's project is open:
// the project may be read again, or let go, before the report is asked for.
struct PendingReport {
    struct Track {
        int well = 0; // in the run's selection
        std::string name;
        std::optional<host::CWellStratum> picks; // of the run's grade
    };
    CurveStandardSpace::ReportContent content;
    std::vector<Track> tracks; // the wells that get a curve, each drawn as a track
};

PendingReport PrepareReport(host::CWellDataManager& store, const MethodArguments& arguments, const ChartChoice& chart,
                            const MethodResult& result);

// The page, its pictures painted now; false with the reason when one could not be.
bool ReportPage(const PendingReport& report, CurveStandardSpace::FieldStandardization& run, const ChartChoice& chart,
                std::string& html, std::string& error);

} // namespace pycurvestd
