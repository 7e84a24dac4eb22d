#include "python/MethodRun.h"

#include <algorithm>
#include <memory>

#include "host/TextConvert.h"

#include "host/wells/ProjectLock.h"
#include "host/wells/WellData.h"
#include "python/OpenProject.h"
#include "python/PackageErrors.h"
#include "engine/facade/StandardTrendSurface.h"
#include "standardize/AnalysisAdvice.h"
#include "host/text/Messages.h"
#include "standardize/ResultName.h"

using namespace host;

namespace pycurvestd {

namespace {

using namespace CurveStandardSpace;

// The trend dialog's degree table opens with this many degrees and grows to the one chosen.
constexpr int kDegreeRows = 5;

OutcomeDocument DocumentOf(FieldStandardization& run, const Analysis& analysis,
                           const std::optional<StandardizationOutcome>& outcome)
{
    const StandardizationRequest& request = run.Request();
    OutcomeDocument document;
    document.method = request.method;
    document.curve = request.selection.curve;
    document.result = outcome ? outcome->resultName : std::string(TrimWhitespace(request.resultName));
    const std::vector<std::string> shown = AnalysisValueNames(request.method);
    const std::vector<std::string> given = OutcomeValueNames(request.method);
    for (std::size_t i = 0; i < request.selection.wells.size(); ++i) {
        const WellChoice& choice = request.selection.wells[i];
        OutcomeWell well;
        well.name = choice.name;
        well.role = OutcomeRoleName(request.method, choice.role);
        well.top = choice.top;
        well.bottom = choice.bottom;
        const std::vector<double>* values = i < analysis.wells.size() ? &analysis.wells[i].values : nullptr;
        for (const std::string& name : given) {
            const std::size_t k = static_cast<std::size_t>(std::find(shown.begin(), shown.end(), name) - shown.begin());
            const bool known = values != nullptr && k < values->size() && !IsMissingValue((*values)[k]);
            well.values.emplace_back(name, known ? std::optional<double>((*values)[k]) : std::nullopt);
        }
        document.wells.push_back(std::move(well));
    }
    if (outcome) {
        // The outcome lists the used wells in selection order, each name at its first choice.
        std::size_t next = 0;
        for (const WellOutcome& written : outcome->wells) {
            for (std::size_t i = next; i < document.wells.size(); ++i)
                if (document.wells[i].name == written.well) {
                    document.wells[i].written = written.status == WriteStatus::Written;
                    next = i + 1;
                    break;
                }
        }
    }
    document.fit = analysis.fit;
    document.r2 = analysis.r2;
    document.qc = outcome ? outcome->qc : analysis.qc;
    // The aids judge the corrections the analysis showed, as they stand after any writing.
    if (const CStandardFacade* facade = run.Facade()) {
        document.advice = FacadeAdvice(*facade);
        if (request.method == "trend")
            document.degrees = TrendDegreeAdvice(*static_cast<const CStandardTrendSurface&>(*facade).MethodManager,
                                                 std::max(kDegreeRows, request.options.degree));
    }
    return document;
}

// Whether a file was replaced, even if put back since.
bool TouchedAnyFile(const StandardizationOutcome& outcome)
{
    return std::any_of(outcome.wells.begin(), outcome.wells.end(),
                       [](const WellOutcome& well) { return well.status != WriteStatus::NotWritten; });
}

} // namespace

MethodResult RunMethod(OpenProject& project, const MethodArguments& arguments, const MethodRunOptions& options)
{
    // Taken before the request reads anything: a run must not work from files another is replacing.
    std::unique_ptr<ProjectLock> lock;
    if (!options.analyseOnly)
        lock = project.LockForWriting();
    CWellDataManager& store = project.Store();
    MethodResult result;
    StandardizationRequest request = MakeRequest(store, arguments, result.depths);
    const bool yes = options.yes;
    request.confirmOverwrite = [yes] { return yes; };
    request.progress = options.progress;
    // The run is done with a well once it is written; what follows reads the file if it needs it.
    store.SetReleaseLogsAfterSave(!options.analyseOnly);
    result.run = std::make_shared<FieldStandardization>(std::move(request));
    FieldStandardization& run = *result.run;
    const Analysis& analysis = result.analysis = run.Analyse();
    if (analysis.status == AnalysisStatus::Cancelled) {
        result.stopped = true;
        result.document = DocumentOf(run, analysis, std::nullopt);
        return result;
    }
    if (!analysis.Succeeded())
        throw Error(analysis.message);
    if (options.analyseOnly) {
        result.document = DocumentOf(run, analysis, std::nullopt);
        return result;
    }
    StandardizationOutcome outcome = run.Write();
    switch (outcome.status) {
    case OutcomeStatus::Written:
        break;
    case OutcomeStatus::RecordNotClosed:
        if (!TouchedAnyFile(outcome))
            throw Error(outcome.message);
        result.failure = outcome.message;
        break;
    case OutcomeStatus::OverwriteDeclined:
        // The question the command line answers no to without --yes.
        throw Error(std::string(kResultNameExistsQuestion) + MessageText(MessageId::CliNoAnswerYes));
    case OutcomeStatus::NothingWritten:
    case OutcomeStatus::NameRejected:
    case OutcomeStatus::NothingUsable:
    case OutcomeStatus::RecordNotStarted:
    case OutcomeStatus::NotAnalysed:
        if (outcome.report.cancelled)
            break; // stopped before the first well: the interrupt says so
        throw Error(outcome.message.empty() ? RevisionSummary(outcome.report) : outcome.message);
    }
    result.summary = RevisionSummary(outcome.report);
    result.stopped = outcome.report.cancelled;
    if (!result.failure && outcome.status == OutcomeStatus::Written && !outcome.Succeeded())
        result.failure = outcome.typeListError.empty() ? result.summary : outcome.typeListError;
    for (const WellOutcome& well : outcome.wells)
        if (well.status != WriteStatus::Written)
            result.notWritten.emplace_back(well.well, well.reason);
    result.document = DocumentOf(run, analysis, outcome);
    result.outcome = std::move(outcome);
    return result;
}

} // namespace pycurvestd
