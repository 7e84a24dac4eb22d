/*
 * Drives the well calculators through calculation, analysis, range finding and writing, skipping
 * empty slots and wells with a negative role. Between passes the key wells' samples are pooled in
 * the first key well, and the reference it fills is handed to every well taking part. Calculate
 * numbers the wells before pooling, since the reference names its well by index. Frequency and
 * value ranges are folded together after the wells have finished.
 */
#include "engine/CalculatorManager.h"

#include "engine/WellPass.h"
#include "host/WorkPool.h"

using namespace host;

namespace CurveStandardSpace {

namespace {

bool HasBounds(const CWellCalculator& c)
{
    return !IsMissingValue(c.MinValue()) && !IsMissingValue(c.MaxValue());
}

} // namespace

bool CCalculatorManager::TakesPart(const CWellCalculator* calculator)
{
    return calculator != nullptr && calculator->GetRole() >= 0;
}

void CCalculatorManager::RunPass(const char* title, const std::function<void(int, CWellCalculator&)>& visit)
{
    WellPass pass;
    pass.Title = title;
    pass.Maximum = GetWellCount();
    pass.Store = store_;
    // Only wells taking part are listed, which is why the visit below can dereference its slot
    // without a null test.
    for (int i = 0; i < GetWellCount(); ++i)
        if (TakesPart(Calculators[static_cast<std::size_t>(i)].get()))
            pass.Wells.push_back(i);
    // Each pass overwrites the flag, so it speaks for the latest one only.
    cancelled_ = !RunWellPass(pass, [&](int i) { visit(i, *Calculators[static_cast<std::size_t>(i)]); });
}

// With a null pool nothing is recomputed: the first key well's present state is simply handed out
// again.
void CCalculatorManager::PoolKeyWells(void (CWellCalculator::*pool)(const KeyWellSamples&))
{
    CWellCalculator* first = nullptr;
    KeyWellSamples keys;
    for (const auto& c : Calculators) {
        if (!TakesPart(c.get()) || c->GetRole() != kRoleKeyWell)
            continue;
        if (first == nullptr)
            first = c.get();
        // The first key well's own samples are among the keys it pools.
        if (pool != nullptr)
            keys.push_back(c->PooledSamples());
    }
    // Without a key well this default reference is still handed out, replacing whatever the wells
    // took earlier.
    PooledReference reference;
    if (first != nullptr) {
        reference.ReferenceWell = first->Index();
        // Pooling comes before FillReference so that the reference can carry the pooled result.
        if (pool != nullptr)
            (first->*pool)(keys);
        first->FillReference(reference);
    }
    for (const auto& c : Calculators)
        if (TakesPart(c.get()))
            c->TakeReference(reference);
}

void CCalculatorManager::Calculate()
{
    // Indices first: the pooled step names its reference well by index.
    for (int i = 0; i < GetWellCount(); ++i)
        if (CWellCalculator* c = Calculators[static_cast<std::size_t>(i)].get(); TakesPart(c))
            c->SetIndex(i);
    RunPass("正在进行数据计算......", [](int, CWellCalculator& c) { c.Calculate(); });
    PoolKeyWells(&CWellCalculator::PoolCalculated);
    // The seeds work only while kMissingValue lies above every real percentage. Wells spanning 0
    // to 12 and 0 to 20 give 0 and 20; with no well counted, both seeds remain.
    MinFrequency = kMissingValue;
    MaxFrequency = -kMissingValue;
    for (const auto& c : Calculators) {
        // A well without data is left out of the frequency range.
        if (!TakesPart(c.get()) || !HasBounds(*c))
            continue;
        const PercentRange percentages = c->Percentages();
        if (percentages.Min < MinFrequency)
            MinFrequency = percentages.Min;
        if (percentages.Max > MaxFrequency)
            MaxFrequency = percentages.Max;
    }
}

void CCalculatorManager::Analyse()
{
    // The reference as the key wells hold it now, for the wells' analysis.
    PoolKeyWells(nullptr);
    RunPass("正在进行数据分析......", [](int, CWellCalculator& c) { c.Analyse(); });
    // Pools what the pass has just produced; during the pass the wells worked with the reference
    // handed out before it.
    PoolKeyWells(&CWellCalculator::PoolAnalysed);
}

void CCalculatorManager::CalculateRange()
{
    MinValue = kMissingValue;
    MaxValue = -kMissingValue;
    // Each task touches only its own calculator. The shared bounds are folded in by the loop
    // afterwards, so the tasks need no lock. cancelled_ is not changed here.
    ForEachOnPool(GetWellCount(), [this](int i) {
        if (CWellCalculator* c = Calculators[static_cast<std::size_t>(i)].get(); TakesPart(c))
            c->CalculateRange();
    });
    for (const auto& c : Calculators) {
        if (!TakesPart(c.get()) || !HasBounds(*c))
            continue;
        if (c->MinValue() < MinValue)
            MinValue = c->MinValue();
        if (c->MaxValue() > MaxValue)
            MaxValue = c->MaxValue();
    }
}

void CCalculatorManager::Revise()
{
    writeFailures_.clear();
    // A well the pass does not reach, stopped by the user, keeps no outcome of an earlier run.
    for (const auto& c : Calculators)
        if (c != nullptr)
            c->SetLastWrite(WriteOutcome{});
    PoolKeyWells(nullptr);
    RunPass("正在进行数据校正......", [this](int, CWellCalculator& c) { c.Revise(store_); });
    // Gathered after the pass, so failures stand in well order; outcomes other than SaveFailed are
    // not listed.
    for (int i = 0; i < GetWellCount(); ++i) {
        const CWellCalculator* c = Calculators[static_cast<std::size_t>(i)].get();
        if (TakesPart(c) && c->LastWrite().Status == WriteStatus::SaveFailed)
            writeFailures_.push_back({i, c->GetWellName(), c->LastWrite().Error});
    }
}

CWellCalculator* CCalculatorManager::Add(std::unique_ptr<CWellCalculator> calculator)
{
    // The count before the push is the new slot's index, 0 for the first well. The calculator must
    // not be null. The returned pointer survives later additions, because growth moves the owning
    // pointers and not the objects.
    calculator->SetIndex(GetWellCount());
    Calculators.push_back(std::move(calculator));
    return Calculators.back().get();
}

CWellCalculator* CCalculatorManager::GetCalculator(int index) const
{
    // With three wells, 0 to 2 are accepted while -1 and 3 give null.
    if (index < 0 || index >= GetWellCount())
        return nullptr;
    return Calculators[static_cast<std::size_t>(index)].get();
}

// Wells not taking part keep their own bound.
void CCalculatorManager::SetMinValue(double value)
{
    MinValue = value;
    for (const auto& c : Calculators)
        if (TakesPart(c.get()))
            c->SetMinValue(value);
}

void CCalculatorManager::SetMaxValue(double value)
{
    MaxValue = value;
    for (const auto& c : Calculators)
        if (TakesPart(c.get()))
            c->SetMaxValue(value);
}

void CCalculatorManager::SetResultName(const std::string& name)
{
    // Unlike the bounds, the name also reaches wells with a negative role.
    for (const auto& c : Calculators)
        if (c != nullptr)
            c->SetResultName(name);
}

} // namespace CurveStandardSpace
