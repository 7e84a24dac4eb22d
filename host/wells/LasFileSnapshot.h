#pragma once
// What a LAS log's storage knows of its file between a load and the next save.
#include "host/wells/LasParser.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace host {

// What stat says of a file; a file rewritten or replaced differs in one of them.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    std::timespec modified{};

    bool operator==(const FileIdentity& other) const;
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// What the last load learned of the file's rows, so a save need not read its numbers
// again: whether they read without a warning, and per curve of the file (the index
// first, unused) the revision its column got.
struct LoadedRows {
    bool clean = false;
    std::vector<std::uint64_t> revisions;
    std::vector<std::uint32_t> plainRowEnds; // ParseLasData's, for a one-pass save
};

// The curves as a read of the file just written gives them.
struct WrittenCurves {
    TextEncoding encoding = TextEncoding::Utf8;
    std::vector<LasCurve> curves;
    std::shared_ptr<const std::vector<double>> depths;
    std::vector<std::vector<double>> values;
    std::vector<ProjectWarning> warnings;
    bool cleanRows = false;
};

// One version of the file at a time: the one whose header the project read at its
// opening, then the one last loaded or written here.
// Invariant: the loaded rows and the written curves, when held, are of the version
// Read() names (rows only after a load, curves only after a write), and both go the
// moment another version is recorded. A version on disk other than Known() is another
// program's: nothing here is used for it.
class LasFileSnapshot {
public:
    explicit LasFileSnapshot(std::optional<FileIdentity> header) : header_(std::move(header)) {}

    // The file as last loaded or written here; none before the first load, or with no file.
    const std::optional<FileIdentity>& Read() const { return read_; }
    // Read(), else the file whose header the project read.
    const std::optional<FileIdentity>& Known() const { return read_ ? read_ : header_; }
    // The file on disk is still Read() (or, both absent, there is still no file).
    bool ReadIsOnDisk(const std::filesystem::path& file) const { return IdentityOf(file) == read_; }
    bool KnownIsOnDisk(const std::filesystem::path& file) const { return IdentityOf(file) == Known(); }

    const LoadedRows& Rows() const { return rows_; }

    // A load of the version `identity` (none when the file is not there yet).
    void Loaded(std::optional<FileIdentity> identity, LoadedRows rows = {});
    // A write here: the file is now `identity`; curves, when kept, are what a read of it gives.
    void Written(std::optional<FileIdentity> identity, std::unique_ptr<WrittenCurves> curves = nullptr);
    // The curves of the last write, while the file on disk is still the one written; taking
    // them lets go of them either way.
    std::unique_ptr<WrittenCurves> TakeWritten(const std::optional<FileIdentity>& onDisk);
    void ReleaseWritten() { written_.reset(); }
    // Nothing of the load or the last write is kept; the identities stay.
    void Release()
    {
        written_.reset();
        rows_ = {};
    }

private:
    std::optional<FileIdentity> header_;
    std::optional<FileIdentity> read_;
    LoadedRows rows_;
    std::unique_ptr<WrittenCurves> written_;
};

} // namespace host
