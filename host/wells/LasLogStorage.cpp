#include "host/wells/LasLogStorage.h"

#include "host/wells/FileAccess.h"
#include "host/wells/LasWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <span>

namespace {

std::span<const double> DepthsOf(const CWellLogColumn& column)
{
    if (!column.HasData() || column.GetCount() <= 0)
        return {};
    return {column.GetDepthBuf(), static_cast<std::size_t>(column.GetCount())};
}

std::span<const double> ValuesOf(const CWellLogColumn& column)
{
    if (!column.HasData() || column.GetCount() <= 0)
        return {};
    return {column.GetDataBuf(), static_cast<std::size_t>(column.GetCount())};
}

bool SameDepths(std::span<const double> a, std::span<const double> b)
{
    return a.size() == b.size() &&
           (a.data() == b.data() || a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// The log's curves on one depth index for writing. Curves that share the log's depths
// (the usual case) are written as they are; curves on other depths are merged onto
// the union of all depths, so no sample is lost.
class AlignedColumns {
public:
    explicit AlignedColumns(const CWellLog& log)
    {
        for (int c = 0; c < log.GetColumnCount(); ++c)
            columns_.push_back(log.GetColumnByIndex(c));
        std::span<const double> reference;
        for (const CWellLogColumn* column : columns_) {
            if (!DepthsOf(*column).empty()) {
                reference = DepthsOf(*column);
                break;
            }
        }
        const bool shared = std::all_of(columns_.begin(), columns_.end(), [&](const CWellLogColumn* column) {
            return SameDepths(DepthsOf(*column), reference) || DepthsOf(*column).empty();
        });
        if (shared) {
            depths_ = reference;
            for (const CWellLogColumn* column : columns_)
                values_.push_back(ValuesOf(*column));
        } else {
            Merge(reference.size() >= 2 && reference.front() > reference.back());
        }
    }

    LasLogValues Values() const
    {
        LasLogValues log;
        log.depths = depths_;
        for (std::size_t c = 0; c < columns_.size(); ++c)
            log.curves.push_back(
                {columns_[c]->GetName(), columns_[c]->GetUnit(), columns_[c]->GetDescription(), values_[c]});
        return log;
    }

private:
    static double Key(double depth) { return std::isnan(depth) ? kMissingValue : depth; }

    // A depth that a curve holds k times appears k times in the union.
    void Merge(bool descending)
    {
        std::map<double, std::size_t> multiplicity;
        for (const CWellLogColumn* column : columns_) {
            std::map<double, std::size_t> counts;
            for (double depth : DepthsOf(*column))
                ++counts[Key(depth)];
            for (const auto& [depth, count] : counts)
                multiplicity[depth] = std::max(multiplicity[depth], count);
        }
        std::vector<std::pair<double, std::size_t>> order(multiplicity.begin(), multiplicity.end());
        if (descending)
            std::reverse(order.begin(), order.end());
        std::map<double, std::size_t> offset;
        for (const auto& [depth, count] : order) {
            offset[depth] = gridStorage_.size();
            gridStorage_.insert(gridStorage_.end(), count, depth);
        }
        for (const CWellLogColumn* column : columns_) {
            std::vector<double> values(gridStorage_.size(), kMissingValue);
            std::map<double, std::size_t> used;
            const std::span<const double> depths = DepthsOf(*column);
            const std::span<const double> source = ValuesOf(*column);
            for (std::size_t i = 0; i < depths.size(); ++i) {
                const double key = Key(depths[i]);
                values[offset[key] + used[key]++] = source[i];
            }
            valueStorage_.push_back(std::move(values));
        }
        depths_ = gridStorage_;
        for (const auto& values : valueStorage_)
            values_.push_back(values);
    }

    std::vector<const CWellLogColumn*> columns_;
    std::span<const double> depths_;
    std::vector<std::span<const double>> values_;
    std::vector<double> gridStorage_;
    std::vector<std::vector<double>> valueStorage_;
};

LasFileHeader ScanDecoded(DecodedText decoded, const std::string& displayName, std::vector<ProjectWarning>& warnings)
{
    LasFileHeader result;
    if (!decoded.ok) {
        result.error = decoded.error;
        return result;
    }
    LasHeaderResult scanned = ScanLasHeader(decoded.text, displayName, warnings);
    if (!scanned.ok) {
        result.error = scanned.error;
        return result;
    }
    result.ok = true;
    result.text = std::move(decoded.text);
    result.encoding = decoded.encoding;
    result.header = std::move(scanned.header);
    return result;
}

// The start of the file that holds its header, or all of it. UTF-16 and UTF-32 files are
// read whole: their line breaks are not single bytes.
bool ReadHeaderBytes(const std::filesystem::path& file, std::string& bytes, std::string& error)
{
    constexpr std::size_t kFirstRead = 64 * 1024;
    for (std::size_t limit = kFirstRead;; limit *= 4) {
        bool whole = false;
        if (!ReadFileStart(file, limit, bytes, whole, error))
            return false;
        if (whole)
            return true;
        if (bytes.find('\0') < 4096 || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
            return ReadFileBytes(file, bytes, error);
        if (const auto extent = LasHeaderExtent(bytes)) {
            bytes.resize(*extent);
            return true;
        }
    }
}

using ReadBytes = bool (*)(const std::filesystem::path&, std::string&, std::string&);

LasFileHeader ReadAndScan(ReadBytes read, const std::filesystem::path& file, const std::string& displayName,
                          std::vector<ProjectWarning>& warnings)
{
    std::string bytes;
    LasFileHeader result;
    if (!read(file, bytes, result.error))
        return result;
    return ScanDecoded(DecodeText(std::move(bytes)), displayName, warnings);
}

void AddCurves(CWellLog& log, const std::vector<LasCurve>& curves,
               const std::shared_ptr<const std::vector<double>>& depths, std::vector<std::vector<double>>& values)
{
    for (std::size_t c = 1; c < curves.size() && c <= values.size(); ++c) {
        const LasCurve& curve = curves[c];
        CWellLogColumn& column = log.AddHeaderColumn(curve.name, curve.unit, curve.description);
        column.SetSamples(depths, std::move(values[c - 1]));
    }
}

// Values the writer prints in shortest form and the reader takes back exactly.
bool ReadsBackExactly(double v)
{
    return v == 0.0 || std::isnormal(v);
}

// The value a data token reads as, unless the reader would judge it a problem.
std::optional<double> TokenValue(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    const char* start = token.data() + (token.front() == '+');
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(start, token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsPlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
    });
}

bool KeepsAsciiBytes(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Gb18030 ||
           encoding == TextEncoding::Windows1252;
}

// Whether reading the written bytes back decodes them to this header text in this encoding.
bool DecodesBack(std::string_view headerText, TextEncoding encoding)
{
    std::string bytes;
    std::string error;
    if (!EncodeText(headerText, encoding, bytes, error))
        return false;
    const DecodedText decoded = DecodeText(std::move(bytes));
    return decoded.ok && decoded.encoding == encoding && decoded.text == headerText;
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

LasFileHeader ReadLasFile(const std::filesystem::path& file, const std::string& displayName,
                          std::vector<ProjectWarning>& warnings)
{
    return ReadAndScan(ReadFileBytes, file, displayName, warnings);
}

LasFileHeader ReadLasFileHeader(const std::filesystem::path& file, const std::string& displayName,
                                std::vector<ProjectWarning>& warnings)
{
    std::vector<ProjectWarning> found;
    LasFileHeader start = ReadAndScan(ReadHeaderBytes, file, displayName, found);
    // A 3.0 file is taken only when no section follows its ~A: that takes all of it.
    if (start.ok && start.header.versionNumber >= 3.0)
        return ReadLasFile(file, displayName, warnings);
    warnings.insert(warnings.end(), found.begin(), found.end());
    return start;
}

LasLogStorage::LasLogStorage(std::filesystem::path file, std::string displayName, TextEncoding encoding, bool isNew)
    : file_(std::move(file)), displayName_(std::move(displayName)), encoding_(encoding), isNew_(isNew)
{
}

bool LasLogStorage::Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string& error)
{
    std::error_code ec;
    if (isNew_ && !std::filesystem::exists(file_, ec))
        return true; // not saved yet: no curves
    const std::optional<FileIdentity> before = IdentityOf(file_);
    std::unique_ptr<SavedCurves> saved = std::move(saved_);
    if (saved && KnownHeaderOf(before) != nullptr) {
        // The file is still the one we wrote: its curves are the ones we kept.
        encoding_ = known_->encoding;
        warnings.insert(warnings.end(), saved->warnings.begin(), saved->warnings.end());
        AddCurves(log, known_->header.curves, saved->depths, saved->values);
        return true;
    }
    known_.reset();
    LasFileHeader file = ReadLasFile(file_, displayName_, warnings);
    if (!file.ok) {
        error = file_.string() + ": " + file.error;
        return false;
    }
    encoding_ = file.encoding;
    LasData data = ParseLasData(file.text, file.header, displayName_, warnings);
    AddCurves(log, file.header.curves, data.depths, data.curves);
    const std::optional<FileIdentity> after = IdentityOf(file_);
    if (before && after && *before == *after)
        known_ = KnownHeader{*after, std::move(file.header), file.encoding};
    return true;
}

const LasHeader* LasLogStorage::KnownHeaderOf(const std::optional<FileIdentity>& identity) const
{
    return known_ && identity && known_->identity == *identity ? &known_->header : nullptr;
}

bool LasLogStorage::Save(const CWellLog& log, std::string& error)
{
    saved_.reset(); // the log's curves in memory supersede any kept copy
    std::error_code ec;
    LasFileHeader original;
    const bool haveOriginal = std::filesystem::exists(file_, ec);
    const LasHeader* originalHeader = nullptr;
    TextEncoding encoding = encoding_;
    if (haveOriginal) {
        originalHeader = KnownHeaderOf(IdentityOf(file_));
        if (originalHeader != nullptr) {
            encoding = known_->encoding;
        } else {
            std::vector<ProjectWarning> seenAtLoad;
            original = ReadLasFile(file_, displayName_, seenAtLoad);
            if (!original.ok) {
                error = file_.string() + ": cannot be rewritten: " + original.error;
                return false;
            }
            originalHeader = &original.header;
            encoding = original.encoding;
        }
    }
    const AlignedColumns aligned(log);
    const LasLogValues values = aligned.Values();
    LasWriteOptions options;
    options.wellName = log.GetWellName();
    if (originalHeader != nullptr)
        options.lineBreak = originalHeader->lineBreak;
    std::string text;
    std::string reason;
    LasWriteLayout layout;
    if (!FormatLas(originalHeader, values, options, text, reason, &layout)) {
        error = file_.string() + ": " + reason;
        return false;
    }
    if (!haveOriginal) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            error = file_.string() + ": " + ec.message();
            return false;
        }
    }
    if (!WriteTextFile(file_, text, encoding, reason)) {
        error = file_.string() + ": " + reason;
        return false;
    }
    encoding_ = encoding;
    isNew_ = false;
    RememberWritten(text, values, layout, encoding);
    return true;
}

// Keeps what a parse of the text just written would give, when that can be told without
// parsing: plain numbers in ~A, and bytes that decode back to the same text. Otherwise
// the next load reads the file.
void LasLogStorage::RememberWritten(const std::string& text, const LasLogValues& values, const LasWriteLayout& layout,
                                    TextEncoding encoding)
{
    known_.reset();
    if (!KeepsAsciiBytes(encoding))
        return;
    std::vector<ProjectWarning> warnings;
    LasHeaderResult scanned = ScanLasHeader(text, displayName_, warnings);
    const LasHeader& header = scanned.header;
    if (!scanned.ok || !header.hasData || header.wrapped || header.delimiter != LasDelimiter::Space ||
        header.textLength != text.size() || header.dataOffset > text.size() ||
        header.curves.size() != layout.order.size() + 1)
        return;
    const std::string_view headerText = std::string_view(text).substr(0, header.dataOffset);
    if (!IsPlainAscii(std::string_view(text).substr(header.dataOffset)) || !DecodesBack(headerText, encoding))
        return;

    const double null = header.nullValue.value_or(std::nan(""));
    const auto readBack = [null](double v) { return v == null ? kMissingValue : v; };
    const std::optional<double> missingToken = TokenValue(layout.nullText);
    if (!missingToken)
        return;
    const double missing = readBack(*missingToken);
    if (!std::all_of(values.depths.begin(), values.depths.end(),
                     [](double d) { return std::isfinite(d) && ReadsBackExactly(d); }))
        return;
    auto saved = std::make_unique<SavedCurves>();
    const std::size_t rows = values.depths.size();
    for (std::size_t index : layout.order) {
        const std::span<const double> source = values.curves[index].values;
        std::vector<double> column(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            const double v = r < source.size() ? source[r] : kMissingValue;
            if (IsMissingValue(v)) {
                column[r] = missing;
            } else if (ReadsBackExactly(v)) {
                column[r] = readBack(v);
            } else {
                return;
            }
        }
        saved->values.push_back(std::move(column));
    }
    const std::optional<FileIdentity> identity = IdentityOf(file_);
    if (!identity)
        return;
    saved->depths = std::make_shared<const std::vector<double>>(values.depths.begin(), values.depths.end());
    saved->warnings = std::move(warnings);
    known_ = KnownHeader{*identity, std::move(scanned.header), encoding};
    saved_ = std::move(saved);
}
