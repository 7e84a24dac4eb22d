#pragma once
// What a save of a LAS log did: the way it wrote the file, or what stopped it.
#include <optional>
#include <string>

namespace host {

// How the new text was made of the file that was there.
enum class LasSavePath {
    NewFile,  // there was no file: written from the log alone
    Append,   // the log only added curves: the rows were extended in one pass
    Edit,     // the file's text with the log's changes, every other token kept
    Rewrite,  // the rows no longer fit: written anew, the file's sections kept
    TextEdit, // a caller's edit of the file's text (a curve removed or renamed)
};

// What stopped a save. The file on disk is as it was whatever failed.
enum class LasSaveFailure {
    FileChanged,         // another program replaced or changed the file since it was read here
    NoFileYet,           // an edit of a log never saved: there is no file to edit
    FileUnreadable,      // the file as it is now cannot be read as LAS
    TextRefused,         // the writer or the edit cannot write the log (a name, a row)
    RowsWiderThanCurves, // a rewrite would lose the values the file's rows hold beyond its curves
    NotUtf8,             // the new text is not valid UTF-8
    FolderNotCreated,    // a new file's folder could not be made
    LinkOutsideProject,  // the file is a link to a place outside the project
    ReplaceFailed,       // writing the new bytes or keeping the old ones failed
};

struct LasSaveError {
    LasSaveFailure what;
    std::string message; // for the user: names the file and the reason
};

struct LasSaveResult {
    std::optional<LasSavePath> path; // set once the way was chosen, also when a later step failed
    std::optional<LasSaveError> error;

    bool Ok() const { return !error; }
};

} // namespace host
