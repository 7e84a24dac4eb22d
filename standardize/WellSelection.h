#pragma once
// Which wells a standardization uses and where: the curve type, the stratum grade, and per
// well its role, its standard layer and its depth window, as the user chose them.
#include <optional>
#include <string>
#include <vector>

#include "host/MissingValue.h"
#include "welldata/WellCurveData.h"

namespace host {
class CWellDataManager;
class CWellStratum;
struct WELLSTRATUM;
} // namespace host

namespace CurveStandardSpace {

class CStandardFacade;

struct WellChoice {
    std::string name;
    int role = kRoleUnused; // kRoleKeyWell, kRoleCorrected or kRoleUnused
    std::string stratum;    // the standard layer in this well; ignored for the whole log
    // The window in the project's depth unit; empty where no number was given.
    std::optional<double> top;
    std::optional<double> bottom;
};

struct WellSelection {
    std::string curve;
    int grade = 0;
    bool wholeLog = false; // each well's logged interval, no stratum
    std::vector<WellChoice> wells; // well i of the facade is wells[i]
};

// The well's picks in the grade, or null.
host::CWellStratum* WellPicks(host::CWellDataManager& store, const std::string& well, int grade);
// The well's pick of the stratum in the grade, or null.
host::WELLSTRATUM* FindWellStratum(host::CWellDataManager& store, const std::string& well, const std::string& stratum,
                             int grade);

// A window as the well table shows it: each depth with six significant digits, empty for none.
struct WindowText {
    std::string top;
    std::string bottom;
};
// The standard layer's window in the well: its pick's top to top plus thickness, both empty
// unless the pick has both.
WindowText LayerWindow(host::CWellDataManager& store, const std::string& well, const std::string& stratum, int grade);
// The top of the stratum in the well, or the nearest usable boundary when its own top is
// missing; kMissingValue when there is none.
double AdjustedStratumTop(host::CWellDataManager& store, const std::string& well, const std::string& stratum, int grade);
// 界限点: from the top of one stratum to the base of another (each adjusted as above; a last
// pick without thickness has no base).
WindowText RangeWindow(host::CWellDataManager& store, const std::string& well, const std::string& from,
                       const std::string& to, int grade);
// 界限点+厚度: from the top of the base stratum a thickness down (up, when negative); none
// when the well has no pick of it.
std::optional<WindowText> ThicknessWindow(host::CWellDataManager& store, const std::string& well, const std::string& base,
                                          double thickness, int grade);
// The well's logged interval in the project's depth unit; empty without a log.
WindowText LoggedWindow(host::CWellDataManager& store, const std::string& well);
// The choice of a well with the window given as the table shows it.
WellChoice ChoiceWithWindow(std::string well, int role, std::string stratum, const WindowText& window);

// Roles, names, grade, curve and depth window of every chosen well go to the facade's
// records (the first min(wells, records) of them); the samples are read by ReadData.
void ApplySelection(const WellSelection& selection, CStandardFacade& facade);

// Why a well's window cannot give a correction, in words of its data: no standard layer, no
// window, a top below the bottom, no log, no curve of the type, a window outside the log, no
// values in it, a unit. Empty when it can. The facade's record of the well, when it was read for
// this choice, tells what its samples say.
class WellReasons {
public:
    WellReasons(host::CWellDataManager& store, const WellSelection& selection, const CStandardFacade* facade);

    std::string WindowProblem(int well) const { return WindowProblemAt(well, well); }
    // The data's part of WindowProblem for a window given as numbers.
    std::string DataProblem(int well, double top, double bottom) const { return DataProblemAt(well, well, top, bottom); }
    // The same for the selection's choice judged against the facade's record of another
    // index (a selection of one row of a longer table).
    std::string WindowProblemAt(int choice, int record) const;
    std::string DataProblemAt(int choice, int record, double top, double bottom) const;
    // WindowProblem, else "没有校正量": why a well without a correction has none.
    std::string MissingCorrectionReason(int well) const;
    bool HasStandardLayer(int well) const;
    // One line per key well that cannot serve, with its reason; empty when all can.
    std::string KeyWellProblems() const;

private:
    host::CWellDataManager& store_;
    const WellSelection& selection_;
    const CStandardFacade* facade_;
};

} // namespace CurveStandardSpace
