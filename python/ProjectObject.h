#pragma once
// A project folder opened from Python: its wells, tables and curves as Python values, each
// method's call with the interpreter released and Ctrl+C stopping it between wells, the runs
// and undo.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "python/MethodKeywords.h"
#include "python/OpenProject.h"
#include "python/ResultObject.h"

namespace pycurvestd {

class ProjectObject {
public:
    ProjectObject(const std::filesystem::path& folder, std::optional<int> jobs, const std::string& lang);

    const std::filesystem::path& Folder() const { return project_->Folder(); }
    pybind11::list Wells() const;
    // (depth, values) numpy arrays of the well's curve of the type.
    pybind11::tuple Curve(const std::string& well, const std::string& type) const;
    pybind11::list Tops() const;
    pybind11::dict Strata() const;
    std::vector<std::string> CurveTypes() const { return project_->CurveTypes(); }
    pybind11::list Warnings() const;
    // Raises KeyboardInterrupt after an interrupt, Error after a writing that did only part of
    // what it was asked, each with the result attached.
    MethodResultObject Run(const MethodCall& call);
    pybind11::list Runs() const;
    pybind11::dict Undo(const std::optional<std::string>& runId, bool force);

private:
    std::unique_ptr<OpenProject> project_;
};

} // namespace pycurvestd
