#pragma once
// One method call: the request made from its arguments, the analysis and, unless it only
// analyses, the writing under the project's lock, with the account the command line's
// --json gives of it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "python/MethodArguments.h"
#include "standardize/FieldStandardization.h"
#include "standardize/OutcomeJson.h"

namespace host {
class CProcessDialog;
} // namespace host

namespace pycurvestd {

class OpenProject;

struct MethodRunOptions {
    bool analyseOnly = false;
    bool yes = false; // write over an existing curve type of the result's name
    host::CProcessDialog* progress = nullptr;
};

struct MethodResult {
    // The run, kept for its pictures.
    std::shared_ptr<CurveStandardSpace::FieldStandardization> run;
    CurveStandardSpace::Analysis analysis; // the numbers the table shows
    std::vector<DepthCells> depths;        // the table's depth cells, per well of the selection
    CurveStandardSpace::OutcomeDocument document;
    std::optional<CurveStandardSpace::StandardizationOutcome> outcome; // none when only analysed
    std::vector<std::pair<std::string, std::string>> notWritten;       // used well, why not
    std::string summary; // the summary the command line prints of the writing; empty without
    bool stopped = false; // an interrupt stopped the pass: what was written stays
    // Wells were written but not everything asked was done (a save, the record, the type
    // list); the message says what.
    std::optional<std::string> failure;
};

// Raises UsageError for arguments the project does not offer and Error when the analysis or
// the writing stopped (the command line's message).
MethodResult RunMethod(OpenProject& project, const MethodArguments& arguments, const MethodRunOptions& options);

} // namespace pycurvestd
