#pragma once
// 曲线标准化-两点法: every corrected well's low and high percentiles over its standard layer
// are mapped onto those of the key wells pooled. 两点分析 shows the reference pair in the
// first key well's row and each corrected well's own pair; 标准化 writes the mapping the
// table shows, edited cells included, by the rules every dialog shares.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/HistogramChartDlg.h"
#include "engine/facade/StandardTwoPoint.h"


// Followed by one line per well: "W：低值 > 高值".
inline constexpr const char* kReversedPairMessage = "以下井的低值大于高值，标准化会把曲线倒过来，未写入：";

class CStandardTwoPointDlg : public CHistogramChartDlg {
public:
    explicit CStandardTwoPointDlg(host::IWindow* parent);

    void OnBnClickedButtonAnalyse() override;
    void OnBnClickedButtonRevise() override;
    void PreviewCorrections() override;

    CurveStandardSpace::CStandardTwoPoint& TwoPoint();

    static constexpr int kLowColumn = kResultColumn;
    static constexpr int kHighColumn = kResultColumn + 1;

protected:
    bool OnInitDialog() override;

    std::string MethodSettings() override;
    void AddPlanOptions(CRunPlan& plan) override;

private:
    // The percentiles typed; false, with the message shown, unless 0 <= low < high <= 100.
    bool ReadPercentiles(double& low, double& high);
    // The pair the table shows in the first key well's row, and that row (-1 without one).
    struct TableReference {
        int row = -1;
        double low = host::kMissingValue;
        double high = host::kMissingValue;
    };
    TableReference ReferenceFromTable();
    // The rules over the pairs the table shows. With typed percentiles the written curves'
    // descriptions name those of the analysis the table shows, else the typed ones.
    RevisionSteps Steps(std::optional<std::pair<double, double>> typed);
    // Names the used rows whose pair is typed upside down (低值 above 高值), the
    // reference's included; false without one.
    bool ReportReversedPairs();

    std::optional<std::pair<double, double>> analysed_; // the percentiles of the last analysis
};
