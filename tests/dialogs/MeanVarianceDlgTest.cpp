// The mean-variance dialog end to end: 均值方差分析 and 标准化.
#include "DialogFixture.h"

#include <cmath>

#include "dialogs/StandardMeanVarianceDlg.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

// The key wells pool 10, 20, 30, 40: mean 25, population variance 125.
const double kKeyMean = 25.0;
// The squared distances from 25 are 225, 25, 25 and 225. Their sum 500 is divided by all 4
// samples, not by 3, giving 125 and a deviation of about 11.18.
const double kKeyStdDev = std::sqrt(125.0);
const std::vector<double> kC1 = {1, 3, M}; // mean 2, deviation 1
const std::vector<double> kC2 = {5, 6, 7}; // mean 6, deviation sqrt(2/3)

class MeanVarianceDialog : public DialogTest {
protected:
    void SetUp() override
    {
        Install(KeyWellField({{"C1", kC1}, {"C2", kC2}}));
        dialog_ = Open<CStandardMeanVarianceDlg>();
        auto script = CDialogScript::Of(*dialog_);
        script.EditCell(kGridWell, 1, 4, "L1");
        // Row 0 is the header. Rows 1 to 3 are K1 to K3, flagged as key wells in column 2; rows 4
        // and 5 are C1 and C2, flagged for correction in column 3.
        for (int row : {1, 2, 3})
            Flag(script, row, 2);
        for (int row : {4, 5})
            Flag(script, row, 3);
    }

    // Shifts and stretches a well's samples so that its mean and deviation become those of the key
    // wells. For C1 (mean 2, deviation 1) the value 1 becomes 25 - 11.18 = 13.82 and 3 becomes
    // 36.18. Missing samples stay as they are.
    static std::vector<double> Rescaled(const std::vector<double>& values, double mean, double deviation)
    {
        std::vector<double> result = values;
        for (double& v : result)
            if (!IsMissingValue(v))
                v = kKeyMean + kKeyStdDev / deviation * (v - mean);
        return result;
    }

    void ExpectStandardized()
    {
        ExpectValuesNear(CurveValues("C1", "GR_标准化"), Rescaled(kC1, 2.0, 1.0), 1e-9);
        ExpectValuesNear(CurveValues("C2", "GR_标准化"), Rescaled(kC2, 6.0, std::sqrt(2.0 / 3.0)), 1e-9);
        // Compared exactly, without a tolerance, because the first key well's samples are copied
        // and pass through no arithmetic.
        EXPECT_EQ(CurveValues("K1", "GR_标准化"), (std::vector<double>{10, 20})) << "the first key well: a copy";
        EXPECT_TRUE(CurveValues("K2", "GR_标准化").empty());
    }

    std::unique_ptr<CStandardMeanVarianceDlg> dialog_;
};

// The pooled mean stands in the first key well's row alone. The other two key rows stay blank, and
// each corrected well shows its own mean.
TEST_F(MeanVarianceDialog, AnalyseShowsOneKeyMeanAndEveryCorrectedWellsMean)
{
    auto script = CDialogScript::Of(*dialog_);
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(0, 7), "均值");
    EXPECT_EQ(script.Text(kButtonAnalyse), "均值方差分析(&A)");
    script.Click(kButtonAnalyse);
    EXPECT_EQ(Column(script, 7), (std::vector<std::string>{"25", "", "", "2", "6"}));
}

// No analysis is clicked before the first run. Of the five wells K1, C1 and C2 are written, while
// K2 and K3 are reported with the reason.
TEST_F(MeanVarianceDialog, ReviseComputesTheStatisticsItself)
{
    auto script = CDialogScript::Of(*dialog_);
    script.Click(kButtonRevise);
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    EXPECT_EQ(toolkit_.Messages()[0].text, "3口井已写入 GR_标准化，2口井未写入\n"
                                           "未写入：K2（关键井，样点已并入第一口关键井）\n"
                                           "未写入：K3（关键井，样点已并入第一口关键井）");
    EXPECT_EQ(Column(script, 7), (std::vector<std::string>{"25", "", "", "2", "6"})) << "what is written is shown";
    ExpectStandardized();

    // After an explicit analysis, and with a 均值 cell edited, the same curves come out.
    script.Click(kButtonAnalyse);
    script.EditCell(kGridWell, 4, 7, "999");
    // The result curve exists from the first run, so this run asks before overwriting. The answer
    // has to be queued before the click that raises the question.
    toolkit_.QueueAnswer(MessageResult::Yes);
    script.Click(kButtonRevise);
    ExpectStandardized();
}

TEST_F(MeanVarianceDialog, IntervalCountIsCheckedAsInTheHistogramDialog)
{
    auto script = CDialogScript::Of(*dialog_);
    // 1001 is the first count above the upper limit of 1000. The check runs on Enter.
    script.TypeText(kComboInterval, "1001");
    script.PressEnter();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"间隔数应在2到1000之间。"});
}

} // namespace
