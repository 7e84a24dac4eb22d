/*
 * Presents an OpenProject to Python: its rows become dicts, tuples and arrays, and its passes run
 * with the interpreter lock released. Run and Undo do their long work in an inner block that holds
 * no Python lock, then build Python objects and raise exceptions after that block, when the lock
 * is held again. Code moved into such a block must not touch Python objects. When a run was
 * stopped or only partly succeeded, the exception carries the result, so the caller can still see
 * what was done.
 */
#include "python/ProjectObject.h"

#include <pybind11/numpy.h>

#include <nlohmann/json.hpp>

#include "host/WorkPool.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunUndo.h"
#include "host/text/Language.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectLock.h"
#include "python/InterruptStop.h"
#include "python/PackageErrors.h"
#include "python/PythonValues.h"

using namespace host;

namespace py = pybind11;
using namespace pybind11::literals;

namespace pycurvestd {

namespace {

// Raises the exception type with the message and the result of what was done attached.
[[noreturn]] void RaiseWithResult(py::handle type, const std::string& message, const MethodResultObject& result)
{
    // The type is called to make an instance, since the result has to be attached to one object
    // before it is raised. The attribute holds a copy, which outlives the caller's local result.
    // The Python error must be set before error_already_set is thrown, because that exception
    // picks up the pending error.
    py::object error = type(py::str(message));
    error.attr("result") = py::cast(result);
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

} // namespace

ProjectObject::ProjectObject(const std::filesystem::path& folder, std::optional<int> jobs, const std::string& lang)
{
    // Both arguments are checked before any setting changes, so a refused call leaves the language
    // and the worker count as they were.
    if (lang != "zh" && lang != "en")
        throw UsageError(MessageText(MessageId::ApiLanguageChoice, {lang}));
    if (jobs && (*jobs < 1 || *jobs > 4096))
        throw UsageError(MessageText(MessageId::ApiJobsRange));
    // Set before the folder is opened, so messages made while opening are already in the chosen
    // language.
    SetCurrentLanguage(lang == "en" ? Language::English : Language::Chinese);
    SetWorkerCount(jobs.value_or(0));
    project_ = std::make_unique<OpenProject>(folder);
}

py::list ProjectObject::Wells() const
{
    py::list wells;
    // A missing position becomes None for both coordinates, so it cannot be mistaken for a well at
    // 0, 0.
    for (const WellRow& row : project_->Wells())
        wells.append(py::dict("name"_a = row.name, "x"_a = row.hasPosition ? py::object(py::float_(row.x)) : py::none(),
                              "y"_a = row.hasPosition ? py::object(py::float_(row.y)) : py::none(),
                              "log_file"_a = row.logFile.empty() ? py::object(py::none()) : py::str(row.logFile),
                              "depth_unit"_a = row.depthUnit.empty() ? py::object(py::none()) : py::str(row.depthUnit)));
    return wells;
}

py::tuple ProjectObject::Curve(const std::string& well, const std::string& type) const
{
    CurveSamples samples = project_->Curve(well, type);
    // Built without a base object, the arrays copy the samples, so they stay valid after the local
    // vectors are gone.
    py::array_t<double> depths(static_cast<py::ssize_t>(samples.depths.size()), samples.depths.data());
    py::array_t<double> values(static_cast<py::ssize_t>(samples.values.size()), samples.values.data());
    return py::make_tuple(depths, values);
}

py::list ProjectObject::Tops() const
{
    py::list tops;
    for (const TopRow& row : project_->Tops())
        tops.append(py::dict("well"_a = row.well, "grade"_a = row.grade, "stratum"_a = row.stratum,
                             "top"_a = OptionalNumber(row.top), "thickness"_a = OptionalNumber(row.thickness)));
    return tops;
}

py::dict ProjectObject::Strata() const
{
    py::dict grades;
    const auto strata = project_->Strata();
    // Grades without names are left out, and keys start at 1: names at index 2 appear under key 3.
    // Callers cannot count on every grade being present.
    for (std::size_t grade = 0; grade < strata.size(); ++grade)
        if (!strata[grade].empty())
            grades[py::int_(grade + 1)] = strata[grade];
    return grades;
}

py::list ProjectObject::Warnings() const
{
    py::list warnings;
    for (const WarningRow& row : project_->Warnings())
        warnings.append(py::make_tuple(row.file, row.line ? py::object(py::int_(*row.line)) : py::none(), row.message));
    return warnings;
}

MethodResultObject ProjectObject::Run(const MethodCall& call)
{
    std::optional<MethodResult> result;
    PendingReport report;
    {
        const py::module_ threading = py::module_::import("threading");
        // Python runs signal handlers only in its main thread, so the stop object has to know
        // whether this call is on it. The question needs the interpreter lock and is therefore
        // asked before the release.
        const bool mainThread = threading.attr("current_thread")().is(threading.attr("main_thread")());
        InterruptStop stop(mainThread);
        MethodRunOptions options{call.analyseOnly, call.yes, &stop};
        // Declared after the stop object and so destroyed before it: the interpreter lock is back
        // when the stop object goes, also when RunMethod throws.
        py::gil_scoped_release released;
        result = RunMethod(*project_, call.arguments, options);
        report = PrepareReport(project_->Store(), call.arguments, call.chart, *result);
    }
    MethodResultObject shown(std::move(*result), call.chart, std::move(report));
    // Tested before the failure, so a run that has both raises KeyboardInterrupt.
    if (shown.Stopped())
        RaiseWithResult(py::module_::import("builtins").attr("KeyboardInterrupt"), shown.Summary(), shown);
    if (shown.Result().failure)
        RaiseWithResult(py::module_::import("curvestd").attr("Error"), *shown.Result().failure, shown);
    return shown;
}

py::list ProjectObject::Runs() const
{
    const RunLogContents contents = ReadRuns(project_->Folder());
    py::object loads = py::module_::import("json").attr("loads");
    py::list runs;
    // Walks the log backwards, so the last recorded run comes first.
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run)
        runs.append(loads(run->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
    return runs;
}

py::dict ProjectObject::Undo(const std::optional<std::string>& runId, bool force)
{
    UndoReport report;
    std::string error;
    bool done = false;
    {
        py::gil_scoped_release released;
        // Takes the lock directly and not through LockForWriting, so files that differ from the
        // store do not stop an undo. Without the lock nothing is touched, and the error it filled
        // in is thrown below.
        std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(project_->Folder(), ProjectLock::kDefaultWait, error);
        if (lock)
            done = UndoRun(project_->Folder(), runId, report, error, force);
        // The store read the files the run wrote: read them again.
        if (lock && (done || !report.restored.empty()))
            project_->Reopen();
    }
    if (!done)
        throw Error(error);
    // By now the undo has taken place and the store is fresh; the error only tells which files
    // were left alone, one per line. With force they are returned in left_alone instead.
    if (!report.leftAlone.empty() && !force) {
        std::string lines;
        for (const std::string& file : report.leftAlone)
            lines += MessageText(MessageId::CliLeftAlone, {file}) + '\n';
        throw Error(lines + MessageText(MessageId::CliUndoForceHint));
    }
    return py::dict("run_id"_a = report.runId, "undo_id"_a = report.undoId, "restored"_a = report.restored,
                    "was_before"_a = report.wasBefore, "forced"_a = report.forced, "left_alone"_a = report.leftAlone,
                    "unregistered"_a = report.unregistered, "registered"_a = report.registered,
                    "unfinished"_a = report.unfinished);
}

} // namespace pycurvestd
