#pragma once
// A well log kept in a LAS file of the project folder: the header is read when the
// project opens, the data on first use, and saving rewrites the file atomically in
// the encoding it came in.
#include "host/wells/LasParser.h"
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

// What stat says of a file; a file rewritten or replaced differs in one of them.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    std::timespec modified{};

    bool operator==(const FileIdentity& other) const;
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

class LasLogStorage : public ILogStorage {
public:
    // displayName names the file in warnings ("logs/W1.las"). A new log has no file
    // until it is first saved.
    LasLogStorage(std::filesystem::path file, std::string displayName, TextEncoding encoding, bool isNew);

    bool Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string& error) override;
    bool Save(const CWellLog& log, std::string& error) override;
    // Rewrites the file through `edit`, given the file as it is now (which must be the one
    // read) and giving its new text; written as Save writes, the journal told. The log's
    // curves in memory are then stale: release and reload it.
    // The log need not be loaded: the file must be the one its header or its load was read
    // from. An edit of the header alone is given no rows; an edit of the rows is given where
    // each value is (its numbers are read only where the spans cannot be told without them).
    enum class EditReads { Header, TokenSpans };
    using TextEdit = std::function<bool(const LasSource& source, std::string& text, std::string& error)>;
    bool EditFile(const CWellLog& log, const TextEdit& edit, std::string& error,
                  EditReads reads = EditReads::TokenSpans);
    std::string Describe() const override { return displayName_; }

    const std::filesystem::path& File() const { return file_; }
    // Another program replaced or changed the file since it was read or written here.
    bool ChangedOnDisk() const;
    TextEncoding Encoding() const { return encoding_; }

    // What the last successful save did beyond writing the curves (a change of encoding),
    // for the user; empty when nothing.
    std::string SaveNotice() const override { return lastSaveNote_; }
    // The load's row ends go too: a log released reloads before its next save.
    void ReleaseKept() override
    {
        saved_.reset();
        loaded_ = {};
    }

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
    // What the last load learned of the file's rows, so a save need not read its numbers
    // again: whether they read without a warning, and per curve of the file (the index
    // first, unused) the revision its column got.
    struct LoadedRows {
        bool clean = false;
        std::vector<std::uint64_t> revisions;
        std::vector<std::uint32_t> plainRowEnds; // ParseLasData's, for a one-pass save
    };
    // The curves as a read of the file just written gives them, while the file is that one.
    struct SavedCurves {
        FileIdentity identity;
        TextEncoding encoding = TextEncoding::Utf8;
        std::vector<LasCurve> curves;
        std::shared_ptr<const std::vector<double>> depths;
        std::vector<std::vector<double>> values;
        std::vector<ProjectWarning> warnings;
        bool cleanRows = false;
    };

    bool ReadOriginal(OriginalFile& original, std::string& error, bool rows = true) const;
    // The file as last read here: loaded or written, else the one whose header the project read.
    const std::optional<FileIdentity>& KnownIdentity() const { return readIdentity_ ? readIdentity_ : headerIdentity_; }
    bool FindSpans(OriginalFile& original, std::string& error) const;
    // ReadOriginal without reading the numbers again, taking them from the log's columns
    // that still hold what the last load gave; the rows' spans are left to FindSpans.
    // NeedsParse when a curve of the file changed since or its rows read with a warning
    // (ReadOriginal then reads it); Failed, with the error, where ReadOriginal would fail.
    enum class ReadOutcome { Read, Failed, NeedsParse };
    ReadOutcome ReadOriginalFromLog(const CWellLog& log, OriginalFile& original, bool copyNumbers,
                                    std::string& error) const;
    void RememberLoaded(const CWellLog& log, bool clean);
    // Writes bytes over the file atomically, with the store's journal told before and after;
    // current is the file's bytes as just read, when the save has them.
    bool ReplaceFile(const CWellLog& log, std::string_view bytes, const std::string* current,
                     std::string& error) const;
    // echo, when exact, gives the new curves as the reader makes them of the text, and
    // original.data the others; otherwise the text is read again.
    void RememberWritten(const std::string& text, std::string bytes, TextEncoding encoding, OriginalFile& original,
                         LasEditEcho* echo);

    std::filesystem::path file_;
    std::string displayName_;
    TextEncoding encoding_;
    bool isNew_;
    // The file as last read or written: a save replaces only that file. None while there is no file.
    std::optional<FileIdentity> readIdentity_;
    std::optional<FileIdentity> headerIdentity_; // the file whose header the project read at its opening
    std::unique_ptr<SavedCurves> saved_;
    LoadedRows loaded_;
    std::string lastSaveNote_;
};
