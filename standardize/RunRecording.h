#pragma once
// The run record of one standardization, written ahead: Begin puts what the run was asked
// (settings, wells) into runs.jsonl as a running run before any file is replaced; while it
// lasts every LAS file a save replaces is backed up and journalled; Finish closes the record
// with each well and each file. A store without a project folder records nothing.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/facade/StandardFacade.h"
#include "standardize/WellSelection.h"

#include <nlohmann/json.hpp>

namespace host {
class CWellDataManager;
class RunBackup;
} // namespace host

namespace CurveStandardSpace {

// What the record says of a run besides each well's outcome, as the user set it.
struct RunDescription {
    std::string curve;
    std::string grade;     // the grade's name as shown ("三级")
    std::string selection; // "layer", "range", "thickness" or "whole_log"
    std::optional<std::string> layer; // the first well's standard layer, when the choice has one
    nlohmann::ordered_json settings = nlohmann::ordered_json::object(); // every setting under its caption
    // Each well's correction as shown: the column captions, and per well the texts.
    std::vector<std::string> correctionColumns;
    std::vector<std::vector<std::string>> corrections;
};

class CRunRecording {
public:
    // method: "histogram", "meanvar", "twopoint" or "trend".
    CRunRecording(host::CWellDataManager& store, std::string method);
    ~CRunRecording();
    CRunRecording(const CRunRecording&) = delete;
    CRunRecording& operator=(const CRunRecording&) = delete;

    struct Outcome {
        std::map<int, std::string> notWrittenWhy; // well index -> why nothing was written, when it is known
        bool newType = false;                   // the result name was registered by this run
    };
    // False with the reason when the record cannot be written: nothing may be written then.
    bool Begin(const RunDescription& run, const WellSelection& wells, const std::string& resultName,
               const CStandardFacade& facade, std::string& error);
    // False with the reason when the record cannot be closed: the run's files are then put
    // back from their backups (the reason says so), and the run has changed nothing.
    bool Finish(const RunDescription& run, const WellSelection& wells, const std::string& resultName,
                const CStandardFacade& facade, const Outcome& outcome, std::string& error);
    // The run's id; empty when nothing is recorded (a store without a project folder).
    std::string RunId() const;

private:
    nlohmann::ordered_json Entry(const RunDescription& run, const WellSelection& wells, const std::string& resultName,
                                 const CStandardFacade& facade, const Outcome* outcome) const;

    host::CWellDataManager& store_;
    std::string method_;
    std::string project_;
    std::unique_ptr<host::RunBackup> backup_;
};

} // namespace CurveStandardSpace
