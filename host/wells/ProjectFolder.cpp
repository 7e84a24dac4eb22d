/*
 * Builds the in-memory store of a project from a folder of CSV tables and LAS files, and picks
 * names for the files of new logs. Opening has a fixed order: the wells come first, because log
 * files are matched against them, then strata and tops, the depth unit, the log headers and last
 * the curve tables. A folder without a usable wells.csv ends the opening with an error, while an
 * optional table that cannot be read or a log that finds no well becomes a warning in the store.
 * Only the headers of logs are taken here; each log is given a storage object that knows its path.
 */
#include "host/wells/ProjectFolder.h"

#include "host/WorkPool.h"

#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/Csv.h"
#include "host/wells/DepthUnit.h"
#include "host/wells/FileAccess.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/LasWriter.h"
#include "host/wells/ProjectSettings.h"
#include "host/wells/ProjectTables.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>
#include <sys/stat.h>

namespace host {

namespace fs = std::filesystem;

namespace {

// A limit in bytes, not characters; a suffix such as "_2" and the extension come on top of it.
constexpr std::size_t kMaxStemBytes = 100;
constexpr std::string_view kLogsFolder = "logs";

// Bytes outside A to Z stay as they are, so UTF-8 names remain valid and the result does not
// depend on the locale.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsLasFileName(const std::string& name)
{
    // The size test comes before substr, which would otherwise start from a wrapped-around
    // position for names under four bytes. "A.LAS" passes; "las" and ".x.las" do not.
    return !name.starts_with('.') && name.size() > 4 && LowerAscii(name.substr(name.size() - 4)) == ".las";
}

// Why the path gives no regular file to read (a folder, a FIFO, a link that leads
// nowhere or in a loop); empty when it does.
std::string NotReadableAsFile(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        struct stat link {};
        // Saved before lstat runs, which may overwrite errno; the message needs the reason stat
        // failed.
        const int reason = errno;
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return MessageText(MessageId::LinkUnresolved, {std::strerror(reason)});
        return std::strerror(reason);
    }
    return S_ISREG(info.st_mode) ? std::string() : NotRegularFileReason(info.st_mode);
}

// Reads an optional table; false when the file is absent or unreadable (then warned).
bool ReadOptionalTable(const fs::path& folder, const std::string& name, CWellDataManager& store,
                       std::vector<CsvRow>& rows, TextEncoding* encoding = nullptr)
{
    const fs::path file = folder / name;
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link counts as present and gets a
    // warning below instead of passing for an absent table.
    if (!fs::exists(fs::symlink_status(file, ec)))
        return false;
    // Checked before the file is opened, since opening a FIFO for reading can block until
    // something opens it for writing.
    if (const std::string problem = NotReadableAsFile(file); !problem.empty()) {
        store.Warnings().push_back({name, std::nullopt, MessageText(MessageId::FileUnreadable, {problem})});
        return false;
    }
    DecodedText text;
    std::string error;
    if (!ReadTextFile(file, text, error)) {
        store.Warnings().push_back({name, std::nullopt, MessageText(MessageId::FileUnreadable, {error})});
        return false;
    }
    if (encoding != nullptr)
        *encoding = text.encoding;
    rows = ParseCsv(text.text, name, store.Warnings());
    return true;
}

// The value of a ~W item, trimmed; empty without one.
std::string WellItemValue(const LasHeader& header, std::string_view mnemonic, bool description = false)
{
    // The first matching item decides, even when its value is empty; a later one with the same
    // mnemonic is not looked at.
    for (const LasSection& section : header.sections) {
        if (section.kind != LasSectionKind::Well)
            continue;
        for (const LasHeaderLine& line : section.lines)
            if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, mnemonic))
                return std::string(TrimWhitespace(description ? line.item.description : line.item.value));
    }
    return {};
}

