#pragma once
// A well log kept in a LAS file of the project folder: the header is read when the
// project opens, the data on first use, and saving rewrites the file atomically in
// the encoding it came in.
#include "host/wells/LasParser.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <ctime>
#include <filesystem>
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

struct LasLogValues;
struct LasWriteLayout;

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
    std::string Describe() const override { return displayName_; }

    const std::filesystem::path& File() const { return file_; }
    TextEncoding Encoding() const { return encoding_; }

private:
    // The header of the file as last read or written, while the file is that one.
    struct KnownHeader {
        FileIdentity identity;
        LasHeader header;
        TextEncoding encoding;
    };
    // The curves as a parse of the file just written reads them back.
    struct SavedCurves {
        std::shared_ptr<const std::vector<double>> depths;
        std::vector<std::vector<double>> values;
        std::vector<ProjectWarning> warnings;
    };

    const LasHeader* KnownHeaderOf(const std::optional<FileIdentity>& identity) const;
    void RememberWritten(const std::string& text, const LasLogValues& values, const LasWriteLayout& layout,
                         TextEncoding encoding);

    std::filesystem::path file_;
    std::string displayName_;
    TextEncoding encoding_;
    bool isNew_;
    std::optional<KnownHeader> known_;
    std::unique_ptr<SavedCurves> saved_;
};
