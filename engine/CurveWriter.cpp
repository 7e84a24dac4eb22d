#include "engine/CurveWriter.h"

#include <vector>

#include "engine/WellCalculator.h"

namespace CurveStandardSpace {

WriteOutcome WriteResultCurve(CWellLog& log, CWellDataManager& store, const std::string& resultName,
                              const double* depths, const double* values, int n,
                              const std::string& description)
{
    CWellLogColumn* result = log.GetColumn(resultName);
    std::unique_ptr<CWellLogColumn> created;
    if (result == nullptr) {
        created = std::make_unique<CWellLogColumn>(&store);
        created->SetWellLog(&log);
        created->SetName(resultName);
        std::string type = store.GetCurveType(resultName);
        created->SetType(type.empty() ? resultName : std::move(type));
        result = created.get();
    }
    if (!description.empty())
        result->SetDescription(description);
    result->RemoveAll();
    result->AddValue(depths, values, n);
    if (created != nullptr)
        log.AddColumn(created.release());

    WriteOutcome outcome;
    if (log.SaveDataToFile()) {
        outcome.Status = WriteStatus::Written;
    } else {
        outcome.Status = WriteStatus::SaveFailed;
        outcome.Error = log.GetLastError();
    }
    log.ReleaseData();
    log.LoadFromFile();
    return outcome;
}

bool FindSourceCurve(const CWellCalculator& calculator, SourceCurve& source)
{
    const CWellCurveData* record = calculator.GetRecord();
    if (record == nullptr)
        return false;
    source.Store = CWellDataManager::Instance();
    if (source.Store == nullptr)
        return false;
    source.Log = source.Store->GetWellLog(record->WellName);
    if (source.Log == nullptr)
        return false;
    const CWellLogColumn* curve = source.Log->GetColumn(record->CurveName);
    if (curve == nullptr)
        return false;
    source.Depths = curve->GetDepthBuf();
    source.Values = curve->GetDataBuf();
    source.Count = curve->GetCount();
    return true;
}

void ReviseShiftedCurve(CWellCalculator& calculator)
{
    const double correction = calculator.Correction;
    if (IsMissingValue(correction))
        return;
    ReviseMappedCurve(calculator, [correction](double v) { return v + correction; });
}

} // namespace CurveStandardSpace
