#include "dialogs/StandardTwoPointDlg.h"

#include <tuple>

#include "dialogs/RunPlan.h"
#include "host/text/Messages.h"
#include "host/TextConvert.h"
#include "resources/ResourceIds.h"

using namespace CurveStandardSpace;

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
    if (facade.WasCancelled())
        return; // a stopped pass leaves the columns empty
    analysed_ = {low, high};
    ShowKeyWellResults([&facade](int i) { return std::vector<double>{facade.GetLow(i), facade.GetHigh(i)}; });
    RememberAnalysis(kLowColumn);
}

std::string CStandardTwoPointDlg::MethodSettings()
{
    return CHistogramChartDlg::MethodSettings() + '\x1f' + GetDlgItemText(ResourceId::kEditLowPercent) + '\x1f' +
           GetDlgItemText(ResourceId::kEditHighPercent);
}

CStandardTwoPointDlg::TableReference CStandardTwoPointDlg::ReferenceFromTable()
{
    TableReference reference;
    IGridCtrl* grid = WellGrid();
    for (int row = 1; grid != nullptr && row <= DataRowCount(); ++row) {
        if (RowRole(row) == kRoleKeyWell) {
            reference = {row, ReadNumber(grid->GetItemText(row, kLowColumn)),
                         ReadNumber(grid->GetItemText(row, kHighColumn))};
            break;
        }
    }
    return reference;
}

TwoPointMapping CStandardTwoPointDlg::MappingOfRow(int row, const TableReference& reference)
{
    if (row == reference.row)
        return {reference.low, reference.high, reference.low, reference.high};
    if (RowRole(row) != kRoleCorrected)
        return {};
    IGridCtrl& grid = *WellGrid();
    return {ReadNumber(grid.GetItemText(row, kLowColumn)), ReadNumber(grid.GetItemText(row, kHighColumn)),
            reference.low, reference.high};
}

std::string CStandardTwoPointDlg::WhyNotWritten(int row, const TableReference& reference)
{
    if (RowRole(row) == kRoleKeyWell && row != reference.row)
        return MessageText(MessageId::ReasonPooledKeyWell);
    const auto pairProblem = [&] {
        const std::string problem = WindowProblem(row);
        return problem.empty() ? MessageText(MessageId::ReasonNoPair) : problem;
    };
    const TwoPointMapping mapping = MappingOfRow(row, reference);
    if (row == reference.row)
        return mapping.HasReference() ? std::string() : pairProblem();
    if (!mapping.HasReference())
        return MessageText(MessageId::ReasonNoReference);
    if (IsMissingValue(mapping.FromLow) || IsMissingValue(mapping.FromHigh))
        return pairProblem();
    return mapping.IsUsable() ? std::string() : MessageText(MessageId::ReasonLowEqualsHigh);
}

bool CStandardTwoPointDlg::ReportReversedPairs()
{
    IGridCtrl& grid = *WellGrid();
    const int referenceRow = ReferenceFromTable().row;
    std::string wells;
    for (int row = 1; row <= DataRowCount(); ++row) {
        if (row != referenceRow && RowRole(row) != kRoleCorrected)
            continue;
        const double low = ReadNumber(grid.GetItemText(row, kLowColumn));
        const double high = ReadNumber(grid.GetItemText(row, kHighColumn));
        if (!IsMissingValue(low) && !IsMissingValue(high) && low > high)
            wells += "\n" + grid.GetItemText(row, 0) + "：" + grid.GetItemText(row, kLowColumn) + " > " +
                     grid.GetItemText(row, kHighColumn);
    }
    if (wells.empty())
        return false;
    MessageBox(kReversedPairMessage + wells, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

void CStandardTwoPointDlg::OnBnClickedButtonRevise()
{
    if (Facade() == nullptr || WellGrid() == nullptr)
        return;
    if (ReportReversedPairs())
        return;
    double low = 0.0;
    double high = 0.0;
    if (!analysed_ && !ReadPercentiles(low, high))
        return;
    CStandardTwoPoint& facade = TwoPoint();
    // Read once 分析 (if asked for again) has run: the table is what is written.
    std::optional<TableReference> reference;
    const auto shownReference = [&]() -> const TableReference& {
        if (!reference)
            reference = ReferenceFromTable();
        return *reference;
    };
    RevisionSteps steps;
    steps.resultColumn = kLowColumn;
    steps.method = "twopoint";
    steps.correctionColumns = ResultColumns();
    steps.reanalyse = [this] { OnBnClickedButtonAnalyse(); };
    steps.usable = [&](int row) { return WhyNotWritten(row, shownReference()); };
    steps.apply = [&](const std::vector<bool>& skipped) {
        if (analysed_)
            std::tie(low, high) = *analysed_;
        facade.SetPercentiles(low, high); // what the descriptions name
        for (int i = 0; i < static_cast<int>(skipped.size()); ++i)
            facade.SetMapping(i, skipped[static_cast<std::size_t>(i)] ? TwoPointMapping{}
                                                                      : MappingOfRow(i + 1, shownReference()));
    };
    Standardize(facade, steps);
    Refresh();
}

void CStandardTwoPointDlg::AddPlanOptions(CRunPlan& plan)
{
    CHistogramChartDlg::AddPlanOptions(plan);
    plan.Text("low", GetDlgItemText(ResourceId::kEditLowPercent));
    plan.Text("high", GetDlgItemText(ResourceId::kEditHighPercent));
}

void CStandardTwoPointDlg::PreviewCorrections()
{
    if (Facade() == nullptr || WellGrid() == nullptr)
        return;
    // The mappings 标准化 hands over: the same rows skipped, the same pairs.
    const TableReference reference = ReferenceFromTable();
    RevisionSteps steps;
    steps.usable = [&](int row) { return WhyNotWritten(row, reference); };
    steps.apply = [&](const std::vector<bool>& skipped) {
        for (int i = 0; i < static_cast<int>(skipped.size()); ++i)
            TwoPoint().SetMapping(i, skipped[static_cast<std::size_t>(i)] ? TwoPointMapping{}
                                                                           : MappingOfRow(i + 1, reference));
    };
    ApplyUsableCorrections(TwoPoint(), steps);
}
