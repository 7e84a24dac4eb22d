/*
 * Reads an opened project into a plain ProjectSummary and prints it as JSON or as text. RunInfo
 * opens the session, Summarize walks the global data manager once, and one of the two writers
 * turns the finished summary into output. The summary holds copies of the names, numbers and
 * warnings, so the writers never go back to the store. Curve data is loaded and released well by
 * well, which keeps one log's samples from piling up on the next.
 */
#include "cli/InfoCommand.h"

#include "cli/ExitStatus.h"
#include "cli/ProjectSession.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/TextCompare.h"
#include "host/wells/TypeCurve.h"
#include "host/wells/WellData.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace host;

namespace cli {
namespace {

// Counts for one curve: samples is the column's length, present how many of those are not the
// missing value, so present never exceeds samples.
struct CurveSummary {
    std::string name;
    std::string unit;
    int samples = 0;
    int present = 0;
    std::string serves; // the curve type this curve is read as, when not its own name
};

// An empty file means that the well has no log or that its log has no storage behind it; the
// curves can still be filled in the second case.
struct WellSummary {
    std::string name;
    std::optional<double> x, y;
    std::optional<std::string> file;
    std::string depthUnit; // as its file writes it
    std::string matchedBy; // the item of the file that named the well
    std::vector<CurveSummary> curves;
};

struct ProjectSummary {
    std::vector<WellSummary> wells;
    std::vector<std::vector<std::string>> strata; // per grade
    std::vector<std::string> curveTypes;
    std::vector<ProjectWarning> warnings;
};

// Turns the missing-value marker into an empty optional, so that it is never printed as a
// position. A real 0 stays 0.
std::optional<double> Coordinate(double v)
{
    if (IsMissingValue(v))
        return std::nullopt;
    return v;
}

// With the project in /p, /p/logs/a.las becomes logs/a.las, while /q/a.las would come out as
// ../q/a.las and is therefore returned as given. A failed or empty result also falls back to the
// full name.
std::string RelativeToProject(const std::filesystem::path& folder, const std::string& file)
{
    std::error_code ec;
    const auto relative = std::filesystem::relative(file, folder, ec);
    if (ec || relative.empty() || *relative.begin() == "..")
        return file;
    // The generic form writes forward slashes on every platform, so listings can be compared.
    return relative.generic_string();
}

// Marks the curves that serve a curve type of another name (an alias, or the pieces of a splice).
void NoteServedTypes(CWellDataManager& store, CWellLog& log, WellSummary& well)
{
    // Registered types come first and alias groups after them. Since a curve keeps the first type
    // noted for it, this order decides which one is shown when several would fit.
    std::vector<std::string> types;
    store.GetWellLogTypeManager()->GetTypeList(types);
    for (const auto& group : store.GetCurveAliases().Groups())
        types.push_back(group.type);
    for (const std::string& type : types) {
        TypeCurve curve;
        if (!curve.Find(log, type, store.GetCurveAliases()))
            continue;
        // A splice has several sources, and each piece is marked. With a type GR read from a curve
        // GR1, GR1 gets serves = GR; a curve named gr gets nothing, as it differs from the type by
        // case alone.
        for (const CWellLogColumn* source : curve.Sources())
            for (CurveSummary& summary : well.curves)
                if (summary.name == source->GetName() && !EqualsIgnoreCase(summary.name, type) && summary.serves.empty())
                    summary.serves = type;
    }
}

ProjectSummary Summarize(CWellDataManager& store, const std::filesystem::path& folder)
{
    ProjectSummary summary;
    CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        WellSummary well;
        well.name = wells->GetName(i);
        if (WELLPOSITION* position = wells->GetData(well.name)) {
            well.x = Coordinate(position->GetX(0.0));
            well.y = Coordinate(position->GetY(0.0));
        }
        // A well without a log is still listed, with its position and no file or curves.
        if (CWellLog* log = store.GetWellLog(well.name)) {
            if (log->GetStorage() != nullptr)
                well.file = RelativeToProject(folder, log->GetStorage()->Describe());
            // The names are copied before anything is loaded, so the loop below does not index
            // into the columns while GetColumn fills them.
            std::vector<std::string> names;
            for (int c = 0; c < log->GetColumnCount(); ++c)
                names.push_back(log->GetColumnByIndex(c)->GetName());
            for (const auto& name : names) {
                CWellLogColumn* column = log->GetColumn(name); // loads the data
                if (column == nullptr)
                    continue;
                CurveSummary curve{name, column->GetUnit(), column->GetCount(), 0, {}};
                const double* values = column->GetDataBuf();
                // A column without a buffer keeps present at 0. Five samples with two missing give
                // samples 5, present 3.
                for (int s = 0; values != nullptr && s < curve.samples; ++s)
                    curve.present += IsMissingValue(values[s]) ? 0 : 1;
                well.curves.push_back(std::move(curve));
            }
            well.depthUnit = log->GetDepthUnit();
            well.matchedBy = log->GetIdentityItem();
            // Has to follow the curve loop, whose summaries it marks, and comes before the
            // release, while the log's data is still loaded.
            NoteServedTypes(store, *log, well);
            log->ReleaseAllData(); // what the storage kept of the load goes too
        }
        summary.wells.push_back(std::move(well));
    }
    // Every grade gets an entry, even an empty one, so the index into strata is always the grade.
    for (int grade = 0; grade < kStratumGradeCount; ++grade) {
        std::vector<std::string> names;
        for (int i = 0; i < store.GetStratumCount(grade); ++i)
            names.push_back(store.GetStratumName(grade, i));
        summary.strata.push_back(std::move(names));
    }
    store.GetWellLogTypeManager()->GetTypeList(summary.curveTypes);
    summary.warnings = store.Warnings();
    return summary;
}

// Both arms are spelled as json because a double and a nullptr share no common type for the
// conditional operator.
nlohmann::json OptionalJson(const std::optional<double>& v)
{
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

void WriteJson(const ProjectSummary& summary, std::ostream& out)
{
    using nlohmann::json;
    // Starts as an explicit array: a default json value is null, and a project without wells would
    // print null instead of [].
    json wells = json::array();
    for (const auto& well : summary.wells) {
        json curves = json::array();
        for (const auto& curve : well.curves)
            curves.push_back({{"name", curve.name}, {"unit", curve.unit}, {"samples", curve.samples},
                              {"present", curve.present},
                              {"serves", curve.serves.empty() ? json(nullptr) : json(curve.serves)}});
        // The unit and the matching item describe the file, so both are null when there is no
        // file, even if the log reports a text for them.
        const auto orNull = [&](const std::string& text) { return well.file && !text.empty() ? json(text) : json(nullptr); };
        wells.push_back({{"name", well.name}, {"x", OptionalJson(well.x)}, {"y", OptionalJson(well.y)},
                         {"file", well.file ? json(*well.file) : json(nullptr)}, {"depth_unit", orNull(well.depthUnit)},
                         {"matched_by", orNull(well.matchedBy)}, {"curves", curves}});
    }
    // Grades are keyed from "1", one above their index, and empty grades stay in as empty arrays,
    // unlike in the text output.
    json strata = json::object();
    for (std::size_t g = 0; g < summary.strata.size(); ++g)
        strata[std::to_string(g + 1)] = summary.strata[g];
    json warnings = json::array();
    for (const auto& w : summary.warnings)
        warnings.push_back({{"file", w.file}, {"line", w.line ? json(*w.line) : json(nullptr)},
                            {"message", w.message}});
    // nlohmann::json keeps object keys sorted, so the output starts with curve_types whatever the
    // order here.
    json document = {{"wells", wells}, {"strata", strata}, {"curve_types", summary.curveTypes},
                     {"warnings", warnings}};
    // Bad bytes in a file name or message must not abort the listing.
    out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

// The separator goes in once the text is non-empty: a and b give "a, b", and no items give an
// empty string.
std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string CoordinateText(const std::optional<double>& v)
{
    return v ? AfxFloatToString(*v) : std::string("-");
}

void WriteText(const ProjectSummary& summary, std::ostream& out)
{
    out << MessageText(MessageId::CliInfoWells, {summary.wells.size()}) << '\n';
    for (const auto& well : summary.wells) {
        out << "  " << well.name << "  x=" << CoordinateText(well.x) << " y=" << CoordinateText(well.y) << "  "
            << (well.file ? *well.file : MessageText(MessageId::CliInfoNoLog));
        if (well.file)
            out << "  "
                << MessageText(MessageId::CliInfoLogOrigin,
                               {well.depthUnit.empty() ? std::string("?") : well.depthUnit, well.matchedBy});
        out << '\n';
        for (const auto& curve : well.curves)
            out << "    " << curve.name << (curve.unit.empty() ? "" : " [" + curve.unit + "]") << "  "
                << MessageText(MessageId::CliInfoCurveSamples, {curve.samples, curve.present})
                << (curve.serves.empty() ? "" : "  " + MessageText(MessageId::CliInfoCurveServes, {curve.serves}))
                << '\n';
    }
    out << MessageText(MessageId::CliInfoStrata) << '\n';
    // The index picks the grade's display name, which works because strata has exactly one entry
    // per grade.
    for (std::size_t g = 0; g < summary.strata.size(); ++g)
        if (!summary.strata[g].empty())
            out << "  " << kStratumGradeNames[g] << ": " << Join(summary.strata[g]) << '\n';
    out << MessageText(MessageId::CliInfoCurveTypes, {Join(summary.curveTypes)}) << '\n';
    out << MessageText(MessageId::CliInfoWarnings, {summary.warnings.size()}) << '\n';
    for (const auto& w : summary.warnings)
        out << "  " << FormatWarning(w) << '\n';
}

} // namespace

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err)
{
    // The session stays in scope until the return, so it is alive while Summarize reads the shared
    // data manager.
    ProjectSession session(options.project);
    if (!session.IsOpen()) {
        err << MessageText(MessageId::CliError, {session.Error()}) << '\n';
        return kExitFailure;
    }
    const ProjectSummary summary = Summarize(*CWellDataManager::Instance(), options.project);
    if (options.json)
        WriteJson(summary, out);
    else
        WriteText(summary, out);
    return kExitOk;
}

} // namespace cli
