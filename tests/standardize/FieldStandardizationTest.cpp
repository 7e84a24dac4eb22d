// The standardization driven through the module's request and outcome, without a dialog:
// each method writes what the command line writes for the same settings, and says why each
// well it does not write is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../cli/CliRunner.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/WellData.h"
#include "standardize/FieldStandardization.h"

using namespace host;

namespace {

using namespace CurveStandardSpace;
using json = nlohmann::json;
namespace fs = std::filesystem;

// A fresh copy of the demo field under its own name in the test's scratch folder.
fs::path DemoCopy(const std::string& name)
{
    const fs::path demo = CopyDemoProject();
    const fs::path copy = demo.parent_path() / name;
    fs::remove_all(copy);
    fs::copy(demo, copy, fs::copy_options::recursive);
    return copy;
}

// The project opened as the store every pass reads, for the test's scope.
class OpenField {
public:
    explicit OpenField(const fs::path& folder)
    {
        ProjectOpenResult opened = OpenProjectFolder(folder);
        EXPECT_TRUE(opened.store) << opened.error;
        CWellDataManager::Install(std::move(opened.store));
    }
    ~OpenField() { CWellDataManager::Install(nullptr); }
    CWellDataManager& Store() { return *CWellDataManager::Instance(); }
};

// Every well of the field on the standard layer 标准层 of grade 1: the key wells given, the
// others corrected (selected, for the trend).
StandardizationRequest LayerRequest(CWellDataManager& store, const std::string& method, const std::set<std::string>& keys,
                                    const std::string& result)
{
    StandardizationRequest request;
    request.store = &store;
    request.method = method;
    request.resultName = result;
    request.selection.curve = "GR";
    request.selection.grade = 0;
    const CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        const std::string name = wells->GetName(i);
        const int role = keys.count(name) != 0 ? kRoleKeyWell : kRoleCorrected;
        request.selection.wells.push_back(
            ChoiceWithWindow(name, role, "标准层", LayerWindow(store, name, "标准层", 0)));
    }
    return request;
}

struct MethodCase {
    std::string name; // of the test case
    std::string method;
    std::vector<std::string> options; // the command line's, besides the layer and the wells
    std::set<std::string> keys;
    MethodOptions settings;
    ValueBinning binning;
    std::set<std::string> unused = {}; // wells that take no part
};

std::vector<MethodCase> Cases()
{
    MethodOptions lowHigh;
    lowHigh.lowPercent = 10;
    lowHigh.highPercent = 90;
    MethodOptions meanPlane;
    meanPlane.meanFeature = true;
    MethodOptions peakQuadric;
    peakQuadric.degree = 2;
    ValueBinning twenty;
    twenty.binCount = 20;
    ValueBinning stepped;
    stepped.binStep = 5.0;
    stepped.minValue = 20.0;
    return {
        {"HistogramCount", "histogram", {"--key", "W1", "--bins", "20"}, {"W1"}, {}, twenty},
        {"HistogramStep", "histogram", {"--key", "W1,W2", "--step", "5", "--min", "20"}, {"W1", "W2"}, {}, stepped},
        {"TwoPoint", "twopoint", {"--key", "W1", "--low", "10", "--high", "90"}, {"W1"}, lowHigh, {}},
        {"MeanVariance", "meanvar", {"--key", "W1,塔1"}, {"W1", "塔1"}, {}, {}},
        {"TrendMeanPlane", "trend", {"--wells", "all", "--feature", "mean", "--degree", "1"}, {}, meanPlane, {}},
        {"TrendPeakQuadric", "trend", {"--wells", "all", "--feature", "peak", "--bins", "10", "--degree", "2"}, {},
         peakQuadric, {}},
        // The map, and so the fit's centring, spans the wells left out too.
        {"TrendSomeWells", "trend", {"--wells", "W1,W2,W3,W4,W5,W6,塔1,塔2", "--degree", "1"}, {}, {}, {},
         {"文10-3", "Fang-2", "北5", "塔3"}},
    };
}

class MethodParity : public ::testing::TestWithParam<MethodCase> {};

