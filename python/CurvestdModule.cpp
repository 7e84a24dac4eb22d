// import curvestd: a project folder opened in Python, its wells and curves as numpy arrays,
// and one call per standardization method with the command line's options as keywords.
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "host/FileIo.h"
#include "host/WorkPool.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunUndo.h"
#include "host/text/Language.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectLock.h"
#include "python/ChartFile.h"
#include "python/InterruptStop.h"
#include "python/MethodRun.h"
#include "python/OpenProject.h"
#include "python/PackageErrors.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace pycurvestd {

namespace {

// Held for the life of the interpreter.
py::handle ErrorType;

// A number option as the command line would get it typed: its text.
std::optional<std::string> OptionText(const py::object& value)
{
    if (value.is_none())
        return std::nullopt;
    return py::str(value).cast<std::string>();
}

// A list of names given as one "W,W" text or as a sequence.
std::vector<std::string> NameList(const py::object& value, std::vector<std::string> fallback)
{
    if (value.is_none())
        return fallback;
    if (py::isinstance<py::str>(value))
        return {value.cast<std::string>()};
    std::vector<std::string> names;
    for (const py::handle item : value)
        names.push_back(py::str(item).cast<std::string>());
    return names;
}

std::vector<std::string> Pair(const py::object& value, const char* name, const char* form)
{
    if (value.is_none())
        return {};
    std::vector<std::string> items;
    if (!py::isinstance<py::str>(value) && py::isinstance<py::iterable>(value))
        for (const py::handle item : value)
            items.push_back(py::str(item).cast<std::string>());
    if (items.size() != 2)
        throw UsageError(MessageText(MessageId::ApiPairOption, {name, form}));
    return items;
}

py::object OptionalNumber(const std::optional<double>& value)
{
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

class MethodResultObject {
public:
    explicit MethodResultObject(MethodResult result) : result_(std::move(result)) {}

    std::string ToJson() const { return CurveStandardSpace::OutcomeJsonText(result_.document); }

    py::list Rows() const
    {
        py::list rows;
        for (const auto& well : result_.document.wells) {
            py::dict row("well"_a = well.name, "role"_a = well.role.empty() ? py::object(py::none()) : py::str(well.role),
                         "top"_a = OptionalNumber(well.top), "bottom"_a = OptionalNumber(well.bottom));
            for (const auto& [key, value] : well.values)
                row[py::str(key)] = OptionalNumber(value);
            row["written"] = well.written;
            rows.append(row);
        }
        return rows;
    }

    // A DataFrame when pandas is importable, else None.
    py::object Table() const
    {
        py::object pandas;
        try {
            pandas = py::module_::import("pandas");
        } catch (const py::error_already_set&) {
            return py::none();
        }
        return pandas.attr("DataFrame")(Rows());
    }

    py::object Qc() const { return Section("qc"); }
    py::object Advice() const { return Section("advice"); }
    py::object Fit() const { return OptionalNumber(result_.document.fit); }
    py::object RSquared() const { return OptionalNumber(result_.document.r2); }
    const std::string& Method() const { return result_.document.method; }
    const std::string& Curve() const { return result_.document.curve; }
    const std::string& ResultName() const { return result_.document.result; }

    std::vector<std::string> Written() const
    {
        return result_.outcome ? result_.outcome->report.written : std::vector<std::string>();
    }

    py::dict NotWritten() const
    {
        py::dict wells;
        for (const auto& [well, reason] : result_.notWritten)
            if (!wells.contains(well))
                wells[py::str(well)] = reason;
        return wells;
    }

    py::object RunId() const
    {
        if (!result_.outcome || result_.outcome->runId.empty())
            return py::none();
        return py::str(result_.outcome->runId);
    }

    // The chart of a key-well method as its dialog shows it, as a .png or .bmp file.
    void Chart(const std::filesystem::path& path, bool after) const
    {
        std::string extension = path.extension().string();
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

    // How the chart is drawn: the picture options of the call.
    void SetChartChoice(ChartChoice choice) { chart_ = std::move(choice); }
    const std::string& Summary() const { return result_.summary; }
    bool Stopped() const { return result_.stopped; }
    const MethodResult& Result() const { return result_; }

private:
    // A part of the document as Python values.
    py::object Section(const char* key) const { return py::module_::import("json").attr("loads")(ToJson())[key]; }

    MethodResult result_;
    ChartChoice chart_;
};

// Raises the exception type with the message and the result of what was done attached.
[[noreturn]] void RaiseWithResult(py::handle type, const std::string& message, const MethodResultObject& result)
{
    py::object error = type(py::str(message));
    error.attr("result") = py::cast(result);
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

class ProjectObject {
public:
    ProjectObject(const std::filesystem::path& folder, std::optional<int> jobs, const std::string& lang)
    {
        if (lang != "zh" && lang != "en")
            throw UsageError(MessageText(MessageId::ApiLanguageChoice, {lang}));
        if (jobs && (*jobs < 1 || *jobs > 4096))
            throw UsageError(MessageText(MessageId::ApiJobsRange));
        SetCurrentLanguage(lang == "en" ? Language::English : Language::Chinese);
        SetWorkerCount(jobs.value_or(0));
        project_ = std::make_unique<OpenProject>(folder);
    }

    const std::filesystem::path& Folder() const { return project_->Folder(); }

    py::list Wells() const
    {
        py::list wells;
        for (const WellRow& row : project_->Wells())
            wells.append(py::dict("name"_a = row.name, "x"_a = row.hasPosition ? py::object(py::float_(row.x)) : py::none(),
                                  "y"_a = row.hasPosition ? py::object(py::float_(row.y)) : py::none(),
                                  "log_file"_a = row.logFile.empty() ? py::object(py::none()) : py::str(row.logFile),
                                  "depth_unit"_a = row.depthUnit.empty() ? py::object(py::none()) : py::str(row.depthUnit)));
        return wells;
    }

    py::tuple Curve(const std::string& well, const std::string& type) const
    {
        CurveSamples samples = project_->Curve(well, type);
        py::array_t<double> depths(static_cast<py::ssize_t>(samples.depths.size()), samples.depths.data());
        py::array_t<double> values(static_cast<py::ssize_t>(samples.values.size()), samples.values.data());
        return py::make_tuple(depths, values);
    }

    py::list Tops() const
    {
        py::list tops;
        for (const TopRow& row : project_->Tops())
            tops.append(py::dict("well"_a = row.well, "grade"_a = row.grade, "stratum"_a = row.stratum,
                                 "top"_a = OptionalNumber(row.top), "thickness"_a = OptionalNumber(row.thickness)));
        return tops;
    }

    py::dict Strata() const
    {
        py::dict grades;
        const auto strata = project_->Strata();
        for (std::size_t grade = 0; grade < strata.size(); ++grade)
            if (!strata[grade].empty())
                grades[py::int_(grade + 1)] = strata[grade];
        return grades;
    }

    std::vector<std::string> CurveTypes() const { return project_->CurveTypes(); }

    py::list Warnings() const
    {
        py::list warnings;
        for (const WarningRow& row : project_->Warnings())
            warnings.append(py::make_tuple(row.file, row.line ? py::object(py::int_(*row.line)) : py::none(), row.message));
        return warnings;
    }

    MethodResultObject Run(const MethodArguments& arguments, bool analyseOnly, bool yes)
    {
        std::optional<MethodResult> result;
        {
            const py::module_ threading = py::module_::import("threading");
            const bool mainThread = threading.attr("current_thread")().is(threading.attr("main_thread")());
            InterruptStop stop(mainThread);
            MethodRunOptions options{analyseOnly, yes, &stop};
            py::gil_scoped_release released;
            result = RunMethod(*project_, arguments, options);
        }
        MethodResultObject shown(std::move(*result));
        if (shown.Stopped())
            RaiseWithResult(py::module_::import("builtins").attr("KeyboardInterrupt"), shown.Summary(), shown);
        if (shown.Result().failure)
            RaiseWithResult(ErrorType, *shown.Result().failure, shown);
        return shown;
    }

    py::list Runs() const
    {
        const RunLogContents contents = ReadRuns(project_->Folder());
        py::object loads = py::module_::import("json").attr("loads");
        py::list runs;
        for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run)
            runs.append(loads(run->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
        return runs;
    }

    py::dict Undo(const std::optional<std::string>& runId, bool force)
    {
        UndoReport report;
        std::string error;
        bool done = false;
        {
            py::gil_scoped_release released;
            std::unique_ptr<ProjectLock> lock = ProjectLock::Acquire(project_->Folder(), ProjectLock::kDefaultWait, error);
            if (lock)
                done = UndoRun(project_->Folder(), runId, report, error, force);
            // The store read the files the run wrote: read them again.
            if (lock && (done || !report.restored.empty()))
                project_->Reopen();
        }
        if (!done)
            throw Error(error);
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

private:
    std::unique_ptr<OpenProject> project_;
};

// The options every method takes: the curve, the grade, the standard layer, the depths and
// the result name.
void CommonArguments(MethodArguments& arguments, const py::kwargs& keywords, std::vector<std::string> allowed)
{
    allowed.insert(allowed.end(), {"curve", "grade", "layer", "range", "thick", "window", "depth", "result",
                                   "analyse_only", "yes"});
    for (const auto& [key, value] : keywords) {
        const std::string name = py::str(key).cast<std::string>();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError(MessageText(MessageId::ApiUnknownOption, {name}));
    }
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.curve = OptionText(get("curve"));
    arguments.grade = OptionText(get("grade"));
    arguments.layer = OptionText(get("layer"));
    arguments.range = Pair(get("range"), "range", "(FROM, TO)");
    arguments.thick = Pair(get("thick"), "thick", "(BASE, THICKNESS)");
    arguments.window = OptionText(get("window"));
    arguments.depths = NameList(get("depth"), {});
    arguments.result = OptionText(get("result"));
    const int given = (arguments.layer ? 1 : 0) + (arguments.range.empty() ? 0 : 1) + (arguments.thick.empty() ? 0 : 1) +
                      (arguments.window ? 1 : 0);
    if (given > 1)
        throw UsageError(MessageText(MessageId::ApiOneLayerOption));
}

bool Flag(const py::kwargs& keywords, const char* key)
{
    return keywords.contains(key) && py::bool_(keywords[key]);
}

std::optional<int> IntOption(const py::kwargs& keywords, const char* key)
{
    if (!keywords.contains(key) || keywords[key].is_none())
        return std::nullopt;
    const py::object value = keywords[key];
    if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
        throw UsageError(MessageText(MessageId::ApiWholeNumber, {key, py::str(value).cast<std::string>()}));
    const long long number = value.cast<long long>();
    // Beyond an int the command line's parser refuses it too.
    if (number < INT_MIN || number > INT_MAX)
        throw UsageError(MessageText(MessageId::ApiWholeNumber, {key, py::str(value).cast<std::string>()}));
    return static_cast<int>(number);
}

MethodResultObject KeyWellMethod(ProjectObject& project, const std::string& method, const py::kwargs& keywords)
{
    MethodArguments arguments;
    arguments.method = method;
    std::vector<std::string> allowed = {"key", "correct", "min", "max", "bins", "step", "bars"};
    if (method == "twopoint")
        allowed.insert(allowed.end(), {"low", "high"});
    CommonArguments(arguments, keywords, allowed);
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.keyWells = NameList(get("key"), {});
    arguments.correctedWells = NameList(get("correct"), {"rest"});
    arguments.minimum = OptionText(get("min"));
    arguments.maximum = OptionText(get("max"));
    arguments.bins = IntOption(keywords, "bins");
    arguments.step = OptionText(get("step"));
    if (arguments.bins && arguments.step)
        throw UsageError(MessageText(MessageId::ApiBinsOrStep));
    arguments.lowPercent = OptionText(get("low"));
    arguments.highPercent = OptionText(get("high"));
    MethodResultObject result = project.Run(arguments, Flag(keywords, "analyse_only"), Flag(keywords, "yes"));
    ChartChoice chart;
    chart.bars = Flag(keywords, "bars");
    result.SetChartChoice(chart);
    return result;
}

MethodResultObject TrendMethod(ProjectObject& project, const py::kwargs& keywords)
{
    MethodArguments arguments;
    arguments.method = "trend";
    CommonArguments(arguments, keywords, {"wells", "feature", "bins", "degree", "grid_cells", "grid_step", "residual"});
    const auto get = [&](const char* key) { return keywords.contains(key) ? py::object(keywords[key]) : py::object(py::none()); };
    arguments.trendWells = NameList(get("wells"), {"all"});
    arguments.feature = OptionText(get("feature"));
    arguments.bins = IntOption(keywords, "bins");
    arguments.degree = IntOption(keywords, "degree");
    const std::vector<std::string> cells = Pair(get("grid_cells"), "grid_cells", "(NX, NY)");
    const std::vector<std::string> steps = Pair(get("grid_step"), "grid_step", "(SX, SY)");
    if (!cells.empty() && !steps.empty())
        throw UsageError(MessageText(MessageId::ApiCellsOrStep));
    ChartChoice chart;
    chart.residual = Flag(keywords, "residual");
    if (!cells.empty())
        chart.grid = {false, cells[0], cells[1]};
    else if (!steps.empty())
        chart.grid = {true, steps[0], steps[1]};
    MethodResultObject result = project.Run(arguments, Flag(keywords, "analyse_only"), Flag(keywords, "yes"));
    result.SetChartChoice(chart);
    return result;
}

} // namespace

} // namespace pycurvestd

PYBIND11_MODULE(curvestd, m)
{
    using namespace pycurvestd;
    m.doc() = "Standardize one well-log curve type across the wells of a field.";
    // Whatever a file or the machine brings ends the call with an Error, as it ends a
    // command with a message; Python's own exceptions and pybind11's go on as they are.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const py::error_already_set&) {
            throw;
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const Error&) {
            throw;
        } catch (const std::exception& e) {
            PyErr_SetString(ErrorType.ptr(), MessageText(MessageId::CliUnexpectedFailure, {e.what()}).c_str());
        }
    });
    // Registered after it, so tried before it; the base first, the later one is tried first.
    ErrorType = py::register_exception<Error>(m, "Error");
    py::register_exception<UsageError>(m, "UsageError", ErrorType);

    py::class_<MethodResultObject>(m, "Result", "What one method call analysed and wrote.")
        .def_property_readonly("method", &MethodResultObject::Method)
        .def_property_readonly("curve", &MethodResultObject::Curve)
        .def_property_readonly("result", &MethodResultObject::ResultName)
        .def_property_readonly("rows", &MethodResultObject::Rows, "one dict per well, as the well table shows it")
        .def_property_readonly("table", &MethodResultObject::Table, "the rows as a pandas DataFrame (None without pandas)")
        .def_property_readonly("fit", &MethodResultObject::Fit)
        .def_property_readonly("r2", &MethodResultObject::RSquared)
        .def_property_readonly("qc", &MethodResultObject::Qc)
        .def_property_readonly("advice", &MethodResultObject::Advice, "the decision aids, as --json gives them")
        .def_property_readonly("written", &MethodResultObject::Written)
        .def_property_readonly("not_written", &MethodResultObject::NotWritten)
        .def_property_readonly("run_id", &MethodResultObject::RunId)
        .def_property_readonly("summary", &MethodResultObject::Summary)
        .def("to_json", &MethodResultObject::ToJson, "the text the command line's --json prints")
        .def("chart", &MethodResultObject::Chart, "path"_a, "after"_a = false,
             "the method's chart as its dialog shows it, before or after correction (.png or .bmp)");

    py::class_<ProjectObject> project(m, "Project", "A project folder, read as the command line reads it.");
    project.def(py::init<const std::filesystem::path&, std::optional<int>, const std::string&>(), "path"_a,
                "jobs"_a = py::none(), "lang"_a = "zh")
        .def_property_readonly("path", &ProjectObject::Folder)
        .def_property_readonly("wells", &ProjectObject::Wells)
        .def("curve", &ProjectObject::Curve, "well"_a, "name"_a, "(depth, values) of a curve type; missing as NaN")
        .def_property_readonly("tops", &ProjectObject::Tops)
        .def_property_readonly("strata", &ProjectObject::Strata)
        .def_property_readonly("curve_types", &ProjectObject::CurveTypes)
        .def_property_readonly("warnings", &ProjectObject::Warnings)
        .def("runs", &ProjectObject::Runs, "the recorded runs, newest first")
        .def("undo", &ProjectObject::Undo, "run_id"_a = py::none(), "force"_a = false);
    for (const char* method : {"histogram", "meanvar", "twopoint"})
        project.def(
            method,
            [name = std::string(method)](ProjectObject& self, const py::kwargs& keywords) {
                return KeyWellMethod(self, name, keywords);
            },
            "key-well standardization with the command line's options as keywords");
    project.def(
        "trend", [](ProjectObject& self, const py::kwargs& keywords) { return TrendMethod(self, keywords); },
        "trend-surface standardization with the command line's options as keywords");
}
