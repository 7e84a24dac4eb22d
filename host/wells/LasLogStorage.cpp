#include "host/wells/LasLogStorage.h"

#include "host/wells/FileAccess.h"
#include "host/wells/LasWriter.h"

#include <algorithm>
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

} // namespace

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
    LasFileHeader file = ReadLasFile(file_, displayName_, warnings);
    if (!file.ok) {
        error = file_.string() + ": " + file.error;
        return false;
    }
    encoding_ = file.encoding;
    LasData data = ParseLasData(file.text, file.header, displayName_, warnings);
    const std::shared_ptr<const std::vector<double>> depths = data.depths;
    for (std::size_t c = 1; c < file.header.curves.size() && c <= data.curves.size(); ++c) {
        const LasCurve& curve = file.header.curves[c];
        CWellLogColumn& column = log.AddHeaderColumn(curve.name, curve.unit, curve.description);
        column.SetSamples(depths, std::move(data.curves[c - 1]));
    }
    return true;
}

bool LasLogStorage::Save(const CWellLog& log, std::string& error)
{
    std::error_code ec;
    LasFileHeader original;
    const bool haveOriginal = std::filesystem::exists(file_, ec);
    if (haveOriginal) {
        std::vector<ProjectWarning> seenAtLoad;
        original = ReadLasFile(file_, displayName_, seenAtLoad);
        if (!original.ok) {
            error = file_.string() + ": cannot be rewritten: " + original.error;
            return false;
        }
    }
    const AlignedColumns aligned(log);
    LasWriteOptions options;
    options.wellName = log.GetWellName();
    if (haveOriginal)
        options.lineBreak = original.header.lineBreak;
    std::string text;
    std::string reason;
    if (!FormatLas(haveOriginal ? &original.header : nullptr, aligned.Values(), options, text, reason)) {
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
    TextEncoding encoding = haveOriginal ? original.encoding : encoding_;
    if (!WriteTextFile(file_, text, encoding, reason)) {
        error = file_.string() + ": " + reason;
        return false;
    }
    encoding_ = encoding;
    isNew_ = false;
    return true;
}
