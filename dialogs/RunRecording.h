#pragma once
// The run record of one standardization: while it lasts, every LAS file a save replaces is
// backed up; Finish appends what the dialog held, each well and each file to runs.jsonl.
// A store without a project folder records nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/facade/StandardFacade.h"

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
    // False with the reason when the record cannot be written (the files are written already).
    bool Finish(CKeyWellLayerDlg& dialog, const CurveStandardSpace::CStandardFacade& facade, const Outcome& outcome,
                std::string& error);

private:
    std::string method_;
    std::string project_;
    std::unique_ptr<RunBackup> backup_;
};
