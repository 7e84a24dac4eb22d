#include "host/wells/LasLogStorage.h"
#include "host/wells/NewTextEncoding.h"

#include "host/TextCompare.h"
#include "host/text/Messages.h"
#include "host/wells/FileAccess.h"
#include "host/wells/FileReplaceJournal.h"
#include "host/wells/LasWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <span>

namespace host {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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

// A curve's samples as a save writes them.
struct ColumnSamples {
    std::span<const double> depths;
    std::span<const double> values;
};

// The log's curves on one depth index for writing. Curves that share the log's depths
// (the usual case) are written as they are; curves on other depths are merged onto
// the union of all depths, so no sample is lost.
class AlignedColumns {
public:
    // samples: the log's columns', one each in column order.
    AlignedColumns(const CWellLog& log, std::vector<ColumnSamples> samples) : samples_(std::move(samples))
    {
        for (int c = 0; c < log.GetColumnCount(); ++c)
            columns_.push_back(log.GetColumnByIndex(c));
        std::span<const double> reference;
        for (const ColumnSamples& column : samples_) {
            if (!column.depths.empty()) {
                reference = column.depths;
                break;
            }
        }
        const bool shared = std::all_of(samples_.begin(), samples_.end(), [&](const ColumnSamples& column) {
            return SameDepths(column.depths, reference) || column.depths.empty();
        });
        if (shared) {
            depths_ = reference;
            for (const ColumnSamples& column : samples_)
                values_.push_back(column.values);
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
        for (const ColumnSamples& column : samples_) {
            std::map<double, std::size_t> counts;
            for (double depth : column.depths)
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
        for (const ColumnSamples& column : samples_) {
            std::vector<double> values(gridStorage_.size(), kMissingValue);
            std::map<double, std::size_t> used;
            const std::span<const double> depths = column.depths;
            const std::span<const double> source = column.values;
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

    std::vector<ColumnSamples> samples_;
    std::vector<const CWellLogColumn*> columns_;
    std::span<const double> depths_;
    std::vector<std::span<const double>> values_;
    std::vector<double> gridStorage_;
    std::vector<std::vector<double>> valueStorage_;
};

// The samples a save writes for each column of the log: its own, or for a curve let go
// since the load (no samples, the revision the load gave) the file's, once its numbers are
// read (the one-pass save needs none of them). loadedRevisions: per curve of the file, the
// index first.
std::vector<ColumnSamples> SamplesToWrite(const CWellLog& log, const LasHeader& header, const LasData& file,
                                          const std::vector<std::uint64_t>& loadedRevisions)
{
    std::vector<bool> taken(header.curves.size(), false);
    std::vector<ColumnSamples> samples;
    for (int c = 0; c < log.GetColumnCount(); ++c) {
        const CWellLogColumn& column = *log.GetColumnByIndex(c);
        ColumnSamples own{DepthsOf(column), ValuesOf(column)};
        // The file's curve this column was loaded from, paired as the edit pairs them.
        std::size_t curve = 0;
        for (std::size_t i = 1; i < header.curves.size() && curve == 0; ++i)
            if (!taken[i] && header.curves[i].name == column.GetName()) {
                taken[i] = true;
                curve = i;
            }
        const bool letGo = !column.HasData() && curve != 0 && curve < loadedRevisions.size() &&
                           column.GetRevision() == loadedRevisions[curve];
        if (letGo && file.depths && curve - 1 < file.curves.size())
            own = {*file.depths, file.curves[curve - 1]};
        samples.push_back(own);
    }
    return samples;
}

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

// The file again for its save, when the load found it UTF-8 (with a mark or without) and
// its identity says it is the file loaded: its bytes are the text the load checked, so
// they are not checked again. The caller compares the identity after this read.
LasFileHeader ReadLoadedLasFile(const std::filesystem::path& file, const std::string& displayName,
                                TextEncoding loaded, std::vector<ProjectWarning>& warnings)
{
    std::string bytes;
    LasFileHeader result;
    if (!ReadFileBytes(file, bytes, result.error))
        return result;
    const bool marked = std::string_view(bytes).starts_with(kUtf8Mark);
    const bool asLoaded = marked ? loaded == TextEncoding::Utf8Bom : loaded == TextEncoding::Utf8;
    if (!asLoaded)
        return ScanDecoded(DecodeText(std::move(bytes)), displayName, warnings);
    DecodedText decoded;
    decoded.ok = true;
    decoded.encoding = loaded;
    if (marked)
        bytes.erase(0, kUtf8Mark.size());
    decoded.text = std::move(bytes);
    return ScanDecoded(std::move(decoded), displayName, warnings);
}

// kept, when given: per curve (the index first), whether it has samples; the others are
// added let go, their samples left in the file.
void AddCurves(CWellLog& log, const std::vector<LasCurve>& curves,
               const std::shared_ptr<const std::vector<double>>& depths, std::vector<std::vector<double>>& values,
               const std::vector<bool>* kept = nullptr)
{
    for (std::size_t c = 1; c < curves.size() && c <= values.size(); ++c) {
        const LasCurve& curve = curves[c];
        CWellLogColumn& column = log.AddHeaderColumn(curve.name, curve.unit, curve.description);
        if (kept == nullptr || (*kept)[c])
            column.SetSamples(depths, std::move(values[c - 1]));
        else
            column.LetGoSamples();
    }
}

// The curves a use of `name` reads, as the log finds them: that name, ASCII case aside.
std::vector<bool> CurvesNamed(const LasHeader& header, std::string_view name)
{
    std::vector<bool> named(header.curves.size(), false);
    for (std::size_t c = 1; c < header.curves.size(); ++c)
        named[c] = EqualsIgnoreCase(header.curves[c].name, name);
    return named;
}

bool DecodesBackTo(std::string bytes, TextEncoding encoding, std::string_view text)
{
    const DecodedText back = DecodeText(std::move(bytes));
    return back.ok && back.encoding == encoding && back.text == text;
}

// The file's encoding, unless it cannot hold the new text: then the project's choice
// (convertTo, asked only then): UTF-8 with a BOM, which holds everything and which readers
// that guess encodings do not take for another, or GB18030 when the result reads back as
// GB18030 (else UTF-8 with a BOM after all). An ASCII file read as UTF-8 counts as ASCII,
// and stays ASCII while the new text is. For UTF-8 without a BOM the bytes are the text
// itself and `bytes` stays empty.
// Nothing for text that is not valid UTF-8 (a name given in another encoding), which no
// encoding holds.
// after[checkedFrom..] may be known to be valid UTF-8 already (rows of the file's own text).
std::optional<TextEncoding> EncodeToWrite(TextEncoding read, std::string_view before, std::string_view after,
                                          std::string& bytes, const std::function<TextEncoding()>& convertTo,
                                          std::size_t checkedFrom = std::string_view::npos)
{
    bytes.clear();
    if (!IsValidUtf8(after.substr(0, checkedFrom)))
        return std::nullopt;
    std::string unused;
    const bool gainsNonAscii = read == TextEncoding::Utf8 && !IsAsciiText(after) && IsAsciiText(before);
    if (!gainsNonAscii && read == TextEncoding::Utf8)
        return read;
    if (!gainsNonAscii && EncodeText(after, read, bytes, unused))
        return read;
    if (convertTo && convertTo() == TextEncoding::Gb18030 && EncodeText(after, TextEncoding::Gb18030, bytes, unused) &&
        DecodesBackTo(bytes, TextEncoding::Gb18030, after))
        return TextEncoding::Gb18030;
    // Valid UTF-8 already: the mark, then the text as it is.
    bytes.reserve(kUtf8Mark.size() + after.size());
    bytes.assign(kUtf8Mark);
    bytes.append(after);
    return TextEncoding::Utf8Bom;
}

// The encoding the project chose for text a file's own cannot hold.
TextEncoding ProjectNewTextEncoding(const CWellLog& log)
{
    const CWellDataManager* store = log.GetManager();
    return store != nullptr ? ReadNewTextEncoding(store->GetProjectFolder()).encoding : TextEncoding::Utf8Bom;
}

// What the user is told of a file that changed its encoding for the new text.
std::string ConvertedNotice(TextEncoding from, TextEncoding to, bool names)
{
    const std::string was(from == TextEncoding::Utf8 ? std::string_view("ASCII") : EncodingName(from));
    if (to == TextEncoding::Gb18030)
        return MessageText(names ? MessageId::LasConvertedToGb18030Names : MessageId::LasConvertedToGb18030Name, {was});
    return MessageText(names ? MessageId::LasConvertedToUtf8Names : MessageId::LasConvertedToUtf8Name, {was});
}

std::string NotUtf8(const std::filesystem::path& file)
{
    return file.string() + ": " + MessageText(MessageId::TextNotUtf8);
}

// What goes into the file: the text itself, or the bytes EncodeToWrite made of it.
std::string_view BytesToWrite(TextEncoding encoding, const std::string& text, const std::string& bytes)
{
    return encoding == TextEncoding::Utf8 ? std::string_view(text) : std::string_view(bytes);
}

// Whether the written header holds the file's curves, under their names, then one curve
// per new column of the edit, so the columns of a read line up with the ones the edit knows.
bool RowsFollowFromEdit(const LasHeader& written, const LasHeader& read, const LasData& data, const LasEditEcho& echo)
{
    const std::size_t rows = data.depths ? data.depths->size() : 0;
    if (written.curves.size() != read.curves.size() + echo.added.size() || data.curves.size() + 1 != read.curves.size() ||
        (read.nullValue && written.nullValue != read.nullValue))
        return false;
    for (const auto& column : echo.added)
        if (column.size() != rows)
            return false;
    for (std::size_t i = 0; i < read.curves.size(); ++i)
        if (written.curves[i].name != read.curves[i].name)
            return false;
    return written.wrapped == read.wrapped && written.delimiter == read.delimiter && written.hasData;
}

// The bytes of a file read for a save, where its text is them (UTF-8 without a BOM); null
// otherwise. The save has checked since that the file is still the one read.
const std::string* BytesRead(const LasFileHeader& file)
{
    return file.ok && file.encoding == TextEncoding::Utf8 ? &file.text : nullptr;
}

std::string ChangedSinceRead(const std::filesystem::path& file)
{
    return MessageText(MessageId::LasChangedSinceRead, {file.string()});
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


struct LasLogStorage::SaveDraft {
    // A log let go after its save keeps nothing of what it wrote, so the new tokens need no
    // echo, and a save that only adds curves needs no copy of the others.
    bool remember = true;
    bool haveOriginal = false;
    OriginalFile original;
    std::optional<AlignedColumns> aligned;
    LasLogValues values;
    LasSavePath path = LasSavePath::NewFile;
    std::string text;
    LasEditEcho echo;
    std::size_t rowsStart = std::string::npos; // from there on the text is the file's rows and new numbers
    TextEncoding encoding = TextEncoding::Utf8;
    std::string bytes; // the text encoded, unless the encoding is UTF-8 without a mark
};

namespace {

LasSaveError FileError(LasSaveFailure what, const std::filesystem::path& file, const std::string& reason)
{
    return {what, file.string() + ": " + reason};
}

} // namespace

LasLogStorage::LasLogStorage(std::filesystem::path file, std::string displayName, TextEncoding encoding, bool isNew)
    : file_(std::move(file)),
      displayName_(std::move(displayName)),
      encoding_(encoding),
      isNew_(isNew),
      snapshot_(isNew ? std::nullopt : IdentityOf(file_))
{
}

bool LasLogStorage::ChangedOnDisk() const
{
    return snapshot_.Known() && !snapshot_.KnownIsOnDisk(file_);
}

bool LasLogStorage::Load(CWellLog& log, std::vector<ProjectWarning>& warnings, std::string& error)
{
    return LoadKeeping(log, std::nullopt, warnings, error);
}

bool LasLogStorage::LoadCurve(CWellLog& log, std::string_view curve, std::vector<ProjectWarning>& warnings,
                              std::string& error)
{
    return LoadKeeping(log, curve, warnings, error);
}

bool LasLogStorage::LoadKeeping(CWellLog& log, std::optional<std::string_view> curve,
                                std::vector<ProjectWarning>& warnings, std::string& error)
{
    std::error_code ec;
    if (isNew_ && !std::filesystem::exists(file_, ec)) {
        snapshot_.Loaded(std::nullopt);
        return true; // not saved yet: no curves
    }
    const std::optional<FileIdentity> before = IdentityOf(file_);
    if (std::unique_ptr<WrittenCurves> written = snapshot_.TakeWritten(before)) {
        // The file is still the one we wrote: its curves are the ones a read of it gave.
        encoding_ = written->encoding;
        warnings.insert(warnings.end(), written->warnings.begin(), written->warnings.end());
        AddCurves(log, written->curves, written->depths, written->values);
        snapshot_.Loaded(before, RowsOfLoad(log, written->cleanRows));
        return true;
    }
    snapshot_.Loaded(before);
    LasFileHeader file = ReadLasFile(file_, displayName_, warnings);
    if (!file.ok) {
        error = file_.string() + ": " + file.error;
        return false;
    }
    encoding_ = file.encoding;
    std::vector<ProjectWarning> rowWarnings;
    std::vector<std::uint32_t> plainRowEnds;
    std::optional<std::vector<bool>> kept;
    if (curve)
        kept = CurvesNamed(file.header, *curve);
    LasData data = ParseLasData(file.text, file.header, displayName_, rowWarnings, nullptr, &plainRowEnds,
                                kept ? &*kept : nullptr);
    warnings.insert(warnings.end(), rowWarnings.begin(), rowWarnings.end());
    AddCurves(log, file.header.curves, data.depths, data.curves, kept ? &*kept : nullptr);
    LoadedRows rows = RowsOfLoad(log, rowWarnings.empty());
    if (rows.clean)
        rows.plainRowEnds = std::move(plainRowEnds);
    snapshot_.Loaded(before, std::move(rows));
    return true;
}

// Load adds one column per curve of the file after the index, in file order.
LoadedRows LasLogStorage::RowsOfLoad(const CWellLog& log, bool clean) const
{
    LoadedRows rows;
    rows.clean = clean;
    rows.revisions.assign(1, 0);
    for (int c = 0; c < log.GetColumnCount(); ++c)
        rows.revisions.push_back(log.GetColumnByIndex(c)->GetRevision());
    return rows;
}

// The file's numbers are the ones its load gave when each curve's column, found as the
// edit finds it (the first column of that name not yet taken), still holds them.
// Without copyNumbers the curves' numbers stay in the log (a save that only adds curves
// reads none of them).
LasLogStorage::ReadOutcome LasLogStorage::ReadOriginalFromLog(const CWellLog& log, OriginalFile& original,
                                                              bool copyNumbers,
                                                              std::optional<LasSaveError>& error) const
{
    const LoadedRows& loaded = snapshot_.Rows();
    if (!loaded.clean || loaded.revisions.size() < 2)
        return ReadOutcome::NeedsParse;
    std::vector<ProjectWarning> seenAtLoad;
    original.file = ReadLoadedLasFile(file_, displayName_, encoding_, seenAtLoad);
    if (!snapshot_.ReadIsOnDisk(file_)) {
        error = LasSaveError{LasSaveFailure::FileChanged, ChangedSinceRead(file_)};
        return ReadOutcome::Failed;
    }
    if (!original.file.ok) {
        error = LasSaveError{LasSaveFailure::FileUnreadable,
                             MessageText(MessageId::LasCannotRewrite, {file_.string(), original.file.error})};
        return ReadOutcome::Failed;
    }
    const LasHeader& header = original.file.header;
    if (header.curves.size() != loaded.revisions.size() || !header.nullValue)
        return ReadOutcome::NeedsParse;
    std::vector<bool> taken(static_cast<std::size_t>(log.GetColumnCount()), false);
    for (std::size_t i = 1; i < header.curves.size(); ++i) {
        const CWellLogColumn* match = nullptr;
        for (int c = 0; c < log.GetColumnCount() && match == nullptr; ++c) {
            const CWellLogColumn* column = log.GetColumnByIndex(c);
            if (!taken[static_cast<std::size_t>(c)] && column->GetName() == header.curves[i].name) {
                taken[static_cast<std::size_t>(c)] = true;
                match = column;
            }
        }
        if (match == nullptr || match->GetRevision() != loaded.revisions[i])
            return ReadOutcome::NeedsParse;
        if (!match->HasData()) {
            // Let go since the load: its numbers are the file's, and only the file has them.
            if (copyNumbers)
                return ReadOutcome::NeedsParse;
            continue;
        }
        const std::span<const double> depths = DepthsOf(*match);
        const std::span<const double> values = ValuesOf(*match);
        if (!original.data.depths)
            original.data.depths = std::make_shared<std::vector<double>>(depths.begin(), depths.end());
        else if (!SameDepths(*original.data.depths, depths))
            return ReadOutcome::NeedsParse;
        if (copyNumbers)
            original.data.curves.emplace_back(values.begin(), values.end());
    }
    if (!original.data.depths)
        return ReadOutcome::NeedsParse; // every curve let go: the depths are the file's too
    original.numbersAreTheLogs = !copyNumbers;
    // The rows' tokens are found when the edit needs them: most saves know from the load
    // where each row ends and need no more.
    original.spansFound = false;
    if (!loaded.plainRowEnds.empty())
        original.plainRowEnds = &loaded.plainRowEnds;
    original.cleanRows = true;
    return ReadOutcome::Read;
}

std::optional<LasSaveError> LasLogStorage::FindSpans(OriginalFile& original) const
{
    std::optional<LasTokenSpans> spans = ScanLasTokenSpans(original.file.text, original.file.header);
    if (spans && spans->front().size() == original.data.depths->size()) {
        original.spans = std::move(*spans);
        original.spansFound = true;
        return std::nullopt;
    }
    original = {};
    return ReadOriginal(original);
}

// The file as it is now, which must be the one the log was read from.
std::optional<LasSaveError> LasLogStorage::ReadOriginal(OriginalFile& original, bool rows) const
{
    std::vector<ProjectWarning> seenAtLoad;
    original.file = ReadLasFile(file_, displayName_, seenAtLoad);
    if (!snapshot_.KnownIsOnDisk(file_))
        return LasSaveError{LasSaveFailure::FileChanged, ChangedSinceRead(file_)};
    if (!original.file.ok)
        return LasSaveError{LasSaveFailure::FileUnreadable,
                            MessageText(MessageId::LasCannotRewrite, {file_.string(), original.file.error})};
    if (!rows)
        return std::nullopt;
    std::vector<ProjectWarning> rowWarnings;
    original.data = ParseLasData(original.file.text, original.file.header, displayName_, rowWarnings, &original.spans);
    original.cleanRows = rowWarnings.empty();
    return std::nullopt;
}

// Another program's version of the file wins over ours.
std::optional<LasSaveError> LasLogStorage::VerifyIdentity(const std::optional<FileIdentity>& expected,
                                                          bool needFile) const
{
    if (needFile && !expected)
        return LasSaveError{LasSaveFailure::NoFileYet, MessageText(MessageId::LasNotWrittenYet, {file_.string()})};
    if (IdentityOf(file_) != expected)
        return LasSaveError{LasSaveFailure::FileChanged, ChangedSinceRead(file_)};
    return std::nullopt;
}

std::optional<LasSaveError> LasLogStorage::ReadForSave(const CWellLog& log, SaveDraft& draft, bool copyNumbers) const
{
    draft.original = {};
    std::optional<LasSaveError> error;
    const ReadOutcome read = ReadOriginalFromLog(log, draft.original, copyNumbers, error);
    if (read != ReadOutcome::NeedsParse)
        return error;
    draft.original = {};
    return ReadOriginal(draft.original);
}

// Chooses how the text is made: the rows extended in one pass when the log only adds
// curves, else the file edited token by token, else written anew; a log with no file is
// written from itself.
std::optional<LasSaveError> LasLogStorage::Compose(const CWellLog& log, SaveDraft& draft) const
{
    OriginalFile& original = draft.original;
    const auto align = [&] {
        draft.aligned.emplace(log, SamplesToWrite(log, original.file.header, original.data, snapshot_.Rows().revisions));
        draft.values = draft.aligned->Values();
    };
    align();
    std::string reason;
    LasEditEcho* echo = draft.remember ? &draft.echo : nullptr;
    const auto written = [&](bool formatted) -> std::optional<LasSaveError> {
        if (formatted)
            return std::nullopt;
        return FileError(LasSaveFailure::TextRefused, file_, reason);
    };
    if (!draft.haveOriginal) {
        draft.path = LasSavePath::NewFile;
        LasWriteOptions options;
        options.wellName = log.GetWellName();
        return written(FormatLas(nullptr, draft.values, options, draft.text, reason));
    }
    if (!original.spansFound) {
        const LasSource unscanned{&original.file.header, original.file.text, &original.data, nullptr,
                                  original.plainRowEnds, original.numbersAreTheLogs};
        const LasAppendOutcome appended = AppendToLas(unscanned, draft.values, draft.text, reason, echo, &draft.rowsStart);
        if (appended != LasAppendOutcome::NeedsSpans) {
            draft.path = LasSavePath::Append;
            return written(appended == LasAppendOutcome::Written);
        }
        // The edit needs the file's numbers beside the log's, and where each value is.
        if (original.numbersAreTheLogs)
            if (std::optional<LasSaveError> error = ReadForSave(log, draft, true))
                return error;
        if (!original.spansFound)
            if (std::optional<LasSaveError> error = FindSpans(original))
                return error;
        align(); // curves let go take the numbers just read
        draft.text.clear();
        draft.rowsStart = std::string::npos;
    }
    const LasSource source{&original.file.header, original.file.text, &original.data, &original.spans};
    if (CanEditLas(source, draft.values)) {
        draft.path = LasSavePath::Edit;
        return written(EditLas(source, draft.values, draft.text, reason, echo));
    }
    draft.path = LasSavePath::Rewrite;
    if (original.data.wideRow) {
        // Written anew, the file would lose the values its wide rows hold beyond its curves.
        return LasSaveError{LasSaveFailure::RowsWiderThanCurves,
                            file_.string() + ": " +
                                MessageText(MessageId::LasRowWiderThanCurves,
                                            {original.data.wideRow->line, original.data.wideRow->values,
                                             original.file.header.curves.size()})};
    }
    LasWriteOptions options;
    options.wellName = log.GetWellName();
    options.lineBreak = original.file.header.lineBreak;
    return written(FormatLas(&original.file.header, draft.values, options, draft.text, reason));
}

std::optional<LasSaveError> LasLogStorage::EncodeAndReplace(const CWellLog& log, SaveDraft& draft) const
{
    const OriginalFile& original = draft.original;
    const TextEncoding read = draft.haveOriginal ? original.file.encoding : encoding_;
    const std::optional<TextEncoding> encoded =
        EncodeToWrite(read, original.file.text, draft.text, draft.bytes, [&log] { return ProjectNewTextEncoding(log); },
                      draft.rowsStart);
    if (!encoded)
        return LasSaveError{LasSaveFailure::NotUtf8, NotUtf8(file_)};
    draft.encoding = *encoded;
    if (!draft.haveOriginal) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec)
            return FileError(LasSaveFailure::FolderNotCreated, file_, ec.message());
    }
    return ReplaceFile(log, BytesToWrite(draft.encoding, draft.text, draft.bytes), BytesRead(original.file));
}

void LasLogStorage::RecordSaved(SaveDraft& draft)
{
    const TextEncoding read = draft.haveOriginal ? draft.original.file.encoding : encoding_;
    if (draft.haveOriginal && draft.encoding != read)
        lastSaveNote_ = ConvertedNotice(read, draft.encoding, draft.path != LasSavePath::TextEdit);
    encoding_ = draft.encoding;
    if (draft.path != LasSavePath::TextEdit)
        isNew_ = false;
    const std::optional<FileIdentity> written = IdentityOf(file_);
    std::unique_ptr<WrittenCurves> curves;
    if (draft.remember && draft.path != LasSavePath::TextEdit && written) {
        const bool edited = draft.path == LasSavePath::Append || draft.path == LasSavePath::Edit;
        curves = ReadBackWritten(draft.text, std::move(draft.bytes), draft.encoding, draft.original,
                                 edited ? &draft.echo : nullptr);
    }
    snapshot_.Written(written, std::move(curves));
}

bool LasLogStorage::Save(const CWellLog& log, std::string& error)
{
    LasSaveResult result = SaveLog(log);
    if (result.error)
        error = std::move(result.error->message);
    return result.Ok();
}

LasSaveResult LasLogStorage::SaveLog(const CWellLog& log)
{
    snapshot_.ReleaseWritten(); // the log's curves in memory supersede any kept copy
    lastSaveNote_.clear();
    LasSaveResult result;
    if ((result.error = VerifyIdentity(snapshot_.Read(), false)))
        return result;
    SaveDraft draft;
    const CWellDataManager* store = log.GetManager();
    draft.remember = store == nullptr || !store->ReleasesLogsAfterSave();
    draft.haveOriginal = snapshot_.Read().has_value();
    // Only the one-pass save, which needs the load's row ends, goes without the numbers.
    if (draft.haveOriginal &&
        (result.error = ReadForSave(log, draft, draft.remember || snapshot_.Rows().plainRowEnds.empty())))
        return result;
    result.error = Compose(log, draft);
    result.path = draft.path;
    if (result.error || (result.error = EncodeAndReplace(log, draft)))
        return result;
    RecordSaved(draft);
    return result;
}

std::optional<LasSaveError> LasLogStorage::ReplaceFile(const CWellLog& log, std::string_view bytes,
                                                       const std::string* current) const
{
    std::string reason;
    // A log that is a symbolic link is written at its target, which stays in the project:
    // the link stays a link, and the file its backup keeps is the one written.
    std::filesystem::path target;
    if (!ResolveOutputTarget(file_, target, reason))
        return FileError(LasSaveFailure::ReplaceFailed, file_, reason);
    const std::string project = log.GetManager() != nullptr ? log.GetManager()->GetProjectFolder() : std::string();
    if (target != file_ && !project.empty() && !ResolvesInside(target, project))
        return LasSaveError{LasSaveFailure::LinkOutsideProject, MessageText(MessageId::RecordLinkOutside, {file_.string()})};
    IFileReplaceJournal* journal = log.GetManager() != nullptr ? log.GetManager()->GetReplaceJournal() : nullptr;
    // The journal keeps the file as it was while the new bytes go to disk.
    const auto keepOld = [&](std::string& why) { return journal->BeforeReplace(file_, current, bytes, why); };
    if (!WriteFileAtomically(target, bytes, reason, journal != nullptr ? keepOld : std::function<bool(std::string&)>()))
        return FileError(LasSaveFailure::ReplaceFailed, file_, reason);
    if (journal != nullptr)
        journal->AfterReplace(file_);
    return std::nullopt;
}

bool LasLogStorage::EditFile(const CWellLog& log, const TextEdit& edit, std::string& error, EditReads reads,
                             const SpansOf& spansOf)
{
    LasSaveResult result = EditText(log, edit, reads, spansOf);
    if (result.error)
        error = std::move(result.error->message);
    return result.Ok();
}

LasSaveResult LasLogStorage::EditText(const CWellLog& log, const TextEdit& edit, EditReads reads,
                                      const SpansOf& spansOf)
{
    snapshot_.ReleaseWritten();
    lastSaveNote_.clear();
    LasSaveResult result;
    result.path = LasSavePath::TextEdit;
    if ((result.error = VerifyIdentity(snapshot_.Known(), true)))
        return result;
    SaveDraft draft;
    draft.path = LasSavePath::TextEdit;
    draft.haveOriginal = true;
    OriginalFile& original = draft.original;
    if ((result.error = ReadOriginal(original, false)))
        return result;
    if (reads == EditReads::TokenSpans) {
        const std::optional<std::vector<bool>> columns =
            spansOf ? std::optional(spansOf(original.file.header)) : std::nullopt;
        if (std::optional<LasTokenSpans> spans =
                ScanLasTokenSpans(original.file.text, original.file.header, columns ? &*columns : nullptr)) {
            original.spans = std::move(*spans);
        } else {
            std::vector<ProjectWarning> rowWarnings;
            original.data =
                ParseLasData(original.file.text, original.file.header, displayName_, rowWarnings, &original.spans);
        }
    }
    const LasSource source{&original.file.header, original.file.text, &original.data, &original.spans};
    std::string reason;
    if (!edit(source, draft.text, reason)) {
        result.error = FileError(LasSaveFailure::TextRefused, file_, reason);
        return result;
    }
    if ((result.error = EncodeAndReplace(log, draft)))
        return result;
    RecordSaved(draft);
    return result;
}

// What the reader makes of the bytes just written, for the reload that follows a save.
std::unique_ptr<WrittenCurves> LasLogStorage::ReadBackWritten(const std::string& text, std::string bytes,
                                                              TextEncoding encoding, OriginalFile& original,
                                                              LasEditEcho* echo) const
{
    // UTF-8 reads back as the text written, unless the text itself starts like a BOM;
    // other encodings are decoded to be sure.
    const bool utf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom;
    if (utf8 ? text.starts_with(kUtf8Mark) : !DecodesBackTo(std::move(bytes), encoding, text))
        return nullptr;
    std::vector<ProjectWarning> warnings;
    LasHeaderResult scanned = ScanLasHeader(text, displayName_, warnings);
    if (!scanned.ok)
        return nullptr;
    auto saved = std::make_unique<WrittenCurves>();
    if (echo != nullptr && echo->exact && original.cleanRows &&
        RowsFollowFromEdit(scanned.header, original.file.header, original.data, *echo)) {
        // Rows that read without a warning kept every token and gained one per new curve:
        // a read gives the numbers it gave before, and the new tokens as the echo read them.
        saved->depths = std::move(original.data.depths);
        saved->values = std::move(original.data.curves);
        for (auto& added : echo->added)
            saved->values.push_back(std::move(added));
        saved->cleanRows = true;
    } else {
        std::vector<ProjectWarning> rowWarnings;
        LasData data = ParseLasData(text, scanned.header, displayName_, rowWarnings);
        saved->depths = std::move(data.depths);
        saved->values = std::move(data.curves);
        saved->cleanRows = rowWarnings.empty();
        warnings.insert(warnings.end(), rowWarnings.begin(), rowWarnings.end());
    }
    saved->encoding = encoding;
    saved->curves = std::move(scanned.header.curves);
    saved->warnings = std::move(warnings);
    return saved;
}

} // namespace host
