// Every reason the standardization gives for a well it does not write, driven through the
// module's request on small fields in memory, method by method.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/ProcessDialog.h"
#include "host/text/Messages.h"
#include "standardize/FieldStandardization.h"
#include "tests/standardize/MemoryField.h"

using namespace host;

namespace {

using namespace CurveStandardSpace;
using namespace fieldfixture;

// The store the passes read, for the test's scope.
class InstalledField {
public:
    // Takes ownership of the store and installs it as the one Instance() returns, so code that
    // asks for the global store finds this field.
    explicit InstalledField(std::unique_ptr<CWellDataManager> store) { CWellDataManager::Install(std::move(store)); }
    // Clears the global store at the end of the test, so a later test can't read this field by
    // accident.
    ~InstalledField() { CWellDataManager::Install(nullptr); }
    // Goes through the installed instance, so the reference is good only while this object is
    // alive.
    CWellDataManager& Store() { return *CWellDataManager::Instance(); }
};

// One row of the table: a small field, how its wells are chosen, and the one well expected to stay
// unwritten. The test body adds one more well to each field.
struct ReasonCase {
    std::string name;
    std::string method;
    std::vector<FieldWell> wells;                 // picks of L1 unless a well says otherwise
    std::map<std::string, int> roles;             // the others are corrected
    // An entry replaces the whole choice, so its own role counts and the roles map is not used for
    // that well.
    std::map<std::string, WellChoice> windows;    // a well's own choice, instead of L1's window
    std::string well;                             // the well not written
    // Null when the exact wording is not pinned; the reason must then still be non-empty and
    // appear in the summary.
    std::function<std::string()> reason;
};

// From 0 m with a thickness of 100 m, so it covers every sample of these curves, which lie at
// depths 1 to 4.
const std::vector<Pick> kLayer = {{"L1", 0, 100}};

// The expected reason follows from one thing wrong in each field, so keep the rest of a row's data
// ordinary when adding a case.
std::vector<ReasonCase> Cases()
{
    // Wraps the lookup in a function, so the message text is fetched when the test body calls it
    // and not while the table is being built.
    const auto text = [](MessageId id) { return [id] { return MessageText(id); }; };
    const FieldWell key{"K", {10, 20, 30, 40}, kLayer};
    // The windows are chosen against samples at whole depths. A pick at 50 with thickness 10 lies
    // below a log that ends at depth 3, while 1.2 with thickness 0.5 gives 1.2 to 1.7, inside the
    // log but between the samples at 1 and 2. The own choices give a bottom above the top (3 to 1)
    // or no top at all. In the two cases with a later key well, K2 is the one left out although
    // its own data is ordinary.
    return {
        {"NoStandardLayer", "histogram", {key, {"W", {1, 2, 3}, {}}}, {{"K", kRoleKeyWell}}, {}, "W",
         text(MessageId::ReasonNoStandardLayer)},
        {"NoLog", "histogram", {key, {"W", {}, kLayer}}, {{"K", kRoleKeyWell}}, {}, "W", text(MessageId::ReasonNoLog)},
        {"WindowOutsideLog", "histogram", {key, {"W", {1, 2, 3}, {{"L1", 50, 10}}}}, {{"K", kRoleKeyWell}}, {}, "W",
         nullptr},
        {"NoValuesInWindow", "histogram", {key, {"W", {1, 2, 3}, {{"L1", 1.2, 0.5}}}}, {{"K", kRoleKeyWell}}, {}, "W",
         nullptr},
        {"ReversedWindow", "histogram", {key, {"W", {1, 2, 3}, kLayer}}, {{"K", kRoleKeyWell}},
         {{"W", {"W", kRoleCorrected, "L1", 3.0, 1.0}}}, "W", text(MessageId::ReasonReversedWindow)},
        {"NoWindow", "twopoint", {key, {"W", {1, 2, 3}, kLayer}}, {{"K", kRoleKeyWell}},
         {{"W", {"W", kRoleCorrected, "L1", std::nullopt, 3.0}}}, "W", text(MessageId::ReasonNoWindow)},
        {"LaterKeyWellOfTwoPoint", "twopoint", {key, {"K2", {5, 6, 7}, kLayer}, {"W", {1, 2, 3}, kLayer}},
         {{"K", kRoleKeyWell}, {"K2", kRoleKeyWell}}, {}, "K2", text(MessageId::ReasonPooledKeyWell)},
        {"LowEqualsHigh", "twopoint", {key, {"W", {4, 4, 4, 4}, kLayer}}, {{"K", kRoleKeyWell}}, {}, "W",
         text(MessageId::ReasonLowEqualsHigh)},
        {"NoVariation", "meanvar", {key, {"W", {4, 4, 4, 4}, kLayer}}, {{"K", kRoleKeyWell}}, {}, "W",
         text(MessageId::ReasonNoVariation)},
        {"LaterKeyWellOfMeanVariance", "meanvar", {key, {"K2", {5, 6, 7}, kLayer}, {"W", {1, 2, 3}, kLayer}},
         {{"K", kRoleKeyWell}, {"K2", kRoleKeyWell}}, {}, "K2", text(MessageId::ReasonPooledKeyWell)},
        {"TrendWellWithoutSamples", "trend",
         {{"A", {1, 2, 3}, kLayer, 0, 0},
          {"B", {2, 3, 4}, kLayer, 1, 0},
          {"C", {3, 4, 5}, kLayer, 0, 1},
          {"D", {1, 2, 3}, {{"L1", 1.2, 0.5}}, 1, 1}},
         {}, {}, "D", nullptr},
    };
}

class NotWrittenReason : public ::testing::TestWithParam<ReasonCase> {};

// Builds the field, turns each well into a choice, runs Write and checks the named well's outcome
// and then the user's summary. Write is called without a separate Analyse.
TEST_P(NotWrittenReason, IsSaidInWordsOfTheData)
{
    const ReasonCase& c = GetParam();
    // And a well that can be corrected, so that the run writes.
    std::vector<FieldWell> wells = c.wells;
    // Its samples differ from one another, so methods that need a spread or two distinct levels
    // can work on it, and its position is apart from the corners used by the trend case.
    wells.push_back({"G", {5, 15, 25, 35}, kLayer, 2, 3});
    // Declared before the request, which keeps a plain pointer to the store; the field is
    // therefore destroyed after it.
    InstalledField field(MakeField(wells, {"L1"}));
    StandardizationRequest request;
    request.store = &field.Store();
    request.method = c.method;
    request.resultName = "GR_R";
    request.selection.curve = "GR";
    // Choices go in the same order as the wells of the field, with the added well last. That order
    // matters to the cases where a later key well is the one refused.
    for (const FieldWell& well : wells) {
        const auto role = c.roles.find(well.name);
        // A name absent from the map means a well to be corrected, so a case lists only its key
        // wells.
        const int r = role != c.roles.end() ? role->second : kRoleCorrected;
        const auto own = c.windows.find(well.name);
        request.selection.wells.push_back(own != c.windows.end()
                                              ? own->second
                                              : ChoiceWithWindow(well.name, r, "L1",
                                                                 LayerWindow(field.Store(), well.name, "L1", 0)));
    }
    // A refused well must not fail the run as a whole: the status is still Written because another
    // well got its curve.
    const StandardizationOutcome outcome = FieldStandardization(request).Write();
    ASSERT_EQ(outcome.status, OutcomeStatus::Written) << outcome.message;
    const auto it = std::find_if(outcome.wells.begin(), outcome.wells.end(),
                                 [&](const WellOutcome& w) { return w.well == c.well; });
    // Stops here if the well has no outcome, since the lines below dereference the iterator.
    ASSERT_NE(it, outcome.wells.end());
    EXPECT_EQ(it->status, WriteStatus::NotWritten);
    EXPECT_FALSE(it->reason.empty());
    // Calling an empty std::function would throw, so cases without a pinned wording skip the
    // comparison.
    if (c.reason) {
        EXPECT_EQ(it->reason, c.reason());
    }
    // The summary the user reads names the well with the same reason.
    const std::string summary = RevisionSummary(outcome.report);
    // Uses the reason found in the outcome rather than the expected one, so the cases with a null
    // reason are checked here too.
    EXPECT_NE(summary.find(c.well), std::string::npos) << summary;
    EXPECT_NE(summary.find(it->reason), std::string::npos) << summary;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(FieldStandardization, NotWrittenReason, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A progress window that asks the pass to stop: 分析 says so and nothing is written.
class StoppingProgress : public CProcessDialog {
public:
    void SetMaxValue(int) override {}
    void SetTitle(const std::string&) override {}
    void SetPos(int) override {}
    void Uninitialize() override {}
    // True from the first call, so the pass is stopped at whichever check comes first.
    bool IsCancelled() const override { return true; }
};

// Analyse and Write are called on the same object, because the cancelled state has to carry over
// from one to the other.
TEST(FieldStandardization, AStoppedAnalysisWritesNothing)
{
    InstalledField field(MakeField({{"K", {10, 20, 30}, kLayer}, {"W", {1, 2, 3}, kLayer}}, {"L1"}));
    StandardizationRequest request;
    request.store = &field.Store();
    request.method = "histogram";
    request.resultName = "GR_S";
    request.selection.curve = "GR";
    for (const char* name : {"K", "W"})
        request.selection.wells.push_back(ChoiceWithWindow(name, std::string(name) == "K" ? kRoleKeyWell : kRoleCorrected,
                                                           "L1", LayerWindow(field.Store(), name, "L1", 0)));
    StoppingProgress stop;
    // A plain pointer to a local, so the window is declared before the run that uses it.
    request.progress = &stop;
    FieldStandardization run(request);
    EXPECT_EQ(run.Analyse().status, AnalysisStatus::Cancelled);
    // Write after a cancelled analysis doesn't start a new one: it reports NotAnalysed and gives
    // the cancellation as its message.
    const StandardizationOutcome outcome = run.Write();
    EXPECT_EQ(outcome.status, OutcomeStatus::NotAnalysed);
    EXPECT_EQ(outcome.message, MessageText(MessageId::ReasonCancelled));
    // Looks in the store itself, since the status alone would not show a curve added before the
    // stop.
    EXPECT_EQ(field.Store().GetWellLog("W")->GetColumn("GR_S"), nullptr);
}

} // namespace