// The well of wells.csv a LAS file belongs to and the item that named it: its ~W WELL
// value, WELL description, UWI or API, else its file stem. No well when none names one.
struct LogOwner {
    // Empty when no candidate matched. Otherwise it is also the key by which ReadLogHeaders finds
    // several files of one well.
    std::string well;
    MessageId item = MessageId::WellIdentityFileName;
};

LogOwner OwnerOf(CWellDataManager& store, const LasHeader& header, const std::string& stem)
{
    CWellPosition* wells = store.GetWellPosition();
    const std::pair<std::string, MessageId> candidates[] = {
        {WellItemValue(header, "WELL"), MessageId::WellIdentityWellValue},
        {WellItemValue(header, "WELL", true), MessageId::WellIdentityWellDescription},
        {WellItemValue(header, "UWI"), MessageId::WellIdentityUwi},
        {WellItemValue(header, "API"), MessageId::WellIdentityApi},
        {stem, MessageId::WellIdentityFileName},
    };
    // Each candidate is tried as written and then ignoring case before the next one gets its turn,
    // so a WELL value that differs from the table only in case still beats a UWI that matches
    // exactly.
    for (const auto& [candidate, item] : candidates) {
        if (candidate.empty())
            continue;
        if (wells->GetData(candidate) != nullptr)
            return {candidate, item};
        // Returns the table's spelling, not the file's, so that files writing the name in
        // different case end up under the same key.
        for (int i = 0; i < wells->GetCount(); ++i)
            if (EqualsIgnoreCase(wells->GetName(i), candidate))
                return {wells->GetName(i), item};
    }
    return {};
}

// Tells the log's depth unit and how it is read: converted into the project's unit, or
// as is (with a warning) when it is not known.
void SetLogDepthUnit(CWellLog& log, const LasHeader& header, const ProjectDepthUnit& project,
                     const std::string& display, std::vector<ProjectWarning>& warnings)
{
    const LogDepthUnit unit = DepthUnitOf(header);
    // Factor 1.0 leaves the depths as they stand. The warning carries a line number only when the
    // header has a line to point at.
    if (!unit.metres) {
        log.SetDepthUnit(unit.unit, 1.0);
        warnings.push_back({display, unit.line > 0 ? std::optional<long>(unit.line) : std::nullopt,
                            MessageText(MessageId::DepthUnitUnknown,
                                        {unit.item, unit.unit.empty() ? std::string("?") : unit.unit, project.name})});
        return;
    }
    // The number of project units in one unit of the log: feet (0.3048 m) in a project in metres
    // give 0.3048 / 1 = 0.3048. Equal units divide to exactly 1.0, so the plain comparison below
    // is enough to leave out the warning.
    const double factor = *unit.metres / project.metres;
    log.SetDepthUnit(unit.unit, factor);
    if (factor != 1.0)
        warnings.push_back({display, unit.line, MessageText(MessageId::DepthUnitConverted, {unit.unit, project.name})});
}

