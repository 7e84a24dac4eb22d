/*
 * Presents the stored result of a method call to Python. Rows, numbers and lists are converted
 * afresh from the stored document and outcome on each request, while charts and reports are
 * painted from the kept run when asked for. Failures on the way to a file are raised as
 * exceptions.
 */
#include "python/ResultObject.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>

#include "engine/Common.h"
#include "host/FileIo.h"
#include "host/text/Messages.h"
#include "python/PackageErrors.h"
#include "python/PythonValues.h"
#include "standardize/OutcomeJson.h"

using namespace host;

namespace py = pybind11;
using namespace pybind11::literals;

namespace pycurvestd {

std::string MethodResultObject::ToJson() const
{
    return CurveStandardSpace::OutcomeJsonText(result_.document);
}

py::list MethodResultObject::Rows() const
{
    py::list rows;
    for (const auto& well : result_.document.wells) {
        py::dict row("well"_a = well.name, "role"_a = well.role.empty() ? py::object(py::none()) : py::str(well.role),
                     "top"_a = OptionalNumber(well.top), "bottom"_a = OptionalNumber(well.bottom));
        // The method's own values join the fixed keys in the same dict; "written" goes in last, so
        // it wins over a value of that name.
        for (const auto& [key, value] : well.values)
            row[py::str(key)] = OptionalNumber(value);
        row["written"] = well.written;
        rows.append(row);
    }
    return rows;
}

py::object MethodResultObject::Table() const
{
    py::object pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (const py::error_already_set&) {
        // Any failed import counts as no pandas, also one raised from inside the package.
        return py::none();
    }
    return pandas.attr("DataFrame")(Rows());
}

py::object MethodResultObject::Fit() const
{
    return OptionalNumber(result_.document.fit);
}

py::object MethodResultObject::RSquared() const
{
    return OptionalNumber(result_.document.r2);
}

std::vector<std::string> MethodResultObject::Written() const
{
    return result_.outcome ? result_.outcome->report.written : std::vector<std::string>();
}

py::dict MethodResultObject::NotWritten() const
{
    py::dict wells;
    // A well listed twice keeps its first reason.
    for (const auto& [well, reason] : result_.notWritten)
        if (!wells.contains(well))
            wells[py::str(well)] = reason;
    return wells;
}

py::object MethodResultObject::RunId() const
{
    if (!result_.outcome || result_.outcome->runId.empty())
        return py::none();
    return py::str(result_.outcome->runId);
}

void MethodResultObject::Chart(const std::filesystem::path& path, bool after) const
{
    std::string extension = path.extension().string();
    // tolower needs a value in the range of unsigned char, hence the lambda's parameter type.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png" && extension != ".bmp")
        throw UsageError(MessageText(MessageId::CliChartExtension, {path.string()}));
    std::filesystem::path target;
    std::string error;
    if (!ResolveOutputTarget(path, target, error))
        throw Error(path.string() + ": " + error);
    ChartChoice choice = chart_;
    choice.after = after;
    if (!SaveMethodChart(*result_.run, choice, target.string(), error))
        throw Error(error);
}

void MethodResultObject::Report(const std::filesystem::path& path) const
{
    const std::filesystem::path file = CCommon::GetFileNameInsureExt(path.string(), ".html");
    std::filesystem::path target;
    std::string error;
    if (!ResolveOutputTarget(file, target, error))
        throw Error(file.string() + ": " + error);
    std::string html;
    // The || lets the file be written only once the page is complete; error then holds the reason
    // of whichever step failed.
    if (!ReportPage(report_, *result_.run, chart_, html, error) || !WriteOutputFile(target, html, error))
        throw Error(MessageText(MessageId::ApiReportNotWritten, {file.string(), error}));
}

py::object MethodResultObject::Section(const char* key) const
{
    // Parses the whole document anew, so each call gives Python its own objects, and changes to
    // them do not reach the result. A key the document lacks raises KeyError.
    return py::module_::import("json").attr("loads")(ToJson())[key];
}

} // namespace pycurvestd
