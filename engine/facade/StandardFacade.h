#pragma once
// What a standardization dialog drives: one record per table row, the histogram
// calculators (chart and value range), the method's calculators and the chart.
// Well index i is table row i + 1; an index outside the wells does nothing and a query
// for it gives kMissingValue.
#include <memory>
#include <string>
#include <vector>

#include "charts/DrawManager.h"
#include "engine/CalculatorManager.h"
#include "engine/HistogramWellCalculator.h"
#include "engine/ResultHistogram.h"
#include "engine/WellStatistics.h"
#include "welldata/WellCurveData.h"

namespace CurveStandardSpace {

class CHistogramDrawStrategy;

class CStandardFacade {
public:
    CStandardFacade() = default;
    virtual ~CStandardFacade() = default;
    CStandardFacade(const CStandardFacade&) = delete;
    CStandardFacade& operator=(const CStandardFacade&) = delete;

    // The well data store the facade reads from and writes into; without one set, the
    // process's store at the time of each step.
    void SetStore(host::CWellDataManager* store) { store_ = store; }
    host::CWellDataManager* Store() const { return store_ != nullptr ? store_ : host::CWellDataManager::Instance(); }

    // Reads the samples of every used well from the well data store: the whole curve, or
    // with KeepOnlyWindows only the samples in the well's window as it stands then.
    virtual void ReadData();
    // What a run keeps of each well between passes: only the window's samples (everything
    // a method and its statistics use), so that memory follows the windows, not the logs.
    // The wells' whole curves (a log track) are then not at hand.
    void KeepOnlyWindows(bool keep) { keepOnlyWindows_ = keep; }
    virtual void Calculate();
    // Null arguments draw nothing.
    virtual void Draw(host::IDeviceContext* dc, const host::CRect* rect);
    virtual void Analyse();
    virtual void Revise();
    virtual void CalculateRange();

    // Discards every record, calculator, drawer and result and builds n wells afresh.
    void SetWellCount(int n);
    void SetWellRole(int i, int role);
    // The well's window and the common bounds reach the histogram calculators and the
    // method's calculators alike, so the chart and the statistics see the same samples.
    void SetTopDepth(int i, double depth);
    void SetBottomDepth(int i, double depth);
    void SetMinValue(double value);
    void SetMaxValue(double value);
    // Histogram settings of the wells that take part.
    virtual void SetCountMode(int mode);
    void SetBinCount(int n);
    void SetBinStep(double step);
    // Chart settings: every well's drawing style, one well's colour.
    void SetDrawStrategy(CHistogramDrawStrategy* strategy);
    void SetWellColor(int i, host::RgbColour colour);
    void SetResultName(const std::string& name);
    double GetMinValue() const;
    double GetMaxValue() const;

    // Wells whose result curve was built by the last Revise but could not be stored.
    std::vector<WriteFailure> GetWriteFailures() const;
    // What the last Revise did for well i; NotWritten outside the wells.
    WriteOutcome GetWriteOutcome(int i) const;
    // Whether the user stopped the last ReadData, Calculate, Analyse or Revise before it
    // reached every well.
    bool WasCancelled() const { return cancelled_; }

    // Well i's histogram as its result curve will have it if Revise ran now (with the
    // corrections the method holds), binned like its chart; no bins when Revise would
    // write the well no curve.
    BinnedSamples ResultHistogram(int i) const;
    // The key wells' pooled histogram the chart shows (the first key well's); empty
    // without a key well.
    std::vector<HistogramBin> KeyWellHistogram() const;
    // The statistics of every used well's window before and after Revise as things stand.
    FieldQc Statistics() const;
    // The map Revise would write well i through now; empty for none.
    ResultValueMap ResultMap(int i) const;

    std::vector<std::unique_ptr<CWellCurveData>> Records;
    std::unique_ptr<CCalculatorManager> HistogramManager;
    std::unique_ptr<CDrawManager> DrawManager;
    int WellCount = 0;

protected:
    bool IsWell(int i) const { return i >= 0 && i < WellCount; }
    CHistogramWellCalculator* HistogramCalculator(int i) const;
    // The manager that analyses and writes: the histogram one unless a method adds its own.
    virtual CCalculatorManager* RevisingManager() const { return HistogramManager.get(); }
    // The method's own manager beside the histogram one, or null.
    CCalculatorManager* MethodManagerIfAny() const;

    // Steps of SetWellCount that a method extends: drop its own objects, create its
    // managers and drawer, then wire well i's objects.
    virtual void ReleaseWells() {}
    virtual void CreateManagers();
    virtual void AddWell(int i, CWellCurveData& record, CHistogramWellCalculator& histogram);

    // Hands the store to the managers before a step.
    void ShareStore() const;

    bool cancelled_ = false;

private:
    host::CWellDataManager* store_ = nullptr;
    bool keepOnlyWindows_ = false;
    template <class Change>
    void ForEachManager(Change change) const;
    template <class Change>
    void ForEachUsedHistogram(Change change) const;
};

} // namespace CurveStandardSpace