// Works in passes: list the names, scan the headers on the pool, settle the owner of each file,
// then add the logs. The store is touched only outside the pool's work, so it needs no locking
// here.
void ReadLogHeaders(const fs::path& folder, CWellDataManager& store, const ProjectDepthUnit& depthUnit)
{
    const fs::path logs = folder / kLogsFolder;
    std::error_code ec;
    // A project without logs/ is normal and passes silently; something else under that name, a
    // dangling link included, is reported.
    if (!fs::is_directory(logs, ec)) {
        if (fs::exists(fs::symlink_status(logs, ec)))
            store.Warnings().push_back({std::string(kLogsFolder), std::nullopt, MessageText(MessageId::LogsNotFolder)});
        return;
    }
    std::vector<std::string> names;
    // The error_code forms keep a failed listing from throwing. Names found before the failure are
    // still used, and the warning after the loop tells that the list may be short.
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsLasFileName(name))
            continue;
        if (const std::string problem = NotReadableAsFile(it->path()); problem.empty())
            names.push_back(name);
        else
            store.Warnings().push_back(
                {std::string(kLogsFolder) + "/" + name, std::nullopt, MessageText(MessageId::FileIgnored, {problem})});
    }
    if (ec)
        store.Warnings().push_back({std::string(kLogsFolder), std::nullopt, MessageText(MessageId::LogsUnlisted, {ec.message()})});
    // Directory order is unspecified; sorting makes the order of logs and warnings the same at
    // each opening.
    std::sort(names.begin(), names.end());

    // The headers are read side by side; what they give is taken in file-name order.
    struct HeaderRead {
        LasFileHeader file;
        std::vector<ProjectWarning> warnings;
    };
    // Sized before the work starts, so that each task writes to its own element and nothing is
    // reallocated while others run. The warnings are collected per file for the same reason: the
    // store's shared list must not be appended to from several threads.
    std::vector<HeaderRead> reads(names.size());
    WorkPoolRun run;
    run.work = [&](int i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        HeaderRead& read = reads[static_cast<std::size_t>(i)];
        read.file = ReadLasFileHeader(logs / name, std::string(kLogsFolder) + "/" + name, read.warnings);
        // The scanned header is what the store keeps: the text (often the whole of a small
        // file) goes now, not once every file is read.
        std::string().swap(read.file.text);
    };
    RunOnPool(static_cast<int>(names.size()), WorkerCount(), run);

    // Whose each file is: a well two files name gets neither, and both are reported.
    auto& warnings = store.Warnings();
    std::vector<LogOwner> owners(names.size());
    // Filled for the whole list before a log is added, because whether a file can be used also
    // depends on files that come later in it.
    std::unordered_map<std::string, std::vector<std::size_t>> filesOf;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!reads[i].file.ok)
            continue;
        owners[i] = OwnerOf(store, reads[i].file.header, fs::path(names[i]).stem().string());
        if (!owners[i].well.empty())
            filesOf[owners[i].well].push_back(i);
    }
    const auto display = [&](std::size_t i) { return std::string(kLogsFolder) + "/" + names[i]; };
    for (std::size_t i = 0; i < names.size(); ++i) {
        warnings.insert(warnings.end(), std::make_move_iterator(reads[i].warnings.begin()),
                        std::make_move_iterator(reads[i].warnings.end()));
        LasFileHeader file = std::move(reads[i].file);
        // The header now lives in the local variable and is released at the end of this turn, not
        // together with the whole vector.
        reads[i] = {};
        if (!file.ok) {
            warnings.push_back({display(i), std::nullopt, MessageText(MessageId::LogFileNoLog, {file.error})});
            continue;
        }
        const std::string& well = owners[i].well;
        if (well.empty()) {
            warnings.push_back({display(i), std::nullopt,
                                MessageText(MessageId::LogFileNoWell,
                                            {file.header.wellName, fs::path(names[i]).stem().string()})});
            continue;
        }
        const std::vector<std::size_t>& sharing = filesOf[well];
        // Each file of the group gets its own warning naming the others: with a.las, b.las and
        // c.las on one well, the one for b.las lists "logs/a.las, logs/c.las".
        if (sharing.size() > 1) {
            std::string others;
            for (std::size_t j : sharing)
                if (j != i)
                    others += (others.empty() ? "" : ", ") + display(j);
            warnings.push_back({display(i), std::nullopt,
                                MessageText(MessageId::LogFileSameWell, {others, well, MessageText(owners[i].item)})});
            continue;
        }
        if (store.GetWellLog(well) != nullptr) {
            warnings.push_back({display(i), std::nullopt, MessageText(MessageId::LogFileWellTaken, {well})});
            continue;
        }
        CWellLog* log =
            store.AddWellLog(well, std::make_unique<LasLogStorage>(logs / names[i], display(i), file.encoding, false));
        log->SetIdentityItem(MessageText(owners[i].item));
        SetLogDepthUnit(*log, file.header, depthUnit, display(i), warnings);
        // Curve 0 is the index and gives only its name; columns start at curve 1. A file with
        // DEPT, GR and RHOB gets the index DEPT and two columns. Without curves the loop does not
        // run either.
        if (!file.header.curves.empty())
            log->SetIndexName(file.header.curves[0].name);
        for (std::size_t c = 1; c < file.header.curves.size(); ++c) {
            const LasCurve& curve = file.header.curves[c];
            log->AddHeaderColumn(curve.name, curve.unit, curve.description);
        }
    }
}

