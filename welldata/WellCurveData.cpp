/*
 * Loads one well's curve samples, layer limits and position from the store into a record, and
 * brings a set of records to a common unit. Read looks up the pick and the log, scales the depths,
 * filters the samples by the kept window and may release the log. After such a release
 * RememberRead notes what was read, so that the next Read can ask WouldReadTheSame and skip the
 * work. BringToOneUnit runs on records already read and changes their values in place.
 */
#include "welldata/WellCurveData.h"

#include <algorithm>

#include "host/text/Messages.h"
#include "host/wells/CurveUnit.h"

using namespace host;

namespace CurveStandardSpace {

CWellCurveData::CWellCurveData()
{
    Reset();
}

void CWellCurveData::Reset()
{
    memo_.reset();
    LayerTop = kMissingValue;
    LayerBottom = kMissingValue;
    X = kMissingValue;
    Y = kMissingValue;
    MinValue = kMissingValue;
    // The extremes start at opposite signs of kMissingValue so that the first sample replaces both
    // through std::min and std::max; this relies on real samples lying between the two.
    MaxValue = -kMissingValue;
    Values.clear();
    Values.shrink_to_fit();
    Depths.clear();
    Depths.shrink_to_fit();
    CurveSampleCount = 0;
    ShallowestDepth = kMissingValue;
    DeepestDepth = -kMissingValue;
    SourceNames.clear();
    SourceUnit.clear();
    DepthScale = 1.0;
    ValueScale = 1.0;
    UnitProblem.clear();
}

namespace {

WELLPOSITION* FindWell(CWellDataManager* store, std::string_view wellName)
{
    CWellPosition* wells = store != nullptr ? store->GetWellPosition() : nullptr;
    return wells != nullptr ? wells->GetData(wellName) : nullptr;
}

WELLSTRATUM* FindPick(WELLPOSITION* well, std::string_view stratumName, int grade)
{
    // The grade is checked before it reaches GetStratumTable, and a null well ends here too, so
    // FindWell's result can be passed straight in.
    if (well == nullptr || grade < 0 || grade >= kStratumGradeCount)
        return nullptr;
    CWellStratum* table = well->GetStratumTable(grade);
    return table != nullptr ? table->GetDataByName(stratumName) : nullptr;
}

// Every curve the file still holds, and once no curve is left what the storage kept of
// the load; a store that keeps its logs keeps this one. Whether the whole log went.
bool LetGoWholeLog(CWellLog& log)
{
    // Null spares no curve. ReleaseAllData is reached only if the log has columns and none of them
    // still holds data.
    log.LetGoCurvesBut(nullptr);
    for (int c = 0; c < log.GetColumnCount(); ++c)
        if (log.GetColumnByIndex(c)->HasData())
            return false; // a curve changed since the load stays, and with it the log
    if (log.GetColumnCount() == 0)
        return false;
    log.ReleaseAllData();
    return true;
}

bool SameWindow(const DepthWindow& a, const DepthWindow& b)
{
    return a.Top == b.Top && a.Bottom == b.Bottom;
}

} // namespace

void BringToOneUnit(const std::vector<std::unique_ptr<CWellCurveData>>& records)
{
    // Reset empties SourceNames and Read fills it once a curve is found, so this skips unused
    // wells and failed reads but accepts a curve with no samples.
    const auto read = [](const CWellCurveData& r) { return r.Role >= 0 && !r.SourceNames.empty(); };
    const CWellCurveData* reference = nullptr;
    for (const auto& r : records)
        if (r != nullptr && read(*r) && r->Role == kRoleKeyWell) {
            reference = r.get();
            break;
        }
    for (std::size_t i = 0; reference == nullptr && i < records.size(); ++i)
        if (records[i] != nullptr && read(*records[i]))
            reference = records[i].get();
    if (reference == nullptr)
        return;
    const std::string referenceName =
        MessageText(reference->Role == kRoleKeyWell ? MessageId::UnitReferenceKeyWell : MessageId::UnitReferenceWell,
                    {reference->WellName});
    for (const auto& r : records) {
        if (r == nullptr || r.get() == reference || !read(*r))
            continue;
        const std::optional<double> factor = CurveUnitFactor(r->SourceUnit, reference->SourceUnit);
        if (!factor) {
            const bool known = IsKnownCurveUnit(r->SourceUnit) && IsKnownCurveUnit(reference->SourceUnit);
            const std::string own = r->SourceUnit.empty() ? std::string("?") : r->SourceUnit;
            const std::string theirs = reference->SourceUnit.empty() ? std::string("?") : reference->SourceUnit;
            r->UnitProblem = MessageText(known ? MessageId::ReasonUnitDiffers : MessageId::ReasonUnitUnknown,
                                         {own, referenceName, theirs});
            r->Values.clear();
            r->Depths.clear();
            r->MinValue = kMissingValue;
            r->MaxValue = -kMissingValue;
            continue;
        }
        if (*factor == 1.0)
            continue;
        // Marks the record as converted, which makes WouldReadTheSame refuse it. Without that, a
        // repeated run would scale the kept values again: with a factor of 0.1, 50 becomes 5 and
        // then 0.5.
        r->ValueScale = *factor;
        for (double& v : r->Values)
            v *= *factor;
        if (!r->Values.empty()) {
            r->MinValue *= *factor;
            r->MaxValue *= *factor;
        }
    }
}

void NoteUnusedAliases(CWellDataManager& store, const CWellLog& log, const TypeCurve& curve, std::string_view type)
{
    if (curve.Unused().empty())
        return;
    std::string unused;
    for (const std::string& name : curve.Unused())
        unused += (unused.empty() ? "" : ", ") + name;
    const ILogStorage* storage = log.GetStorage();
    store.AddWarningOnce({storage != nullptr ? storage->Describe() : log.GetWellName(), std::nullopt,
                          MessageText(MessageId::CurveAliasOverlap,
                                      {log.GetWellName(), type, curve.SourceNames(), unused})});
}

WELLSTRATUM* CWellCurveData::FindStratum(CWellDataManager* store, std::string_view wellName,
                                         std::string_view stratumName, int grade)
{
    return FindPick(FindWell(store, wellName), stratumName, grade);
}

bool CWellCurveData::WouldReadTheSame(CWellDataManager& store) const
{
    // A unit conversion changed the samples after the read: they are read afresh.
    if (!memo_ || !KeptWindow || memo_->Store != &store || ValueScale != 1.0 || !UnitProblem.empty())
        return false;
    const ReadMemo& m = *memo_;
    if (m.WellName != WellName || m.StratumName != StratumName || m.CurveName != CurveName ||
        m.StratumGrade != StratumGrade || m.WholeLog != WholeLog || !SameWindow(m.Window, *KeptWindow))
        return false;
    const CWellLog* log = store.GetWellLog(WellName);
    if (log == nullptr || log != m.Log || log->GetColumnCount() != m.ColumnCount)
        return false;
    // The remembered pointer is only compared until a column the log holds now matches it;
    // GetRevision is called after that match, so a column that is gone is not dereferenced.
    for (const auto& [column, revision] : m.Sources) {
        bool same = false;
        for (int c = 0; c < log->GetColumnCount() && !same; ++c)
            same = log->GetColumnByIndex(c) == column && column->GetRevision() == revision;
        if (!same)
            return false;
    }
    // The pick and the position are looked up again: they are cheap and may have moved.
    WELLPOSITION* well = FindWell(&store, WellName);
    const WELLSTRATUM* pick = FindPick(well, StratumName, StratumGrade);
    // A pick at 1000 with thickness 20 must still give 1000 to 1020. With no pick now, the earlier
    // read must have had none either, which a missing LayerTop shows.
    if (pick != nullptr ? (LayerTop != pick->Depth || LayerBottom != pick->Depth + pick->Thick)
                        : !IsMissingValue(LayerTop))
        return false;
    return well != nullptr && X == well->GetX(0.0) && Y == well->GetY(0.0);
}

void CWellCurveData::RememberRead(const CWellDataManager& store, const CWellLog& log, const TypeCurve& curve)
{
    // KeptWindow must be set, since it is dereferenced here; Read calls this only when the whole
    // log was let go, which implies a window.
    ReadMemo m{&store, &log, WellName, StratumName, CurveName, StratumGrade, WholeLog, *KeptWindow,
               log.GetColumnCount(), {}};
    for (const CWellLogColumn* column : curve.Sources())
        m.Sources.emplace_back(column, column->GetRevision());
    memo_ = std::move(m);
}

int CWellCurveData::Read(CWellDataManager* store)
{
    // Must come before Reset, which drops the memo and the samples that this return leaves in
    // place.
    if (store != nullptr && WouldReadTheSame(*store))
        return 1;
    Reset();
    if (store == nullptr)
        return 0;
    // The well found for the pick also gives the position: one lookup by name, not two.
    WELLPOSITION* well = FindWell(store, WellName);
    const WELLSTRATUM* pick = FindPick(well, StratumName, StratumGrade);
    // A whole-log window can do without a pick but not without the well. Past this line well is
    // non-null, which the position lookup at the end relies on.
    if (pick == nullptr && !(WholeLog && well != nullptr))
        return 0;
    if (pick != nullptr) {
        LayerTop = pick->Depth;
        LayerBottom = pick->Depth + pick->Thick;
    }

    CWellLog* log = store->GetWellLog(WellName);
    if (log == nullptr)
        return 0;
    TypeCurve curve;
    if (!curve.Find(*log, CurveName, store->GetCurveAliases()))
        return 0;
    NoteUnusedAliases(*store, *log, curve, CurveName);
    const int count = curve.Count();
    const double* values = curve.Values();
    const double* depths = curve.Depths();
    if (values == nullptr || depths == nullptr)
        return 0;
    SourceNames = curve.SourceNames();
    SourceUnit = curve.Unit();
    if (count < 1)
        return 1;

    // Depths in the project's unit: windows and picks are in it.
    const double toProject = log->GetDepthToProject();
    DepthScale = toProject;
    if (!KeptWindow) {
        Values.reserve(static_cast<std::size_t>(count));
        Depths.reserve(static_cast<std::size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        const double v = values[i];
        if (IsMissingValue(v))
            continue;
        // With a factor of 0.3048 a log depth of 1000 becomes 304.8, so the window test below
        // compares depths in one unit.
        const double depth = depths[i] * toProject;
        ++CurveSampleCount;
        MinValue = std::min(MinValue, v);
        MaxValue = std::max(MaxValue, v);
        ShallowestDepth = std::min(ShallowestDepth, depth);
        DeepestDepth = std::max(DeepestDepth, depth);
        // Tested after the statistics: for depths 10, 20 and 30 with a window of 15 to 25,
        // CurveSampleCount is 3 and the depth range 10 to 30, but only the sample at 20 is kept.
        if (KeptWindow && !(KeptWindow->Top <= depth && depth <= KeptWindow->Bottom))
            continue;
        Values.push_back(v);
        Depths.push_back(depth);
    }
    // The passes need no other curve of this log, and a record that keeps its window needs
    // none at all: a store that lets its logs go keeps no more than that.
    const bool letGo = KeptWindow && LetGoWholeLog(*log);
    // A curve joined from several sources leaves the log as it is; with just one, that column is
    // the one spared.
    if (!KeptWindow && curve.Sources().size() == 1)
        log->LetGoCurvesBut(curve.Sources().front());

    X = well->GetX(0.0);
    Y = well->GetY(0.0);
    // A log that did not go as a whole gets no memo, so the next Read goes through its curve
    // again.
    if (letGo)
        RememberRead(*store, *log, curve);
    return 1;
}

} // namespace CurveStandardSpace
