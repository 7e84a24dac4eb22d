// The report's rows that any front end fills from a run's setup and outcome.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "standardize/ReportSettings.h"

namespace {

using namespace CurveStandardSpace;
using Rows = std::vector<std::pair<std::string, std::string>>;

// The rows are compared as a whole, so their order and number count as well as their text.
struct LayerCase {
    std::string name;
    ReportLayerChoice choice;
    Rows rows;
};

class LayerSettings : public ::testing::TestWithParam<LayerCase> {};

// Starts from empty content, so the settings compared are exactly those this one call added.
TEST_P(LayerSettings, GiveOnlyTheRowsOfTheStyleChosen)
{
    ReportContent content;
    AddLayerSettings(content, GetParam().choice);
    EXPECT_EQ(content.settings, GetParam().rows);
}

// Several cases fill fields that their style must ignore: Range carries a layer name but gives
// only the boundary row "顶 到 底". Thickness joins its stratum and "18" into "标准层 + 18 m". Each
// depth window gets a row of its own under the same key, so two windows give two rows. A layer
// that is nullopt leaves out the layer row but keeps the style row.
INSTANTIATE_TEST_SUITE_P(
    Styles, LayerSettings,
    ::testing::Values(
        LayerCase{"Layer", {ReportLayerStyle::Layer, "", "", "", "", "标准层", {}}, {{"标准层选择方式", "分层"}, {"分层", "标准层"}}},
        LayerCase{"LayerWithoutWells", {ReportLayerStyle::Layer, "", "", "", "", std::nullopt, {}}, {{"标准层选择方式", "分层"}}},
        LayerCase{"Range",
                  {ReportLayerStyle::StratumRange, "顶", "底", "", "", "标准层", {}},
                  {{"标准层选择方式", "界限点"}, {"界限点", "顶 到 底"}}},
        LayerCase{"Thickness",
                  {ReportLayerStyle::StratumThickness, "", "", "标准层", "18", "标准层", {"W1=1600:1620"}},
                  {{"标准层选择方式", "界限点+厚度"}, {"界限点+厚度", "标准层 + 18 m"}, {"深度", "W1=1600:1620"}}},
        LayerCase{"WholeLogNamesNoLayer",
                  {ReportLayerStyle::WholeLog, "", "", "", "", "", {"W1=1600:1620", "W2=1610:1630"}},
                  {{"标准层选择方式", "全井段"}, {"深度", "W1=1600:1620"}, {"深度", "W2=1610:1630"}}}),
    [](const auto& info) { return info.param.name; });

// One content object goes through all three calls, which shows that each call replaces what the
// one before it left.
TEST(ReportOutcome, AfterAWritingNamesEveryWellItLeftAndWithoutOneWhatWouldBeLeft)
{
    ReportContent content;
    RevisionReport revision;
    revision.resultName = "GR_标准化";
    revision.attempted = true;
    revision.written = {"W2"};
    revision.skipped = {{"W3", "没有深度窗口"}};
    SetWrittenOutcome(content, revision);
    const std::string summary = RevisionSummary(revision);
    // The outcome is the summary's first line alone. Without a line break, find gives npos and
    // substr takes the whole text.
    EXPECT_EQ(content.outcome, summary.substr(0, summary.find('\n')));
    // Must stop on a wrong size, because the next lines index the first element.
    ASSERT_EQ(content.notWritten.size(), 1U);
    EXPECT_EQ(content.notWritten[0].well, "W3");
    EXPECT_EQ(content.notWritten[0].reason, "没有深度窗口");

    // An empty list has to clear W3 left by the call above, and it selects the sentence saying
    // that every used well would get a curve.
    SetUnwrittenOutcome(content, {});
    EXPECT_TRUE(content.notWritten.empty());
    EXPECT_EQ(content.outcome, "标准化未执行；按当前井表，每口所用的井都会得到结果曲线。");
    // The same call with one well left out switches to the other sentence, which announces a list
    // of wells.
    SetUnwrittenOutcome(content, {{"W3", "没有深度窗口"}});
    EXPECT_EQ(content.outcome, "标准化未执行；按当前井表，下列井不会得到结果曲线。");
}

} // namespace