TEST_P(MethodParity, WritesWhatTheCommandLineWrites)
{
    {
        const MethodCase& method = GetParam();
        const fs::path byCli = DemoCopy("by-cli");
        std::vector<std::string> arguments = {method.method, byCli.string(), "--curve", "GR", "--grade", "1",
                                              "--layer", "标准层", "--result", "GR_API", "--json"};
        arguments.insert(arguments.end(), method.options.begin(), method.options.end());
        const CliResult cli = RunCliUnderLang("zh_CN.UTF-8", arguments); // the descriptions in this process's words
        ASSERT_EQ(cli.status, 0) << cli.err;
        const json shown = json::parse(cli.out);

        const fs::path byApi = DemoCopy("by-api");
        OpenField field(byApi);
        StandardizationRequest request = LayerRequest(field.Store(), method.method, method.keys, "GR_API");
        for (WellChoice& choice : request.selection.wells)
            if (method.unused.count(choice.name) != 0)
                choice.role = kRoleUnused;
        request.options = method.settings;
        request.binning = method.binning;
        FieldStandardization run(request);
        const Analysis& analysis = run.Analyse();
        ASSERT_TRUE(analysis.Succeeded()) << analysis.message;

        // The numbers per well are those the command line prints.
        const std::vector<std::string> names = AnalysisValueNames(method.method);
        ASSERT_EQ(analysis.wells.size(), shown["wells"].size());
        for (std::size_t i = 0; i < analysis.wells.size(); ++i) {
            const json& well = shown["wells"][i];
            ASSERT_EQ(analysis.wells[i].well, well["name"].get<std::string>());
            for (std::size_t k = 0; k < names.size(); ++k) {
                if (!well.contains(names[k]))
                    continue; // the trend's feature is shown, not printed
                const double value = k < analysis.wells[i].values.size() ? analysis.wells[i].values[k] : kMissingValue;
                if (well[names[k]].is_null()) {
                    EXPECT_TRUE(IsMissingValue(value)) << well["name"] << " " << names[k];
                } else {
                    EXPECT_EQ(value, well[names[k]].get<double>()) << well["name"] << " " << names[k];
                }
            }
        }
        if (method.method == "trend") {
            ASSERT_TRUE(analysis.fit.has_value());
            EXPECT_EQ(*analysis.fit, shown["fit"].get<double>());
            ASSERT_TRUE(analysis.r2.has_value());
            EXPECT_EQ(*analysis.r2, shown["r2"].get<double>());
        }

        const StandardizationOutcome outcome = run.Write();
        ASSERT_EQ(outcome.status, OutcomeStatus::Written) << outcome.message;
        EXPECT_TRUE(outcome.Succeeded());
        EXPECT_FALSE(outcome.runId.empty());
        std::set<std::string> writtenByCli;
        for (const json& well : shown["wells"])
            if (well["written"].get<bool>())
                writtenByCli.insert(well["name"].get<std::string>());
        EXPECT_EQ(std::set<std::string>(outcome.report.written.begin(), outcome.report.written.end()), writtenByCli);
        // Byte for byte, the same files.
        EXPECT_TRUE(ProjectLogs(byApi) == ProjectLogs(byCli));
        EXPECT_EQ(outcome.qc.Wells.size(), shown["qc"]["wells"].size());
    }
}

