// import curvestd: a project folder opened in Python, its wells and curves as numpy arrays,
// and one call per standardization method with the command line's options as keywords.
#include <pybind11/pybind11.h>

#include "host/text/Messages.h"
#include "python/PackageErrors.h"
#include "python/ProjectObject.h"

using namespace host;

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

// Held for the life of the interpreter.
py::handle ErrorType;

} // namespace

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
             "the method's chart as its dialog shows it, before or after correction (.png or .bmp)")
        .def("report", &MethodResultObject::Report, "path"_a,
             "the QC report as the command line's --report writes it (an HTML file)");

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
                return self.Run(KeyWellCall(name, keywords));
            },
            "key-well standardization with the command line's options as keywords");
    project.def(
        "trend", [](ProjectObject& self, const py::kwargs& keywords) { return self.Run(TrendCall(keywords)); },
        "trend-surface standardization with the command line's options as keywords");
}
