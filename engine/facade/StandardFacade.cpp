/*
 * Owns the wells' records and the managers that work on them, and passes each request on to the
 * manager concerned. SetWellCount builds the whole set, so it comes before any per-well setting;
 * roles and windows follow, then ReadData, then the calculating, analysing and revising steps.
 * Depth windows and value bounds go to the histogram manager and also to a separate method manager
 * where there is one, so that both work within the same limits. ResultMap, ResultHistogram and
 * Statistics work out the result from the records in memory without writing a curve.
 */
#include "engine/facade/StandardFacade.h"

#include <algorithm>
#include <climits>

#include "charts/HistogramWellDraw.h"
#include "engine/WellPass.h"
#include "host/TextConvert.h"
#include "host/WorkPool.h"

using namespace host;

namespace CurveStandardSpace {

void CStandardFacade::ReadData()
{
    WellPass pass;
    pass.Title = "正在读取数据......";
    pass.Maximum = static_cast<int>(Records.size());
    for (std::size_t i = 0; i < Records.size(); ++i) {
        if (Records[i] == nullptr || Records[i]->Role < 0)
            continue;
        pass.Wells.push_back(static_cast<int>(i));
        const CHistogramWellCalculator* window = HistogramCalculator(static_cast<int>(i));
        // The window is copied as it stands now, so with keepOnlyWindows_ set the depths have to
        // be set before the read. Otherwise the reset drops a window left by an earlier read.
        if (keepOnlyWindows_ && window != nullptr)
            Records[i]->KeptWindow = DepthWindow{window->TopDepth(), window->BottomDepth()};
        else
            Records[i]->KeptWindow.reset();
    }
    CWellDataManager* store = Store();
    pass.Store = store;
    // A well that cannot be read simply has no samples.
    cancelled_ = !RunWellPass(pass, [this, store](int i) { Records[static_cast<std::size_t>(i)]->Read(store); });
    // Takes all records together, so it waits until the pass is over; a visit may touch only its
    // own well.
    BringToOneUnit(Records);
}

void CStandardFacade::ShareStore() const
{
    // Repeated before each step, so the managers work with the store that Store() returns at that
    // moment.
    ForEachManager([this](CCalculatorManager& m) { m.SetStore(Store()); });
}

void CStandardFacade::Calculate()
{
    ShareStore();
    if (HistogramManager) {
        HistogramManager->Calculate();
        cancelled_ = HistogramManager->WasCancelled();
    }
}

void CStandardFacade::Draw(IDeviceContext* dc, const CRect* rect)
{
    if (DrawManager && dc != nullptr && rect != nullptr)
        DrawManager->Draw(*dc, *rect);
}

void CStandardFacade::Analyse()
{
    ShareStore();
    // This may be the histogram manager itself, a separate method manager, or null, in which case
    // nothing runs and cancelled_ keeps its value.
    if (CCalculatorManager* manager = RevisingManager()) {
        manager->Analyse();
        cancelled_ = manager->WasCancelled();
    }
}

void CStandardFacade::Revise()
{
    ShareStore();
    if (CCalculatorManager* manager = RevisingManager()) {
        manager->Revise();
        cancelled_ = manager->WasCancelled();
    }
}

void CStandardFacade::CalculateRange()
{
    if (HistogramManager)
        HistogramManager->CalculateRange();
}

void CStandardFacade::SetWellCount(int n)
{
    WellCount = n < 0 ? 0 : n;
    // Torn down from user to used: the draws hold plain pointers to calculators, and the
    // calculators hold plain pointers to records, so the records go last.
    ReleaseWells();
    DrawManager.reset();
    HistogramManager.reset();
    Records.clear();

    // Has to exist before CreateManagers, which stores its address in the draw manager.
    HistogramManager = std::make_unique<CCalculatorManager>();
    CreateManagers();
    for (int i = 0; i < WellCount; ++i) {
        // Each record has its own allocation, so the pointer given to its calculator stays valid
        // while Records grows.
        Records.push_back(std::make_unique<CWellCurveData>());
        CWellCurveData& record = *Records.back();
        auto histogram = std::make_unique<CHistogramWellCalculator>();
        histogram->SetRecord(&record);
        // The manager takes ownership here, and histogram is empty afterwards; the reference to
        // the added calculator is what AddWell can still use.
        auto& added = static_cast<CHistogramWellCalculator&>(*HistogramManager->Add(std::move(histogram)));
        AddWell(i, record, added);
    }
}

void CStandardFacade::CreateManagers()
{
    DrawManager = std::make_unique<CDrawManager>();
    DrawManager->CalculatorManager = HistogramManager.get();
}

void CStandardFacade::AddWell(int, CWellCurveData&, CHistogramWellCalculator& histogram)
{
    auto draw = std::make_unique<CHistogramWellDraw>();
    draw->SetCalculator(&histogram);
    DrawManager->AddWellDraw(std::move(draw));
}

CHistogramWellCalculator* CStandardFacade::HistogramCalculator(int i) const
{
    if (!IsWell(i) || !HistogramManager)
        return nullptr;
    // The unchecked cast relies on SetWellCount putting nothing but histogram calculators into
    // this manager.
    return static_cast<CHistogramWellCalculator*>(HistogramManager->GetCalculator(i));
}

CCalculatorManager* CStandardFacade::MethodManagerIfAny() const
{
    CCalculatorManager* revising = RevisingManager();
    // Null when the histogram manager does the revising too, so that ForEachManager does not visit
    // it twice.
    return revising != HistogramManager.get() ? revising : nullptr;
}

void CStandardFacade::SetWellRole(int i, int role)
{
    if (IsWell(i))
        Records[static_cast<std::size_t>(i)]->Role = role;
}

template <class Change>
void CStandardFacade::ForEachManager(Change change) const
{
    for (CCalculatorManager* manager : {HistogramManager.get(), MethodManagerIfAny()})
        if (manager != nullptr)
            change(*manager);
}

template <class Change>
void CStandardFacade::ForEachUsedHistogram(Change change) const
{
    // Skips wells whose role is negative at the time of the call, so the roles have to be set
    // before the bin and count settings.
    for (int i = 0; i < WellCount; ++i)
        if (CHistogramWellCalculator* c = HistogramCalculator(i); c != nullptr && c->GetRole() >= 0)
            change(*c);
}

void CStandardFacade::SetTopDepth(int i, double depth)
{
    if (IsWell(i))
        ForEachManager([&](CCalculatorManager& m) {
            if (CWellCalculator* c = m.GetCalculator(i))
                c->SetTopDepth(depth);
        });
}

void CStandardFacade::SetBottomDepth(int i, double depth)
{
    if (IsWell(i))
        ForEachManager([&](CCalculatorManager& m) {
            if (CWellCalculator* c = m.GetCalculator(i))
                c->SetBottomDepth(depth);
        });
}

void CStandardFacade::SetMinValue(double value)
{
    ForEachManager([&](CCalculatorManager& m) { m.SetMinValue(value); });
}

void CStandardFacade::SetMaxValue(double value)
{
    ForEachManager([&](CCalculatorManager& m) { m.SetMaxValue(value); });
}

void CStandardFacade::SetCountMode(int mode)
{
    ForEachUsedHistogram([&](CHistogramWellCalculator& c) { c.SetCountMode(mode); });
}

void CStandardFacade::SetBinCount(int n)
{
    ForEachUsedHistogram([&](CHistogramWellCalculator& c) {
        // Count and step replace each other: setting a count clears the step, and SetBinStep
        // overwrites the count with INT_MAX.
        c.SetBinCount(n);
        c.SetStep(kMissingValue);
    });
}

void CStandardFacade::SetBinStep(double step)
{
    ForEachUsedHistogram([&](CHistogramWellCalculator& c) {
        c.SetBinCount(INT_MAX);
        c.SetStep(step);
    });
}

void CStandardFacade::SetDrawStrategy(CHistogramDrawStrategy* strategy)
{
    if (!DrawManager)
        return;
    // All histogram draws share the one strategy through a plain pointer, so it has to outlive
    // their use of it; draws of another kind are passed over.
    for (const auto& draw : DrawManager->WellDraws)
        if (auto* histogram = dynamic_cast<CHistogramWellDraw*>(draw.get()))
            histogram->Strategy = strategy;
}

void CStandardFacade::SetWellColor(int i, RgbColour colour)
{
    if (!IsWell(i) || !DrawManager)
        return;
    if (auto* histogram = dynamic_cast<CHistogramWellDraw*>(DrawManager->GetWellDraw(i)))
        histogram->Colour = colour;
}

void CStandardFacade::SetResultName(const std::string& name)
{
    if (CCalculatorManager* manager = RevisingManager())
        manager->SetResultName(name);
}

double CStandardFacade::GetMinValue() const
{
    return HistogramManager ? HistogramManager->MinValue : kMissingValue;
}

double CStandardFacade::GetMaxValue() const
{
    return HistogramManager ? HistogramManager->MaxValue : kMissingValue;
}

std::vector<WriteFailure> CStandardFacade::GetWriteFailures() const
{
    const CCalculatorManager* manager = RevisingManager();
    return manager != nullptr ? manager->GetWriteFailures() : std::vector<WriteFailure>{};
}

WriteOutcome CStandardFacade::GetWriteOutcome(int i) const
{
    const CCalculatorManager* manager = RevisingManager();
    const CWellCalculator* c = IsWell(i) && manager != nullptr ? manager->GetCalculator(i) : nullptr;
    // An index outside the table yields a default outcome, which reads as NotWritten.
    return c != nullptr ? c->LastWrite() : WriteOutcome{};
}

ResultValueMap CStandardFacade::ResultMap(int i) const
{
    const CCalculatorManager* manager = RevisingManager();
    const CWellCalculator* c = IsWell(i) && manager != nullptr ? manager->GetCalculator(i) : nullptr;
    // An unused well gets an empty map without its calculator being asked.
    return c != nullptr && c->GetRole() >= 0 ? c->ResultMap() : ResultValueMap{};
}

BinnedSamples CStandardFacade::ResultHistogram(int i) const
{
    const CHistogramWellCalculator* layout = HistogramCalculator(i);
    const ResultValueMap map = ResultMap(i);
    // The empty map must be caught here: BinMappedSamples would take it as a request to bin the
    // source values unchanged, and a well that gets no curve would show a result.
    if (layout == nullptr || !map)
        return {};
    const CWellCurveData& record = *Records[static_cast<std::size_t>(i)];
    // The shorter length counts, so a sample without both a depth and a value is not read.
    const std::size_t n = std::min(record.Values.size(), record.Depths.size());
    return BinMappedSamples(*layout, record.Depths.data(), record.Values.data(), n, map);
}

FieldQc CStandardFacade::Statistics() const
{
    std::vector<int> used;
    for (int i = 0; i < WellCount; ++i)
        if (Records[static_cast<std::size_t>(i)]->Role >= 0 && HistogramCalculator(i) != nullptr)
            used.push_back(i);
    FieldQc qc;
    // Sized before the pool starts, so each task writes to its own element and no growth moves the
    // elements meanwhile.
    qc.Wells.resize(used.size());
    // Each well's statistics sort its window: worth the pool on a large field.
    ForEachOnPool(static_cast<int>(used.size()), [&](int k) {
        const int i = used[static_cast<std::size_t>(k)];
        const CWellCurveData& record = *Records[static_cast<std::size_t>(i)];
        const CHistogramWellCalculator* window = HistogramCalculator(i);
        const std::size_t n = std::min(record.Values.size(), record.Depths.size());
        WellQc& well = qc.Wells[static_cast<std::size_t>(k)];
        well.Name = record.WellName;
        std::vector<double> before =
            WindowValues(record.Depths.data(), record.Values.data(), n, window->TopDepth(), window->BottomDepth(), {});
        // Sorted here so that StatisticsOf finds both lists in order; a map that reverses the
        // order only costs another sort there.
        std::sort(before.begin(), before.end());
        const ResultValueMap map = ResultMap(i);
        if (map) {
            // The window's results, each as WindowValues maps it; in the order of the sorted
            // window they come sorted already for every map that keeps the order.
            std::vector<double> after(before.size());
            std::transform(before.begin(), before.end(), after.begin(),
                           [&map](double v) { return RoundToSignificantDigits(map(v)); });
            well.After = StatisticsOf(std::move(after));
        }
        // The move empties before, so this has to follow the transform that reads it, and it has
        // to precede the copy of Before into After.
        well.Before = StatisticsOf(std::move(before));
        if (!map)
            well.After = well.Before;
    });
    std::vector<double> before;
    std::vector<double> after;
    for (const WellQc& well : qc.Wells) {
        before.push_back(well.Before.P50);
        after.push_back(well.After.P50);
    }
    // A well without samples in its window has a missing P50, which PopulationStdDev leaves out.
    // Medians of 80, 90 and 100 give a spread of about 8.16, and a single median gives 0.
    qc.SpreadBefore = PopulationStdDev(before);
    qc.SpreadAfter = PopulationStdDev(after);
    return qc;
}

std::vector<HistogramBin> CStandardFacade::KeyWellHistogram() const
{
    // Stops at the first key well in table order, even if its bins are empty, because that well
    // shows the pooled statistics; later key wells are not looked at.
    for (int i = 0; i < WellCount; ++i)
        if (const CHistogramWellCalculator* c = HistogramCalculator(i); c != nullptr && c->GetRole() == kRoleKeyWell)
            return c->Bins();
    return {};
}

} // namespace CurveStandardSpace