INSTANTIATE_TEST_SUITE_P(FieldStandardization, MethodParity, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Every reason a chosen well is not written, each from the data: no pick of the layer, no
// window, a window upside down, no log, a window outside the log; and a run that writes
// nothing because no corrected well is usable is no run at all.
TEST(FieldStandardization, SaysWhyEachWellIsNotWritten)
{
    const fs::path project = CopyDemoProject();
    OpenField field(project);
    CWellDataManager& store = field.Store();
    StandardizationRequest request = LayerRequest(store, "histogram", {"W1"}, "GR_WHY");
    std::map<std::string, std::string> expected;
    const auto choose = [&](const std::string& well, WellChoice choice, const std::string& reason) {
        for (WellChoice& chosen : request.selection.wells)
            if (chosen.name == well)
                chosen = std::move(choice);
        expected[well] = reason;
    };
    choose("W2", {"W2", kRoleCorrected, "没有这层", 1600.0, 1650.0}, MessageText(MessageId::ReasonNoStandardLayer));
    choose("W3", {"W3", kRoleCorrected, "标准层", std::nullopt, 1650.0}, MessageText(MessageId::ReasonNoWindow));
    choose("W4", {"W4", kRoleCorrected, "标准层", 1700.0, 1600.0}, MessageText(MessageId::ReasonReversedWindow));
    choose("W5", {"W5", kRoleCorrected, "标准层", 9000.0, 9100.0}, "");
    expected["文10-3"] = MessageText(MessageId::ReasonNoWindow); // its pick has no thickness
    StandardizationOutcome outcome = FieldStandardization(request).Write();
    ASSERT_EQ(outcome.status, OutcomeStatus::Written) << outcome.message;
    std::map<std::string, std::string> reasons;
    for (const WellOutcome& well : outcome.wells)
        if (well.status != WriteStatus::Written)
            reasons[well.well] = well.reason;
    for (const auto& [well, reason] : expected) {
        ASSERT_EQ(reasons.count(well), 1u) << well;
        if (!reason.empty()) {
            EXPECT_EQ(reasons[well], reason) << well;
        }
    }
    EXPECT_NE(reasons["W5"].find("9000"), std::string::npos) << "the window outside the log is named: " << reasons["W5"];
    EXPECT_EQ(reasons.size(), expected.size()) << "every other well is written: " << json(reasons).dump();

    // Only unusable corrected wells: nothing is asked, written or registered.
    const std::map<std::string, std::string> before = ProjectLogs(project);
    StandardizationRequest none = LayerRequest(store, "histogram", {"W1"}, "GR_NONE");
    for (WellChoice& choice : none.selection.wells)
        if (choice.role == kRoleCorrected)
            choice.top.reset();
    bool asked = false;
    none.confirmOverwrite = [&] { return asked = true; };
    outcome = FieldStandardization(none).Write();
    EXPECT_EQ(outcome.status, OutcomeStatus::NothingUsable);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(ProjectLogs(project) == before);
    EXPECT_FALSE(ResultTypeExists(store, "GR_NONE"));
}

// What stops a run before anything is written, each with its words: a bad name, a name
// that is a log's depth index, no key well, an overwrite declined, a setting out of range.
TEST(FieldStandardization, RefusesWhatCannotBeWrittenAndWritesNothing)
{
    const fs::path project = CopyDemoProject();
    OpenField field(project);
    CWellDataManager& store = field.Store();
    const std::map<std::string, std::string> before = ProjectLogs(project);
    struct Refusal {
        std::string what;
        std::function<void(StandardizationRequest&)> change;
        OutcomeStatus status;
    };
    const std::vector<Refusal> refusals = {
        {"empty name", [](StandardizationRequest& r) { r.resultName = "  "; }, OutcomeStatus::NameRejected},
        {"a dot", [](StandardizationRequest& r) { r.resultName = "GR.X"; }, OutcomeStatus::NameRejected},
        {"the index", [](StandardizationRequest& r) { r.resultName = "dept"; }, OutcomeStatus::NameRejected},
        {"no key well",
         [](StandardizationRequest& r) {
             for (WellChoice& c : r.selection.wells)
                 c.role = kRoleCorrected;
         },
         OutcomeStatus::NotAnalysed},
        {"overwrite declined", [](StandardizationRequest& r) { r.resultName = "GR"; }, OutcomeStatus::OverwriteDeclined},
        {"one interval", [](StandardizationRequest& r) { r.binning.binCount = 1; }, OutcomeStatus::NotAnalysed},
        {"infinite bound",
         [](StandardizationRequest& r) { r.binning.maxValue = std::numeric_limits<double>::infinity(); },
         OutcomeStatus::NotAnalysed},
        {"unknown method", [](StandardizationRequest& r) { r.method = "median"; }, OutcomeStatus::NotAnalysed},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        StandardizationRequest request = LayerRequest(store, "histogram", {"W1"}, "GR_OK");
        refusal.change(request);
        const StandardizationOutcome outcome = FieldStandardization(request).Write();
        EXPECT_EQ(outcome.status, refusal.status);
        EXPECT_FALSE(outcome.WroteAny());
        if (refusal.status != OutcomeStatus::OverwriteDeclined) {
            EXPECT_FALSE(outcome.message.empty());
        }
    }
    EXPECT_TRUE(ProjectLogs(project) == before);
    EXPECT_FALSE(fs::exists(project / "runs.jsonl")) << "a refused run is not recorded";
}

} // namespace