void ReadCurveAliases(const fs::path& folder, CWellDataManager& store)
{
    const std::string name = "curve_aliases.csv";
    std::vector<CsvRow> rows;
    CurveAliasTable table;
    // The store takes the table only when both the file and its rows were accepted; otherwise its
    // aliases stay untouched.
    if (ReadOptionalTable(folder, name, store, rows) && ReadCurveAliasTable(rows, name, table, store.Warnings()))
        store.SetCurveAliases(std::move(table));
}

void ReadCurveTypes(const fs::path& folder, CWellDataManager& store)
{
    const std::string name = "curve_types.csv";
    std::vector<CsvRow> rows;
    TextEncoding encoding = TextEncoding::Utf8;
    const bool listed = ReadOptionalTable(folder, name, store, rows, &encoding) && ReadCurveTypeTable(rows, name, store);
    CWellLogTypeManager* types = store.GetWellLogTypeManager();
    // Without an accepted table, the list is made up of the types reported as used, so this must
    // run after the logs have been added.
    if (!listed) {
        std::vector<std::string> used;
        types->GetUsedTypeList(used);
        for (auto& curve : used)
            types->AddType(std::move(curve), "", "", "", 1);
    }
    // Set in both cases. The encoding is the one the file was read in, even if its rows were then
    // rejected, and UTF-8 when nothing could be read.
    types->SetStorage(std::make_unique<CsvTypeListStorage>(folder / name, encoding));
}

// Whether a new LAS file's WELL line gives the name back, so that the file is found again.
bool WellLineHolds(std::string_view wellName)
{
    LasWriteOptions options;
    options.wellName = std::string(wellName);
    std::string text;
    std::string error;
    std::vector<ProjectWarning> warnings;
    // The name is tried out instead of being checked against rules: a log without curves is
    // formatted as a new file and its header scanned again, so writer and reader both have their
    // say.
    if (!FormatLas(nullptr, LasLogValues{}, options, text, error))
        return false;
    const LasHeaderResult read = ScanLasHeader(text, "", warnings);
    // Blanks around the name are ignored in the comparison: " A-1 " holds when "A-1" comes back.
    return read.ok && read.header.wellName == TrimWhitespace(wellName);
}

// Windows keeps these names for devices even when an extension follows, so "con.las" would not be
// an ordinary file there. The whole stem must match: "con2" is free.
bool IsReservedDeviceName(const std::string& stem)
{
    static const std::set<std::string> reserved = {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "com5",
                                                   "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4",
                                                   "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    return reserved.count(LowerAscii(stem)) != 0;
}

// Cuts to at most max bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t cut = max;
    // Steps back while the first byte to be dropped is a continuation byte (10xxxxxx). With max
    // 100 and a three-byte character at bytes 99 to 101, cut goes from 100 to 99 and the whole
    // character is left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// The names taken in logs/: files there and files of logs not saved yet, compared
// ignoring case so that the names also stay apart on case-blind file systems.
std::set<std::string> TakenLogNames(CWellDataManager& store, const fs::path& logs)
{
    // Takes in every entry of the folder, not just LAS files. A folder that does not exist yet
    // sets ec, which skips the loop and leaves the names of the logs in the store.
    std::set<std::string> taken;
    std::error_code ec;
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec))
        taken.insert(LowerAscii(it->path().filename().string()));
    for (int i = 0; i < store.GetWellLogCount(); ++i)
        if (const auto* storage = dynamic_cast<const LasLogStorage*>(store.GetWellLogByIndex(i)->GetStorage()))
            taken.insert(LowerAscii(storage->File().filename().string()));
    return taken;
}

