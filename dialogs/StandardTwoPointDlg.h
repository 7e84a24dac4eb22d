#pragma once
// 曲线标准化-两点法: every corrected well's low and high percentiles over its standard layer
// are mapped onto those of the key wells pooled. 两点分析 shows the reference pair in the
// first key well's row and each corrected well's own pair; 标准化 writes the mapping the
// table shows, edited cells included, and lists the corrected wells it could not write.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/HistogramChartDlg.h"
#include "engine/facade/StandardTwoPoint.h"

inline constexpr const char* kPercentileMessage = "百分位应满足 0 ≤ 低百分位 < 高百分位 ≤ 100。";
inline constexpr const char* kNothingWrittenMessage = "没有一口井可以写入结果曲线。";

class CStandardTwoPointDlg : public CHistogramChartDlg {
public:
    explicit CStandardTwoPointDlg(IWindow* parent);

    void OnBnClickedButtonAnalyse() override;
    void OnBnClickedButtonRevise() override;
    void PreviewCorrections() override;

    CurveStandardSpace::CStandardTwoPoint& TwoPoint();

    static constexpr int kLowColumn = kResultColumn;
    static constexpr int kHighColumn = kResultColumn + 1;

protected:
    bool OnInitDialog() override;

private:
    // The percentiles typed; false, with the message shown, unless 0 <= low < high <= 100.
    bool ReadPercentiles(double& low, double& high);
    struct TableMapping {
        std::vector<int> mapped;             // the corrected wells with a usable mapping
        std::vector<std::string> notWritten; // "未写入：well（reason）" for the others
    };
    // Gives every well the mapping its row and the first key well's row show.
    TableMapping MapWellsFromTable();

    std::optional<std::pair<double, double>> analysed_; // the percentiles of the last analysis
};
