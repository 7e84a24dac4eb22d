/*
 * Gathers what is drawn for one well from the facade's record, its result map, its histogram
 * window and the picks handed in, leaving a part that is not there at the track's default.
 */
#include "standardize/WellLogTrack.h"

#include "host/TextCompare.h"
#include "host/TextConvert.h"
#include "host/wells/WellData.h"

using namespace host;

using namespace CurveStandardSpace;

LogTrack WellLogTrack(const CStandardFacade& facade, int well, const CWellStratum* picks)
{
    LogTrack track;
    // The index is held against both WellCount and Records, since the record is read by it next.
    if (well < 0 || well >= facade.WellCount || static_cast<std::size_t>(well) >= facade.Records.size())
        return track;
    const CWellCurveData& record = *facade.Records[static_cast<std::size_t>(well)];
    track.Title = record.WellName;
    // A curve read under another mnemonic says which.
    if (!record.SourceNames.empty() && !EqualsIgnoreCase(record.SourceNames, record.CurveName))
        track.Title += " · " + record.CurveName + "←" + record.SourceNames;
    track.Depths = record.Depths;
    track.Source = record.Values;
    // Result gets one value per sample, in step with Depths and Source; without a map it stays
    // empty.
    if (const ResultValueMap map = facade.ResultMap(well)) {
        track.Result.reserve(record.Values.size());
        for (double v : record.Values)
            track.Result.push_back(map(v));
    }
    if (const auto* window = facade.HistogramManager ? facade.HistogramManager->GetCalculator(well) : nullptr) {
        track.WindowTop = window->TopDepth();
        track.WindowBottom = window->BottomDepth();
    }
    // Null picks end the loop before it starts, and a pick without a depth has no place on the
    // track.
    for (int k = 0; picks != nullptr && k < picks->GetCount(); ++k)
        if (const WELLSTRATUM* pick = picks->GetDataByIndex(k); pick != nullptr && !IsMissingDepth(pick->Depth))
            track.Picks.push_back({pick->Name, pick->Depth});
    return track;
}