bool WriteTable(const fs::path& file, const std::string& text, std::string& error)
{
    // An existing table keeps its encoding; a new one is UTF-8.
    TextEncoding encoding = TextEncoding::Utf8;
    DecodedText existing;
    std::string ignored;
    std::error_code ec;
    // Read only to learn the encoding. A failure here is not reported, and the write goes ahead in
    // UTF-8.
    if (fs::exists(file, ec) && ReadTextFile(file, existing, ignored))
        encoding = existing.encoding;
    std::string reason;
    if (!WriteTextFile(file, text, encoding, reason)) {
        error = file.string() + ": " + reason;
        return false;
    }
    return true;
}

} // namespace

// The store is handed over only at the very end, so a result with an error never carries a
// half-filled store.
ProjectOpenResult OpenProjectFolder(const fs::path& folder)
{
    ProjectOpenResult result;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        result.error = MessageText(MessageId::ProjectNoSuchFolder, {folder.string()});
        return result;
    }
    const fs::path wellsFile = folder / "wells.csv";
    if (!fs::exists(wellsFile, ec)) {
        result.error = MessageText(MessageId::ProjectNoWellsCsv, {wellsFile.string()});
        return result;
    }
    DecodedText wellsText;
    std::string error;
    if (!ReadTextFile(wellsFile, wellsText, error)) {
        result.error = wellsFile.string() + ": " + error;
        return result;
    }
    auto store = std::make_unique<CWellDataManager>();
    store->SetProjectFolder(folder.string());
    for (ProjectWarning& warning : ReadProjectSettings(folder).warnings)
        store->Warnings().push_back(std::move(warning));
    const std::vector<CsvRow> wellRows = ParseCsv(wellsText.text, "wells.csv", store->Warnings());
    if (!ReadWellTable(wellRows, "wells.csv", *store, error)) {
        result.error = wellsFile.string() + ": " + error;
        return result;
    }

    std::vector<CsvRow> rows;
    // Tells whether the file could be read, not whether its rows were good; the tops reader is
    // given this too.
    const bool strataListed = ReadOptionalTable(folder, "strata.csv", *store, rows);
    if (strataListed)
        ReadStrataTable(rows, "strata.csv", *store);
    if (ReadOptionalTable(folder, "tops.csv", *store, rows))
        ReadTopsTable(rows, "tops.csv", *store, strataListed);
    // Must be known before the headers are read, since the factor of each log is relative to it.
    const ProjectDepthUnit depthUnit = ReadProjectDepthUnit(folder, store->Warnings());
    store->SetDepthUnitName(depthUnit.name);
    ReadLogHeaders(folder, *store, depthUnit);
    ReadCurveAliases(folder, *store);
    ReadCurveTypes(folder, *store);
    result.store = std::move(store);
    return result;
}

// Asks only what has a storage object to compare with: the curve type table and the logs kept in
// LAS files. A log with another storage, or none, fails the cast and is passed over.
std::vector<std::string> FilesChangedOnDisk(CWellDataManager& store)
{
    std::vector<std::string> changed;
    if (const ITypeListStorage* types = store.GetWellLogTypeManager()->Storage(); types != nullptr && types->ChangedOnDisk())
        changed.emplace_back("curve_types.csv");
    for (int i = 0; i < store.GetWellLogCount(); ++i)
        if (const auto* las = dynamic_cast<const LasLogStorage*>(store.GetWellLogByIndex(i)->GetStorage());
            las != nullptr && las->ChangedOnDisk())
            changed.push_back(las->Describe());
    return changed;
}

