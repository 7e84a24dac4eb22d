/*
 * Carries a calculator's correction from the source curve into a stored result curve.
 * ReviseThroughResultMap asks the calculator for its map and passes it to ReviseMappedCurve, which
 * finds the samples with FindSourceCurve and hands mapped copies to WriteResultCurve. That call
 * changes the log, saves it and then releases its data, so sample pointers held in a SourceCurve
 * should not be used after it.
 */
#include "engine/CurveWriter.h"

#include <vector>

#include "engine/WellCalculator.h"

using namespace host;

namespace CurveStandardSpace {

WriteOutcome WriteResultCurve(CWellLog& log, CWellDataManager& store, const std::string& resultName,
                              const double* depths, const double* values, int n, const ResultCurveLabel& label)
{
    CWellLogColumn* result = log.GetColumnToReplace(resultName);
    std::unique_ptr<CWellLogColumn> created;
    if (result == nullptr) {
        created = std::make_unique<CWellLogColumn>(&store);
        created->SetWellLog(&log);
        created->SetName(resultName);
        std::string type = store.GetCurveType(resultName);
        created->SetType(type.empty() ? resultName : std::move(type));
        result = created.get();
    }
    // The column is emptied before the new samples go in, so depths and values must not point into
    // it; ReviseMappedCurve passes vectors of its own.
    result->RemoveAll();
    result->AddValue(depths, values, n);
    result->SetUnit(label.Unit);
    result->SetDescription(label.Description);
    if (created != nullptr)
        log.AddColumn(created.release());

    WriteOutcome outcome;
    if (log.SaveDataToFile()) {
        outcome.Status = WriteStatus::Written;
        if (const ILogStorage* storage = log.GetStorage())
            outcome.Notice = storage->SaveNotice();
    } else {
        outcome.Status = WriteStatus::SaveFailed;
        outcome.Error = log.GetLastError();
    }
    // This runs after a failed save too; the notice or error was read above, before the log lets
    // its data go.
    if (store.ReleasesLogsAfterSave()) {
        log.ReleaseAllData(); // a later use reads the file
    } else {
        log.ReleaseData();
        log.LoadFromFile();
    }
    return outcome;
}

// True does not promise samples: Count may still be 0, which callers test with HasSamples. On
// false, source may be partly filled.
bool FindSourceCurve(const CWellCalculator& calculator, CWellDataManager* store, SourceCurve& source)
{
    const CWellCurveData* record = calculator.GetRecord();
    if (record == nullptr || store == nullptr)
        return false;
    source.Store = store;
    source.Log = source.Store->GetWellLog(record->WellName);
    if (source.Log == nullptr)
        return false;
    if (!source.Curve.Find(*source.Log, record->CurveName, source.Store->GetCurveAliases()))
        return false;
    NoteUnusedAliases(*source.Store, *source.Log, source.Curve, record->CurveName);
    source.Depths = source.Curve.Depths();
    source.Values = source.Curve.Values();
    source.Count = source.Curve.Count();
    source.Name = source.Curve.SourceNames();
    source.Unit = source.Curve.Unit();
    return true;
}

ResultCurveLabel LabelOf(const CWellCalculator& calculator, const SourceCurve& source)
{
    const std::string done = calculator.ResultDescription();
    return {source.Unit, done.empty() ? source.Name : source.Name + " " + done};
}

ResultValueMap ShiftMap(const CWellCalculator& calculator)
{
    const double correction = calculator.Correction();
    // A missing correction gives an empty map and so no curve, while a correction of 0 gives a
    // working map and an unchanged copy.
    if (IsMissingValue(correction))
        return {};
    return [correction](double v) { return v + correction; };
}

void ReviseThroughResultMap(CWellCalculator& calculator, CWellDataManager* store)
{
    if (const ResultValueMap map = calculator.ResultMap())
        ReviseMappedCurve(calculator, store, map);
}

} // namespace CurveStandardSpace
