#pragma once
// One well's log track as the dialogs and the report draw it.
#include "charts/LogTrackDraw.h"
#include "engine/facade/StandardFacade.h"

namespace host {
class CWellStratum;
} // namespace host

// Well i's track: its samples, the result through the map the facade would write it with
// (none for a well that gets no curve), its window, and the picks given.
CurveStandardSpace::LogTrack WellLogTrack(const CurveStandardSpace::CStandardFacade& facade, int well,
                                          const host::CWellStratum* picks);

// The size of each corrected well's track in the report.
inline constexpr int kReportTrackWidth = 160;
inline constexpr int kReportTrackHeight = 320;
