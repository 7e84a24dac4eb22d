#pragma once
// What one method call analysed and wrote, as Python sees it: the table's rows, the document
// --json prints and its parts, the wells written and not, the run, and the chart.
#include <pybind11/pybind11.h>

#include <filesystem>
#include <string>
#include <vector>

#include "python/ChartFile.h"
#include "python/MethodRun.h"
#include "python/ReportFile.h"

namespace pycurvestd {

class MethodResultObject {
public:
    MethodResultObject(MethodResult result, ChartChoice chart, PendingReport report)
        : result_(std::move(result)), chart_(std::move(chart)), report_(std::move(report))
    {
    }

    std::string ToJson() const;
    // One dict per well, as the well table shows it.
    pybind11::list Rows() const;
    // The rows as a DataFrame when pandas is importable, else None.
    pybind11::object Table() const;
    pybind11::object Qc() const { return Section("qc"); }
    pybind11::object Advice() const { return Section("advice"); }
    pybind11::object Fit() const;
    pybind11::object RSquared() const;
    const std::string& Method() const { return result_.document.method; }
    const std::string& Curve() const { return result_.document.curve; }
    const std::string& ResultName() const { return result_.document.result; }
    std::vector<std::string> Written() const;
    pybind11::dict NotWritten() const; // well → why not
    pybind11::object RunId() const;    // None without a run record
    const std::string& Summary() const { return result_.summary; }
    // The method's chart as its dialog shows it, as a .png or .bmp file.
    void Chart(const std::filesystem::path& path, bool after) const;
    // The QC report as the command line's --report writes it; a name without .html gets it.
    void Report(const std::filesystem::path& path) const;

    bool Stopped() const { return result_.stopped; }
    const MethodResult& Result() const { return result_; }

private:
    // A part of the document as Python values.
    pybind11::object Section(const char* key) const;

    MethodResult result_;
    ChartChoice chart_;
    PendingReport report_;
};

} // namespace pycurvestd
