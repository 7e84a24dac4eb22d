#include "dialogs/StandardTwoPointDlg.h"

#include <algorithm>
#include <tuple>

#include "host/TextConvert.h"
#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

namespace {

std::string NotWrittenLine(const std::string& well, const char* reason)
{
    return std::string("未写入：") + well + "（" + reason + "）";
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

CStandardTwoPointDlg::CStandardTwoPointDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kTwoPointDialog, parent, {"低值", "高值"}, std::make_unique<CStandardTwoPoint>())
{
}

CStandardTwoPoint& CStandardTwoPointDlg::TwoPoint()
{
    return static_cast<CStandardTwoPoint&>(*Facade());
}

bool CStandardTwoPointDlg::OnInitDialog()
{
    SetDlgItemText(ResourceId::kEditLowPercent, AfxFloatToString(kDefaultLowPercentile));
    SetDlgItemText(ResourceId::kEditHighPercent, AfxFloatToString(kDefaultHighPercentile));
    return CHistogramChartDlg::OnInitDialog();
}

bool CStandardTwoPointDlg::ReadPercentiles(double& low, double& high)
{
    low = ReadNumber(GetDlgItemText(ResourceId::kEditLowPercent));
    high = ReadNumber(GetDlgItemText(ResourceId::kEditHighPercent));
    if (IsPercentilePair(low, high))
        return true;
    MessageBox(kPercentileMessage);
    return false;
}

void CStandardTwoPointDlg::OnBnClickedButtonAnalyse()
{
    double low = 0.0;
    double high = 0.0;
    if (Facade() == nullptr || !ReadPercentiles(low, high))
        return; // the table stays as it was
    CStandardTwoPoint& facade = TwoPoint();
    facade.SetPercentiles(low, high);
    if (!RefreshAndAnalyse())
        return;
    analysed_ = {low, high};
    ShowKeyWellResults([&facade](int i) { return std::vector<double>{facade.GetLow(i), facade.GetHigh(i)}; });
}

CStandardTwoPointDlg::TableMapping CStandardTwoPointDlg::MapWellsFromTable()
{
    TableMapping result;
    std::vector<std::string>& notWritten = result.notWritten;
    CStandardTwoPoint& facade = TwoPoint();
    IGridCtrl* grid = WellGrid();
    if (grid == nullptr)
        return result;
    const int wells = std::min(DataRowCount(), facade.WellCount);
    const auto role = [&](int i) { return facade.Records[static_cast<std::size_t>(i)]->Role; };
    const auto cell = [&](int i, int column) { return ReadNumber(grid->GetItemText(i + 1, column)); };

    TwoPointMapping reference;
    int firstKey = -1;
    for (int i = 0; i < wells && firstKey < 0; ++i) {
        if (role(i) == kRoleKeyWell) {
            firstKey = i;
            reference = {cell(i, kLowColumn), cell(i, kHighColumn), cell(i, kLowColumn), cell(i, kHighColumn)};
        }
    }
    for (int i = 0; i < wells; ++i) {
        TwoPointMapping mapping;
        if (i == firstKey) {
            mapping = reference;
        } else if (role(i) == kRoleCorrected) {
            mapping = {cell(i, kLowColumn), cell(i, kHighColumn), reference.ToLow, reference.ToHigh};
            const std::string& well = facade.Records[static_cast<std::size_t>(i)]->WellName;
            if (!mapping.HasReference())
                notWritten.push_back(NotWrittenLine(well, "没有参考值"));
            else if (IsMissingValue(mapping.FromLow) || IsMissingValue(mapping.FromHigh))
                notWritten.push_back(NotWrittenLine(well, "没有低值或高值"));
            else if (!mapping.IsUsable())
                notWritten.push_back(NotWrittenLine(well, "低值等于高值"));
            else
                result.mapped.push_back(i);
        }
        facade.SetMapping(i, mapping);
    }
    return result;
}

void CStandardTwoPointDlg::OnBnClickedButtonRevise()
{
    bool existing = false;
    if (Facade() == nullptr || !CheckResultName(existing))
        return;
    double low = 0.0;
    double high = 0.0;
    if (analysed_)
        std::tie(low, high) = *analysed_;
    else if (!ReadPercentiles(low, high))
        return;
    CStandardTwoPoint& facade = TwoPoint();
    facade.SetPercentiles(low, high); // what the descriptions name
    facade.SetResultName(resultName_);
    TableMapping table = MapWellsFromTable();
    std::vector<std::string>& notWritten = table.notWritten;
    if (table.mapped.empty()) {
        // A reference copy alone standardizes nothing: nothing is written or registered.
        MessageBox(std::string(kNothingWrittenMessage) + (notWritten.empty() ? "" : "\n" + Lines(notWritten)),
                   MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    facade.Revise();
    for (int i : table.mapped) {
        const std::string& well = facade.Records[static_cast<std::size_t>(i)]->WellName;
        if (facade.GetWriteOutcome(i).Status == WriteStatus::NotWritten)
            notWritten.push_back(NotWrittenLine(well, "无法生成结果曲线"));
    }
    RegisterResultName(existing, facade.GetWriteFailures());
    if (!notWritten.empty())
        MessageBox(Lines(notWritten), MessageButtons::Ok, MessageIcon::Information);
    Refresh();
}

void CStandardTwoPointDlg::PreviewCorrections()
{
    if (Facade() != nullptr)
        MapWellsFromTable();
}
