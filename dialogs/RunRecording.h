#pragma once
// The run record of one standardization, written ahead: Begin puts what the dialog holds
// (settings, wells) into runs.jsonl as a running run before any file is replaced; while it
// lasts every LAS file a save replaces is backed up and journalled; Finish closes the record
// with each well and each file. A store without a project folder records nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/facade/StandardFacade.h"

#include <nlohmann/json.hpp>

class CKeyWellLayerDlg;
class RunBackup;

class CRunRecording {
public:
    // method: "histogram", "meanvar", "twopoint" or "trend".
    explicit CRunRecording(std::string method);
    ~CRunRecording();
    CRunRecording(const CRunRecording&) = delete;
    CRunRecording& operator=(const CRunRecording&) = delete;

    struct Outcome {
        std::vector<int> correctionColumns;     // the well table's columns of each well's correction
        std::map<int, std::string> notWrittenWhy; // well index -> why nothing was written, when the dialog knows
        bool newType = false;                   // the result name was registered by this run
    };
    // False with the reason when the record cannot be written: nothing may be written then.
    bool Begin(CKeyWellLayerDlg& dialog, const CurveStandardSpace::CStandardFacade& facade, std::string& error);
    // False with the reason when the record cannot be closed: the run's files are then put
    // back from their backups (the reason says so), and the run has changed nothing.
    bool Finish(CKeyWellLayerDlg& dialog, const CurveStandardSpace::CStandardFacade& facade, const Outcome& outcome,
                std::string& error);

private:
    nlohmann::ordered_json Entry(CKeyWellLayerDlg& dialog, const CurveStandardSpace::CStandardFacade& facade,
                                 const Outcome* outcome) const;

    std::string method_;
    std::string project_;
    std::unique_ptr<RunBackup> backup_;
};