// Different names can give the same stem: "A/1" and "A:1" both become "A_1". Keeping files apart
// is left to the caller.
std::string SafeLogFileStem(std::string_view wellName)
{
    std::string stem;
    for (char c : wellName) {
        // Unsigned, because with a signed char the bytes of UTF-8 characters would be negative and
        // count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        const bool forbidden = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        stem += forbidden ? '_' : c;
    }
    // Each pass turns two dots into one underscore and shortens the text, so the loop ends: "a..b"
    // becomes "a_b" and "a...b" becomes "a_.b".
    for (std::size_t at; (at = stem.find("..")) != std::string::npos;) {
        stem.erase(at, 1);
        stem[at] = '_';
    }
    // Not hidden (the reader skips dot files) and no trailing dot or blank.
    for (std::size_t i = 0; i < stem.size() && (stem[i] == '.' || stem[i] == ' '); ++i)
        stem[i] = '_';
    // Replaced, not removed, so the length stays the same: ".x. " comes out of the two loops as
    // "_x__".
    for (std::size_t i = stem.size(); i > 0 && (stem[i - 1] == '.' || stem[i - 1] == ' '); --i)
        stem[i - 1] = '_';
    stem = CutUtf8(std::move(stem), kMaxStemBytes);
    if (stem.empty())
        stem = "well";
    // Comes after the cut, so that the stem tested is the one that will be used; "CON" becomes
    // "_CON".
    if (IsReservedDeviceName(stem))
        stem = "_" + stem;
    return stem;
}

std::set<std::string> TakenLogFileNames(CWellDataManager& store)
{
    return store.GetProjectFolder().empty() ? std::set<std::string>()
                                            : TakenLogNames(store, fs::path(store.GetProjectFolder()) / kLogsFolder);
}

CWellLog* CreateProjectWellLog(CWellDataManager& store, std::string_view wellName)
{
    // Lists the folder anew on each call. A caller creating many logs can fetch the set once and
    // use the other overload.
    std::set<std::string> taken = TakenLogFileNames(store);
    return CreateProjectWellLog(store, wellName, taken);
}

// Adds the chosen name to taken, so one set serves a series of calls and two new logs cannot get
// the same file before either is saved.
CWellLog* CreateProjectWellLog(CWellDataManager& store, std::string_view wellName, std::set<std::string>& taken)
{
    // Refuses, before anything is changed, without a project folder, for a well not in the table
    // or one that has a log, and for a name that would not read back from its file.
    if (store.GetProjectFolder().empty() || store.GetWellPosition()->GetData(wellName) == nullptr ||
        store.GetWellLog(wellName) != nullptr || !WellLineHolds(wellName))
        return nullptr;
    const fs::path logs = fs::path(store.GetProjectFolder()) / kLogsFolder;
    const std::string stem = SafeLogFileStem(wellName);
    std::string name = stem + ".las";
    // Numbers start at 2: if a_1.las is taken, in whatever case, the stem "A_1" gives "A_1_2.las",
    // then "A_1_3.las".
    for (int n = 2; taken.count(LowerAscii(name)) != 0; ++n)
        name = stem + "_" + std::to_string(n) + ".las";
    const fs::path file = logs / name;
    if (file.parent_path() != logs || file.filename() != name)
        return nullptr; // cannot happen for a safe stem; never write outside logs/
    CWellLog* log = store.AddWellLog(std::string(wellName), std::make_unique<LasLogStorage>(
                                                             file, std::string(kLogsFolder) + "/" + name,
                                                             TextEncoding::Utf8, true));
    if (log != nullptr) {
        // Only after the store has accepted the log; a refused one leaves the name free.
        taken.insert(LowerAscii(name));
        log->LoadFromFile(); // no file yet: an empty, loaded log
    }
    return log;
}

bool WriteProjectTables(const CWellDataManager& store, const fs::path& folder, std::string& error)
{
    // Stops at the first table that fails, and error names that one. Tables written before it stay
    // written.
    return WriteTable(folder / "wells.csv", FormatWellTable(store), error) &&
           WriteTable(folder / "tops.csv", FormatTopsTable(store), error) &&
           WriteTable(folder / "strata.csv", FormatStrataTable(store), error);
}

} // namespace host
