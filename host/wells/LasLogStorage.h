#pragma once
// A well log kept in a LAS file of the project folder: the header is read when the
// project opens, the data on first use, and saving rewrites the file atomically in
// the encoding it came in.
#include "host/wells/LasFileSnapshot.h"
#include "host/wells/LasParser.h"
#include "host/wells/LasSaveResult.h"
#include "host/wells/LasWriter.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct LasFileHeader {
    bool ok = false;
    std::string text; // decoded UTF-8
    TextEncoding encoding = TextEncoding::Utf8;
    LasHeader header;
    std::string error; // "<file>: <reason>"
};

// Reads, decodes and scans a whole LAS file; warnings name the file as displayName.
LasFileHeader ReadLasFile(const std::filesystem::path& file, const std::string& displayName,
                          std::vector<ProjectWarning>& warnings);

// The same for the header alone, reading no more of the file than the header takes
// (text then ends after the first data line). The encoding is judged on those bytes;
// the data are decoded, and the encoding settled, when the whole file is read.
LasFileHeader ReadLasFileHeader(const std::filesystem::path& file, const std::string& displayName,
                                std::vector<ProjectWarning>& warnings);

class LasLogStorage : public ILogStorage {
public:
    // displayName names the file in warnings ("logs/W1.las"). A new log has no file
    // until it is first saved.
    LasLogStorage(std::filesystem::path file, std::string displayName, TextEncoding encoding, bool isNew);

    bool Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string& error) override;
    bool LoadCurve(CWellLog& log, std::string_view curve, std::vector<ProjectWarning>& warnings,
                   std::string& error) override;
    bool Save(const CWellLog& log, std::string& error) override;
    // Save, saying which way the file was written or what stopped it. A save checks the
    // file is the one read, chooses the way (new file, append, edit, rewrite), encodes the
    // text and replaces the file.
    LasSaveResult SaveLog(const CWellLog& log);
    // Rewrites the file through `edit`, given the file as it is now (which must be the one
    // read) and giving its new text; written as Save writes, the journal told. The log's
    // curves in memory are then stale: release and reload it.
    // The log need not be loaded: the file must be the one its header or its load was read
    // from. An edit of the header alone is given no rows; an edit of the rows is given where
    // each value is (its numbers are read only where the spans cannot be told without them).
    // spansOf, with TokenSpans, tells the columns whose spans the edit reads (per curve, the
    // index first); without it every column's are found.
    enum class EditReads { Header, TokenSpans };
    using TextEdit = std::function<bool(const LasSource& source, std::string& text, std::string& error)>;
    using SpansOf = std::function<std::vector<bool>(const LasHeader& header)>;
    bool EditFile(const CWellLog& log, const TextEdit& edit, std::string& error,
                  EditReads reads = EditReads::TokenSpans, const SpansOf& spansOf = {});
    LasSaveResult EditText(const CWellLog& log, const TextEdit& edit, EditReads reads = EditReads::TokenSpans,
                           const SpansOf& spansOf = {});
    std::string Describe() const override { return displayName_; }

    const std::filesystem::path& File() const { return file_; }
    // Another program replaced or changed the file since it was read or written here.
    bool ChangedOnDisk() const;
    TextEncoding Encoding() const { return encoding_; }

    // What the last successful save did beyond writing the curves (a change of encoding),
    // for the user; empty when nothing.
    std::string SaveNotice() const override { return lastSaveNote_; }
    // What the storage kept of the load goes too: a log released reloads before its next save.
    void ReleaseKept() override { snapshot_.Release(); }

private:
    // The file as it is when a save starts, read with where every ~A value was.
    struct OriginalFile {
        LasFileHeader file;
        LasData data;
        LasTokenSpans spans;
        bool spansFound = true; // false: the rows were not scanned (their numbers came from the log)
        const std::vector<std::uint32_t>* plainRowEnds = nullptr; // the load's, when the text is the loaded one
        bool numbersAreTheLogs = false; // data holds the depths alone: the numbers are the log's
        bool cleanRows = false; // its ~A read without a warning
    };
    // A save on its way: the file it starts from and the text made of the log.
    struct SaveDraft;

    // The steps of a save, each giving what failed or nothing.
    std::optional<LasSaveError> VerifyIdentity(const std::optional<FileIdentity>& expected, bool needFile) const;
    std::optional<LasSaveError> ReadForSave(const CWellLog& log, SaveDraft& draft, bool copyNumbers) const;
    std::optional<LasSaveError> Compose(const CWellLog& log, SaveDraft& draft) const;
    std::optional<LasSaveError> EncodeAndReplace(const CWellLog& log, SaveDraft& draft) const;
    void RecordSaved(SaveDraft& draft);

    std::optional<LasSaveError> ReadOriginal(OriginalFile& original, bool rows = true) const;
    // Where every value of the rows is, for an original whose numbers came from the log
    // (read afresh when the rows need the whole parse to tell).
    std::optional<LasSaveError> FindSpans(OriginalFile& original) const;
    // ReadOriginal without reading the numbers again, taking them from the log's columns
    // that still hold what the last load gave; the rows' spans are left to FindSpans.
    // NeedsParse when a curve of the file changed since or its rows read with a warning
    // (ReadOriginal then reads it); Failed, with the error, where ReadOriginal would fail.
    enum class ReadOutcome { Read, Failed, NeedsParse };
    ReadOutcome ReadOriginalFromLog(const CWellLog& log, OriginalFile& original, bool copyNumbers,
                                    std::optional<LasSaveError>& error) const;
    // Load, keeping the samples of every curve (no curve) or of the curves of that name.
    bool LoadKeeping(CWellLog& log, std::optional<std::string_view> curve, std::vector<ProjectWarning>& warnings,
                     std::string& error);
    LoadedRows RowsOfLoad(const CWellLog& log, bool clean) const;
    // Writes bytes over the file atomically, with the store's journal told before and after;
    // current is the file's bytes as just read, when the save has them.
    std::optional<LasSaveError> ReplaceFile(const CWellLog& log, std::string_view bytes,
                                            const std::string* current) const;
    // What a read of the text just written gives. echo, when exact, gives the new curves as
    // the reader makes them of the text, and original.data the others; otherwise the text
    // is read again.
    std::unique_ptr<WrittenCurves> ReadBackWritten(const std::string& text, std::string bytes, TextEncoding encoding,
                                                   OriginalFile& original, LasEditEcho* echo) const;

    std::filesystem::path file_;
    std::string displayName_;
    TextEncoding encoding_;
    bool isNew_;
    LasFileSnapshot snapshot_;
    std::string lastSaveNote_;
};

} // namespace host
