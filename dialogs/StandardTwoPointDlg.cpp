/*
 * Carries typed percentiles through analysis into the well table, then turns the table's pairs
 * into curve corrections. Analysis gives the percentiles to the facade and fills two neighbouring
 * columns. From then on those columns are the source: writing and preview both go through Steps,
 * whose rules read them at the moment they are called. The percentiles of the last completed
 * analysis are kept apart from the edit boxes, which may have changed since.
 */
#include "dialogs/StandardTwoPointDlg.h"

#include <tuple>

#include "dialogs/RunPlan.h"
#include "host/text/Messages.h"
#include "host/TextConvert.h"
#include "resources/ResourceIds.h"
#include "standardize/FieldStandardization.h"

using namespace host;

using namespace CurveStandardSpace;

CStandardTwoPointDlg::CStandardTwoPointDlg(IWindow* parent)
    : CHistogramChartDlg(ResourceId::kTwoPointDialog, parent, AnalysisValueHeadings("twopoint"), std::make_unique<CStandardTwoPoint>())
{
}

CStandardTwoPoint& CStandardTwoPointDlg::TwoPoint()
{
    // The cast is unchecked and holds because the constructor hands the base a CStandardTwoPoint.
    // Facade() is dereferenced here, so callers test it for null first.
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
    // Both outputs are overwritten even when the pair is refused, so a caller must not use them
    // after false.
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
    // Set only after a pass that ran to its end. After an analysis at 5 and 95, typing 10 and 90
    // leaves this at 5 and 95, matching the numbers in the table.
    analysed_ = {low, high};
    ShowKeyWellResults([&facade](int i) { return std::vector<double>{facade.GetLow(i), facade.GetHigh(i)}; });
    RememberAnalysis(kLowColumn);
}

std::string CStandardTwoPointDlg::MethodSettings()
{
    // The separator keeps neighbouring texts apart: without it "1" and "23" would join to the same
    // string as "12" and "3".
    return CHistogramChartDlg::MethodSettings() + '\x1f' + GetDlgItemText(ResourceId::kEditLowPercent) + '\x1f' +
           GetDlgItemText(ResourceId::kEditHighPercent);
}

CStandardTwoPointDlg::TableReference CStandardTwoPointDlg::ReferenceFromTable()
{
    // Stays at row -1 with both values missing when there is no grid or no key well.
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

CKeyWellLayerDlg::RevisionSteps CStandardTwoPointDlg::Steps(std::optional<std::pair<double, double>> typed)
{
    RevisionSteps steps;
    steps.resultColumn = kLowColumn;
    steps.method = "twopoint";
    steps.correctionColumns = ResultColumns();
    steps.reanalyse = [this] { OnBnClickedButtonAnalyse(); };
    // typed is captured by value because the rules are built after Steps has returned. The columns
    // are read inside the call, so a renewed analysis is picked up.
    steps.rules = [this, typed](const WellSelection& selection, const WellReasons& reasons) {
        auto rules = std::make_unique<TwoPointCorrections>(TwoPoint(), selection, reasons, ColumnNumbers(kLowColumn),
                                                           ColumnNumbers(kHighColumn));
        if (typed) {
            // Percentiles of a completed analysis win over the typed ones, and analysed_ is looked
            // up when the rules are built, so a renewed analysis counts here too.
            const auto [low, high] = analysed_ ? *analysed_ : *typed;
            rules->DescribeWith(low, high);
        }
        return rules;
    };
    return steps;
}

// Dereferences the grid untested, so the caller checks it first. Equal values pass and a missing
// value is skipped: 80 over 60 is listed, 60 over 60 is not.
bool CStandardTwoPointDlg::ReportReversedPairs()
{
    IGridCtrl& grid = *WellGrid();
    const int referenceRow = ReferenceFromTable().row;
    std::string wells;
    for (int row = 1; row <= DataRowCount(); ++row) {
        // Further key wells are passed over; of the key wells only the first one's row serves as
        // reference.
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
    // One reversed row stops the whole run before anything is written.
    if (ReportReversedPairs())
        return;
    double low = 0.0;
    double high = 0.0;
    // Once an analysis exists the edit boxes are not read and low and high stay 0; Steps then
    // ignores the pair passed to it.
    if (!analysed_ && !ReadPercentiles(low, high))
        return;
    // The pairs are read once 分析 (if asked for again) has run: the table is what is written.
    Standardize(TwoPoint(), Steps(std::make_pair(low, high)));
    Refresh();
}

void CStandardTwoPointDlg::AddPlanOptions(CRunPlan& plan)
{
    CHistogramChartDlg::AddPlanOptions(plan);
    plan.Text("low", GetDlgItemText(ResourceId::kEditLowPercent));
    plan.Text("high", GetDlgItemText(ResourceId::kEditHighPercent));
}

// Passing no percentiles means the edit boxes are never checked here, so a half-typed number
// raises no message during a preview.
void CStandardTwoPointDlg::PreviewCorrections()
{
    // The mappings 标准化 hands over: the same rows skipped, the same pairs.
    if (Facade() != nullptr && WellGrid() != nullptr)
        ApplyUsableCorrections(Steps(std::nullopt));
}
